#include "host/dump/png_write.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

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

void append_to_vector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  // No exception may cross libpng's C frames: its own error path instead.
  bool grown = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) png_error(png, "out of memory");
}

void no_flush(png_structp) {}

// Everything after the output is chosen: the file and the memory copy go
// through the same settings, so their bytes are the same.
void write_image(png_structp png, png_infop info, const uint8_t* pixels, int width, int height,
                 const uint8_t* palette, png_aspect aspect) {
  // Frames are written by the hundred: fast compression keeps a dump quick.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color plte[256];
  for (int i = 0; i < 256; ++i) plte[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
  png_set_PLTE(png, info, plte, 256);
  // Pixels a unit across and down: 6 across for every 5 down is a pixel 5
  // wide by 6 high.
  if (aspect == png_aspect::vga) png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
  png_write_end(png, nullptr);
}

}  // namespace

bool png_write_indexed(const std::string& path, const uint8_t* pixels, int width, int height,
                       const uint8_t* palette, std::string* error, png_aspect aspect) {
  std::vector<uint8_t> bytes;
  if (!png_encode_indexed(pixels, width, height, palette, &bytes, error, aspect)) return false;
  file_closer out{std::fopen(path.c_str(), "wb")};
  if (!out.f) {
    *error = std::strerror(errno);
    return false;
  }
  // A failed write leaves errno (ENOSPC, EFBIG) saying why.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.f) == bytes.size();
  const int write_errno = errno;
  const bool closed = std::fclose(out.f) == 0;
  out.f = nullptr;
  if (!written || !closed) *error = std::strerror(written ? errno : write_errno);
  return written && closed;
}

bool png_encode_indexed(const uint8_t* pixels, int width, int height, const uint8_t* palette,
                        std::vector<uint8_t>* out, std::string* error, png_aspect aspect) {
  out->clear();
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
    *error = png_message;
    return false;
  }
  png_set_write_fn(png, out, append_to_vector, no_flush);
  write_image(png, info, pixels, width, height, palette, aspect);
  png_destroy_write_struct(&png, &info);
  return true;
}
