#include "tools/sheet/dump_frames.h"

#include <png.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

std::vector<dump_row> read_frame_list(const std::string& dir) {
  const std::string path = dir + "/frames.tsv";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  std::getline(in, line);
  if (line != "refresh\tpart\tstep\tfile") throw std::runtime_error(path + " has no header line");
  std::vector<dump_row> rows;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    dump_row r;
    if (!(fields >> r.refresh >> r.part >> r.step >> r.file))
      throw std::runtime_error(path + ": malformed row \"" + line + "\"");
    rows.push_back(r);
  }
  return rows;
}

namespace {

struct png_file {
  std::FILE* f;
  explicit png_file(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {
    if (!f) throw std::runtime_error("cannot open " + path);
  }
  ~png_file() { std::fclose(f); }
  png_file(const png_file&) = delete;
  png_file& operator=(const png_file&) = delete;
};

}  // namespace

rgb_frame read_png_rgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("cannot read " + path + ": " + image.message);
  image.format = PNG_FORMAT_RGB;
  rgb_frame frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, frame.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    throw std::runtime_error("cannot read " + path + ": " + image.message);
  }
  return frame;
}

void write_png_rgb(const std::string& path, const rgb_frame& frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  png_file out(path, "wb");
  if (!png_image_write_to_stdio(&image, out.f, 0, frame.rgb.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path + ": " + image.message);
}
