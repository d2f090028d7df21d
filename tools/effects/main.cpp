// kelvar_effects: the pictures of docs/effects.md, drawn by the parts' own
// code from their real tables and buffers.
//   kelvar_effects OUTDIR [DATADIR]
// DATADIR (default data) holds 1.dgf, the picture the glow burns through.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/effects/figures.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kelvar_effects OUTDIR [DATADIR]\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const effects::figure& f : effects::all_figures(argc == 3 ? argv[2] : "data")) {
      const std::vector<std::uint8_t> bytes = f.picture.encode();
      std::ofstream out(dir / f.file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      if (!out.flush()) throw std::runtime_error("cannot write " + (dir / f.file).string());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvar_effects: %s\n", e.what());
    return 1;
  }
  return 0;
}
