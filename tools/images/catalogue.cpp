#include "tools/images/generators.hpp"

namespace images {

std::vector<Picture> make_tunnel_pictures() {
  std::vector<Picture> pictures;
  pictures.push_back(make_tunnel_texture());
  pictures.push_back(make_side_panel());
  for (Picture& credit : make_credit_pictures()) pictures.push_back(std::move(credit));
  return pictures;
}

std::vector<Picture> make_show_pictures() {
  std::vector<Picture> pictures;
  pictures.push_back(make_glow_mask());
  pictures.push_back(make_dusk_landscape());
  pictures.push_back(make_chrome_sphere());
  pictures.push_back(make_fractal());
  pictures.push_back(make_logo_screen());
  return pictures;
}

}  // namespace images
