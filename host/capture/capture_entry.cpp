// The module's one exported name: the entry points the program's loader
// (host/capture/capture_module.cpp) looks up.

#include "host/capture/capture.h"
#include "host/capture/capture_module.h"

extern "C" __attribute__((visibility("default")))
const capture_module_entry kelvar_capture_entry = {capture_start};
