#pragma once
// The plain headless host: the show on the virtual clock with nothing
// shown, heard or written; its scan-out only looks for a stop signal.

#include "framework/host.h"

pc_host headless_host();
