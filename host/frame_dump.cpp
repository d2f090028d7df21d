#include "host/frame_dump.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/vga.h"
#include "host/png_write.h"
#include "host/scanout.h"

namespace {

std::string dump_dir;
std::FILE* tsv = nullptr;

[[noreturn]] void give_up(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "kelvar: cannot write %s: %s\n", what.c_str(), why.c_str());
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace

bool frame_dump_start(const std::string& dir) {
  dump_dir = dir;
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "kelvar: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
    return false;
  }
  const std::string path = dir + "/frames.tsv";
  tsv = std::fopen(path.c_str(), "w");
  if (!tsv) {
    std::fprintf(stderr, "kelvar: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  std::fputs("refresh\tpart\tstep\tfile\n", tsv);
  return true;
}

void frame_dump_scanout(uint64_t tick) {
  static uint8_t pixels[vga_bytes];
  static uint8_t palette[768];
  scanout_indexed(pixels, palette);
  char name[32];
  std::snprintf(name, sizeof name, "%05llu.png", static_cast<unsigned long long>(tick));
  std::string error;
  if (!png_write_indexed(dump_dir + "/" + name, pixels, vga_width, vga_height, palette, &error))
    give_up(dump_dir + "/" + name, error);
  if (std::fprintf(tsv, "%llu\t%s\t%u\t%s\n", static_cast<unsigned long long>(tick), vga_label_part(), vga_label_step(), name) < 0)
    give_up(dump_dir + "/frames.tsv", std::strerror(errno));
}

bool frame_dump_finish() {
  if (!tsv) return true;
  const bool ok = std::fclose(tsv) == 0;
  tsv = nullptr;
  if (!ok) std::fprintf(stderr, "kelvar: cannot write %s/frames.tsv\n", dump_dir.c_str());
  return ok;
}
