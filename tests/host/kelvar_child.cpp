#include "tests/host/kelvar_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

kelvar_child start_kelvar(const std::vector<std::string>& args, const std::string& dir,
                          long file_limit, long memory_limit, const std::string& display,
                          const std::vector<std::string>& environment) {
  kelvar_child c;
  const std::string base = temp_dir();
  c.out_path = base + "/out";
  c.err_path = base + "/err";
  std::vector<char*> argv{const_cast<char*>(KELVAR_PROGRAM)};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  c.pid = fork();
  if (c.pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(c.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(c.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(dir.c_str()) != 0) _exit(99);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!display.empty()) {
      setenv("DISPLAY", display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    if (file_limit > 0) {
      // A write beyond the limit then fails with EFBIG instead of killing.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit r{static_cast<rlim_t>(file_limit), static_cast<rlim_t>(file_limit)};
      setrlimit(RLIMIT_FSIZE, &r);
    }
    if (memory_limit > 0) {
      const rlimit r{static_cast<rlim_t>(memory_limit), static_cast<rlim_t>(memory_limit)};
      setrlimit(RLIMIT_AS, &r);
    }
    execv(KELVAR_PROGRAM, argv.data());
    _exit(98);
  }
  return c;
}

program_run finish_kelvar(const kelvar_child& c) {
  program_run r;
  int wstatus = 0;
  waitpid(c.pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.out = slurp(c.out_path);
  r.err = slurp(c.err_path);
  return r;
}
