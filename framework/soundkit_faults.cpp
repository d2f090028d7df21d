#include "framework/soundkit_faults.h"

// Built into kelvar_framework_faults only, for the tests.

namespace {

kit_fault fault = kit_fault::none;

}  // namespace

void kit_fault_set(kit_fault f) { fault = f; }
bool kit_fault_is(kit_fault f) { return fault == f; }
