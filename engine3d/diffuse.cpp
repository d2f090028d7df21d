#include "engine3d/diffuse.h"

void update_light_lengths(lights_type lights) {
  for (unsigned j = 0; j < lights.sources; ++j) {
    light_type& l = lights.source[j];
    l.abs_vector = abs_vector_3d({l.nx, l.ny, l.nz});
  }
}
