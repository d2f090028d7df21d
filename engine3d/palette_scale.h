// Width of a face's colour band: a fully lit vertex or pixel gets the face's
// source_color plus palette_scale. The torus part sets it before drawing.
#pragma once

inline int palette_scale = 0;
