#pragma once
// The show's music, "SCEESIK.XM", built from our own score and samples.

#include "tools/music/xm_writer.h"

XmModule sceesik_module();
