#include "raster/polygon.h"

polygonstruct polygon;
