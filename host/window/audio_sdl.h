#pragma once
// The live audio device under the sound kit in a window: SDL's.

#include "framework/host.h"

extern const host_audio sdl_audio;
