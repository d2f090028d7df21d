// Integer vector operations of the 3D engine. Inputs are taken by value, so
// an output pointer may alias the record an input was copied from.
#pragma once

#include "records3d.h"

void make_vector_3d(vector_3d init, vector_3d term, vector_3d* vec);
float abs_vector_3d(vector_3d vec);
int32_t dot_product_3d(vector_3d u, vector_3d v);
void cross_product_3d(vector_3d u, vector_3d v, vector_3d* n);
