#include "framework/quit.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVAR_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELVAR_LEAK_CHECK 1
#endif
#ifdef KELVAR_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::vector<quit_step> steps;
// Any thread may take the signal (a capture's encoders, the audio device's),
// and the show's thread reads it: an atomic that needs no lock is both safe
// in the handler and seen across threads.
std::atomic<int> pending{0};
static_assert(std::atomic<int>::is_always_lock_free);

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
  // Standard output may be a pipe whose reader is gone: the show's text is
  // then lost, which is said once here rather than at every write, and
  // only when no other line says why the program ends.
  const bool output_lost = std::fflush(stdout) != 0 || std::ferror(stdout);
  if (!line.empty())
    std::fprintf(stderr, "%s\n", line.c_str());
  else if (output_lost)
    std::fputs("kelvar: standard output could not be written; its text was lost\n", stderr);
  std::fflush(stderr);
#ifdef KELVAR_LEAK_CHECK
  // _exit skips the leak checker's own run at exit: run it here, once the
  // steps have given back what they hold.
  __lsan_do_leak_check();
#endif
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

int quit_signal_pending() { return pending.load(); }

const char* quit_signal_name(int sig) {
  return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
}

void quit_if_stopped(const std::string& detail) {
  if (const int sig = pending.load())
    quit(0, std::string("kelvar: stopped by ") + quit_signal_name(sig) + detail);
}
