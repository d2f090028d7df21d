#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

child_process start_child(const std::string& dir, const std::function<int()>& body) {
  child_process child;
  const std::string base = temp_dir();
  child.out_path = base + "/out";
  child.err_path = base + "/err";
  // What this process has buffered is written once, not again by the child.
  std::fflush(stdout);
  std::fflush(stderr);
  child.pid = fork();
  if (child.pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(child.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(child.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(dir.c_str()) != 0) _exit(99);
    const int status = body();
    std::fflush(stdout);
    std::fflush(stderr);
    // Not exit: the test process's own exit handlers are not the child's.
    _exit(status);
  }
  return child;
}

program_run finish_child(const child_process& child) {
  program_run r;
  int wstatus = 0;
  waitpid(child.pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.out = read_file(child.out_path);
  r.err = read_file(child.err_path);
  return r;
}

program_run run_child(const std::string& dir, const std::function<int()>& body) {
  return finish_child(start_child(dir, body));
}
