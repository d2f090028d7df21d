#include "host/png_write.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct file_closer {
  std::FILE* f;
  ~file_closer() {
    if (f) std::fclose(f);
  }
};

// libpng's own handlers print to standard error; these keep its message
// for the caller's one line instead.
[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

}  // namespace

bool png_write_indexed(const std::string& path, const uint8_t* pixels, int width, int height,
                       const uint8_t* palette, std::string* error) {
  file_closer out{std::fopen(path.c_str(), "wb")};
  if (!out.f) {
    *error = std::strerror(errno);
    return false;
  }
  std::string png_message;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_message, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    *error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // A failed write leaves errno (ENOSPC, EFBIG) more telling than
    // libpng's "Write Error".
    *error = errno != 0 ? std::strerror(errno) : png_message;
    return false;
  }
  errno = 0;
  png_init_io(png, out.f);
  // Frames are written by the hundred: fast compression keeps a dump quick.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color plte[256];
  for (int i = 0; i < 256; ++i) plte[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
  png_set_PLTE(png, info, plte, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  const bool closed = std::fclose(out.f) == 0;
  out.f = nullptr;
  if (!closed) *error = std::strerror(errno);
  return closed;
}
