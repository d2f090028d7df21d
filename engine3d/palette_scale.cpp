#include "engine3d/palette_scale.h"

int palette_scale = 0;
