// kelvar_sheet: a contact sheet of frames from a --dump-frames folder.
//   kelvar_sheet DUMPDIR OUT.png PART:STEP [PART:STEP ...]
// Each PART:STEP names the first scan-out of frames.tsv showing that part at
// that step (pictures:120, torus:300, tunnel:52). The frames are laid out a
// row per part, in the order given, each stretched to 320x240 as the 4:3
// display shows it.

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sheet/dump_frames.h"

namespace {

constexpr int tile_w = 320, tile_h = 240, pad = 8;
constexpr uint8_t background = 24;

struct wanted {
  std::string part;
  uint32_t step;
};

wanted parse_wanted(const std::string& arg) {
  const size_t colon = arg.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == arg.size())
    throw std::runtime_error("\"" + arg + "\" is not PART:STEP");
  return {arg.substr(0, colon), static_cast<uint32_t>(std::stoul(arg.substr(colon + 1)))};
}

const dump_row& find_row(const std::vector<dump_row>& rows, const wanted& w) {
  for (const dump_row& r : rows)
    if (r.part == w.part && r.step == w.step) return r;
  throw std::runtime_error("the dump shows no " + w.part + " frame " + std::to_string(w.step));
}

// Nearest-neighbour stretch of a 320x200 frame to the tile: every source row
// is shown once or twice, as the 4:3 display stretches them.
void paste_stretched(rgb_frame& sheet, const rgb_frame& frame, int x0, int y0) {
  for (int y = 0; y < tile_h; ++y) {
    const int sy = y * frame.height / tile_h;
    for (int x = 0; x < tile_w; ++x) {
      const int sx = x * frame.width / tile_w;
      const uint8_t* s = &frame.rgb[(static_cast<size_t>(sy) * frame.width + sx) * 3];
      uint8_t* d = &sheet.rgb[(static_cast<size_t>(y0 + y) * sheet.width + x0 + x) * 3];
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: kelvar_sheet DUMPDIR OUT.png PART:STEP [PART:STEP ...]\n");
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const std::vector<dump_row> rows = read_frame_list(dir);
    // One line of tiles per part, parts in the order they are first named.
    std::vector<std::vector<const dump_row*>> lines;
    std::vector<std::string> line_parts;
    for (int i = 3; i < argc; ++i) {
      const wanted w = parse_wanted(argv[i]);
      size_t line = 0;
      while (line < line_parts.size() && line_parts[line] != w.part) ++line;
      if (line == line_parts.size()) {
        line_parts.push_back(w.part);
        lines.emplace_back();
      }
      lines[line].push_back(&find_row(rows, w));
    }
    size_t columns = 0;
    for (const auto& l : lines) columns = std::max(columns, l.size());
    rgb_frame sheet;
    sheet.width = static_cast<int>(columns) * (tile_w + pad) + pad;
    sheet.height = static_cast<int>(lines.size()) * (tile_h + pad) + pad;
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, background);
    for (size_t l = 0; l < lines.size(); ++l)
      for (size_t c = 0; c < lines[l].size(); ++c)
        paste_stretched(sheet, read_png_rgb(dir + "/" + lines[l][c]->file),
                        pad + static_cast<int>(c) * (tile_w + pad),
                        pad + static_cast<int>(l) * (tile_h + pad));
    write_png_rgb(argv[2], sheet);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvar_sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
