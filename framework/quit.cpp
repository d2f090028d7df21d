#include "framework/quit.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

std::vector<quit_step> steps;
volatile sig_atomic_t pending = 0;

void on_signal(int sig) { pending = sig; }

}  // namespace

void quit_register(quit_step step) { steps.push_back(step); }

void quit(int status, const std::string& line) {
  // Steps may register nothing further: each runs once, latest first.
  while (!steps.empty()) {
    const quit_step step = steps.back();
    steps.pop_back();
    step();
  }
  std::fflush(stdout);
  if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  _exit(status);
}

void quit_on_signals() {
  struct sigaction sa = {};
  sa.sa_handler = on_signal;
  // Interrupted calls carry on: the flag is seen at the next scan-out.
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
}

int quit_signal_pending() { return pending; }

const char* quit_signal_name(int sig) {
  return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
}

void quit_if_stopped(const std::string& detail) {
  if (pending != 0) quit(0, std::string("kelvar: stopped by ") + quit_signal_name(pending) + detail);
}
