#include "torus/orbix.h"

void orbix_main() {}
