/*
 * Ends the process from inside the signal handler, with texts built beforehand. Hold blocks the
 * three signals, arm fills the strings and installs the handler before unblocking, and disarm puts
 * the former actions back before unblocking, so a signal that waited meets the handling set last.
 */
#include "host/capture_stop.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

const int stopping_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Made before the handler is installed; the handler only reads them.
std::string temp_name;
std::string line_start, line_end;

struct sigaction before[3];
bool armed = false;
sigset_t mask_before;
bool held = false;

void put(const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    const ssize_t w = write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void on_signal(int sig) {
  unlink(temp_name.c_str());
  put(line_start.c_str());
  put(sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP");
  put(line_end.c_str());
  // Unlike exit, this runs no atexit handlers and flushes no stdio buffers, which a signal handler
  // must not do.
  _exit(0);
}

void release() {
  // Restores the saved mask rather than unblocking all three, so a signal blocked before the hold
  // stays blocked.
  if (held) pthread_sigmask(SIG_SETMASK, &mask_before, nullptr);
  held = false;
}

}  // namespace

void capture_stop_hold() {
  sigset_t stops;
  sigemptyset(&stops);
  for (int s : stopping_signals) sigaddset(&stops, s);
  pthread_sigmask(SIG_BLOCK, &stops, &mask_before);
  held = true;
}

void capture_stop_arm(const std::string& temp_path, const std::string& path, bool on_terminal) {
  temp_name = temp_path;
  line_start = std::string(on_terminal ? "\r\033[K" : "") + "kelvar: capture stopped by ";
  line_end = "; " + path + " not written\n";
  struct sigaction sa = {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  // A second stopping signal cannot interrupt the handler halfway through its line.
  for (int s : stopping_signals) sigaddset(&sa.sa_mask, s);
  for (int i = 0; i < 3; ++i) sigaction(stopping_signals[i], &sa, &before[i]);
  armed = true;
  release();
}

void capture_stop_disarm() {
  if (armed)
    for (int i = 0; i < 3; ++i) sigaction(stopping_signals[i], &before[i], nullptr);
  armed = false;
  release();
}
