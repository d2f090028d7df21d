// AddressSanitizer builds carry the suite's leak suppressions
// (tests/lsan_suppressions.txt, read in when the build is configured), so
// a run started by hand, without LSAN_OPTIONS, reports no false leaks: the
// tori the torus part keeps for the whole run, by design, among them.

#if !defined(__has_feature)
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)

#include "show/leak_suppressions.inc"

// The leak checker asks the program for these by name. A clean run says
// nothing: the table of suppressions used stays out of its output.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return leak_suppressions;
}
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

#endif
