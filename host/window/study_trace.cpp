/*
 * Writes timestamped lines to standard error for keys and shown refreshes. Both trace calls return
 * at once until study_trace_start has found the trace switched on.
 */
#include "host/window/study_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/study.h"

namespace {

bool tracing = false;

double now_seconds() {
  // steady_clock is CLOCK_MONOTONIC with the C++ libraries the program is
  // built with on Linux.
  const auto t = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(t).count();
}

}  // namespace

void study_trace_start() {
  const char* v = std::getenv("KELVAR_STUDY_TRACE");
  // Exactly "1" turns it on; an unset variable, "0" or "01" leaves it off.
  tracing = v && std::strcmp(v, "1") == 0;
}

void study_trace_key(const SDL_KeyboardEvent& key) {
  if (!tracing) return;
  std::fprintf(stderr, "study-trace key %.6f %s %d\n", now_seconds(),
               SDL_GetKeyName(key.keysym.sym), key.repeat ? 1 : 0);
}

void study_trace_shown(uint64_t r) {
  if (!tracing) return;
  std::fprintf(stderr, "study-trace shown %.6f %llu\n", now_seconds(),
               static_cast<unsigned long long>(study_number(r)));
}
