// kelvar_imagegen: writes the show's pictures.
//   kelvar_imagegen --tunnel DIR --pictures DIR [--previews DIR] [--sheet FILE] [--icons DIR]
// --tunnel gets MESS.TGA, SIDE.SCI and CREDIT01..10.SCI; --pictures gets
// 1.dgf..5.dgf; --previews PNG views of all of them; --sheet the contact
// sheet of the five picture-part pictures; --icons the program's icon as
// kelvar.png (256x256) and kelvar.svg.

#include "tools/images/file_formats.hpp"
#include "tools/images/generators.hpp"
#include "tools/images/icon.hpp"
#include "tools/images/previews.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace {

void write_all(const std::filesystem::path& dir, const std::vector<images::Picture>& pictures) {
  std::filesystem::create_directories(dir);
  for (const images::Picture& p : pictures) images::write_file(dir / p.file, images::encode(p));
}

int usage() {
  std::fprintf(stderr,
               "usage: kelvar_imagegen --tunnel DIR --pictures DIR [--previews DIR] [--sheet FILE] "
               "[--icons DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) return usage();
  std::string tunnel_dir, picture_dir, preview_dir, sheet_file, icon_dir;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--tunnel")
      tunnel_dir = argv[i + 1];
    else if (option == "--pictures")
      picture_dir = argv[i + 1];
    else if (option == "--previews")
      preview_dir = argv[i + 1];
    else if (option == "--sheet")
      sheet_file = argv[i + 1];
    else if (option == "--icons")
      icon_dir = argv[i + 1];
    else
      return usage();
  }
  try {
    const auto tunnel = images::make_tunnel_pictures();
    const auto show = images::make_show_pictures();
    if (!tunnel_dir.empty()) write_all(tunnel_dir, tunnel);
    if (!picture_dir.empty()) write_all(picture_dir, show);
    if (!preview_dir.empty()) images::write_previews(preview_dir, tunnel, show);
    if (!sheet_file.empty()) images::write_contact_sheet(sheet_file, show);
    if (!icon_dir.empty()) images::write_icons(icon_dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvar_imagegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
