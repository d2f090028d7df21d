#include "engine3d/records3d.h"

const int32_t perspective = 400;
const float rad = 0.0174532924f;
