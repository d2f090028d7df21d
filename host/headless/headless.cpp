#include "host/headless/headless.h"

#include "framework/quit.h"

namespace {

void scanout(uint64_t) { quit_if_stopped(); }

}  // namespace

pc_host headless_host() { return {.scanout = scanout}; }
