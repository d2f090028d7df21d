/*
 * Loads the capture module when a capture starts and passes start and finish on to the entry found
 * in it.
 */
#include "host/capture_module.h"

#include <cstdio>
#include <string>

#include "host/module_load.h"

namespace {

const capture_module_entry* entry = nullptr;

}  // namespace

bool capture_module_start(const capture_settings& s) {
  std::string why;
  const auto* loaded = static_cast<const capture_module_entry*>(
      load_module_entry(capture_module_file, capture_module_symbol, &why));
  if (!loaded) {
    std::fprintf(stderr, "kelvar: cannot capture: %s\n", why.c_str());
    return false;
  }
  if (!loaded->start(s)) return false;
  // Kept only once its start has succeeded: if no start ever does, finish calls nothing and
  // returns true.
  entry = loaded;
  return true;
}

bool capture_module_finish(bool show_completed) {
  return entry ? entry->finish(show_completed) : true;
}
