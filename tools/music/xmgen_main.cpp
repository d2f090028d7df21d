// kelvar_xmgen OUTPUT: writes the show's music module to OUTPUT.

#include <cstdio>
#include <exception>

#include "tools/music/tune.h"
#include "tools/music/xm_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.XM\n", argv[0]);
    return 2;
  }
  try {
    xm_save(argv[1], xm_write(sceesik_module()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
