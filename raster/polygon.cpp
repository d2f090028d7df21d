#include "polygon.h"

polygonstruct polygon;
