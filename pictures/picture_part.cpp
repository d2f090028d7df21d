#include "pictures/picture_part.h"

int Qmain() { return 0; }
