/*
 * Looks up the capture module's entry and hands the settings and host to its start; a failed load
 * is reported here and returns false.
 */
#include "host/capture/capture_module.h"

#include <cstdio>
#include <string>

#include "host/module_load.h"

bool capture_module_start(const capture_settings& s, pc_host* host) {
  std::string why;
  const auto* entry = static_cast<const capture_module_entry*>(
      load_module_entry(capture_module_file, capture_module_symbol, &why));
  if (!entry) {
    std::fprintf(stderr, "kelvar: cannot capture: %s\n", why.c_str());
    return false;
  }
  return entry->start(s, host);
}
