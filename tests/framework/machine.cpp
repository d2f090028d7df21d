#include "tests/framework/machine.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/demo.h"
#include "show/show.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/soundkit.h"
#include "framework/vga.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Forks; the child runs body with stdin from /dev/null and stdout/stderr
// into files, and exits with its result.
template <typename Body>
program_run run_in_child(const std::string& dir, Body body) {
  const std::string base = temp_dir();
  const std::string out_path = base + "/out", err_path = base + "/err";
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(dir.c_str()) != 0) _exit(99);
    const int status = body();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
  }
  program_run r;
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.out = slurp(out_path);
  r.err = slurp(err_path);
  return r;
}

}  // namespace

void fresh_machine() {
  pc_clock_start(true);
  pc_set_display_hooks(nullptr, nullptr);
  pc_set_virtual_tick_hook(nullptr);
  vga_reset();
  key_reset();
  kit_fault_set(kit_fault::none);
  frameCount = 0;
}

void start_show_machine() {
  fresh_machine();
  MIDASstartup();
  MIDASdetectSoundCard();
  MIDASinit();
  SetGRP();
  SetSync(70086);
}

void tear_down_show() {
  MIDASclose();
  UnSetGRP();
  fresh_machine();
}

program_run run_demo_main(const std::vector<std::string>& args, kit_fault fault,
                          const std::string& dir) {
  return run_in_child(dir, [&] {
    fresh_machine();
    kit_fault_set(fault);
    std::vector<char*> argv{const_cast<char*>("kelvar")};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return demo_main(static_cast<int>(argv.size()) - 1, argv.data());
  });
}

program_run run_child(const std::string& dir, const std::function<int()>& body) {
  return run_in_child(dir, body);
}

program_run run_kelvar(const std::vector<std::string>& args, const std::string& dir) {
  return run_in_child(dir, [&] {
    // Tests never get a window, whatever the session they run in has.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // A program that hangs is ended (the alarm outlives exec) and reads as
    // no exit status at all, instead of holding up the test run.
    alarm(300);
    std::vector<char*> argv{const_cast<char*>(KELVAR_PROGRAM)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KELVAR_PROGRAM, argv.data());
    return 98;
  });
}

std::string temp_dir() {
  char pattern[] = "/tmp/kelvar-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "/tmp";
}
