#include "engine3d/screen.h"

graphstruct graph = {0, 0, 319, 199, 160, 100, 320};

uint8_t* screen = nullptr;
uint8_t* tempscreen = nullptr;
