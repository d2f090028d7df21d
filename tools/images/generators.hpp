#pragma once

#include "tools/images/image.hpp"

#include <vector>

namespace images {

// Pictures linked into the tunnel run.
Picture make_tunnel_texture();                // MESS.TGA
Picture make_side_panel();                    // SIDE.SCI
std::vector<Picture> make_credit_pictures();  // CREDIT01.SCI .. CREDIT10.SCI

// Pictures the picture part reads at run time.
Picture make_glow_mask();       // 1.dgf
Picture make_dusk_landscape();  // 2.dgf
Picture make_chrome_sphere();   // 3.dgf
Picture make_fractal();         // 4.dgf
Picture make_logo_screen();     // 5.dgf

std::vector<Picture> make_tunnel_pictures();
std::vector<Picture> make_show_pictures();

}  // namespace images
