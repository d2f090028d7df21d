#pragma once
// A child process for the tests that run the show, or the built program,
// as a user would: with no terminal, its output kept byte for byte, its
// exit status read back, and a crash in it no crash of the test.

#include <sys/types.h>

#include <functional>
#include <string>

struct program_run {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
};

struct child_process {
  pid_t pid = -1;
  std::string out_path, err_path;
};

// Forks a child that runs body in directory dir, with standard input from
// /dev/null and standard output and error into files of their own, and
// leaves with body's result (99 when dir cannot be entered). Returns at
// once, so several children can run together or be signalled.
child_process start_child(const std::string& dir, const std::function<int()>& body);

// Waits for the child to end.
program_run finish_child(const child_process& child);

// start_child and finish_child in one.
program_run run_child(const std::string& dir, const std::function<int()>& body);
