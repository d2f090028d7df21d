#include "tools/images/file_formats.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace images {

namespace {

void put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_palette(std::vector<std::uint8_t>& out, const IndexedImage& image) {
  for (const Rgb8& c : image.palette) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
}

}  // namespace

std::vector<std::uint8_t> encode_tga(const IndexedImage& image) {
  std::vector<std::uint8_t> out;
  out.push_back(0);   // no image ID
  out.push_back(1);   // has a colour map
  out.push_back(1);   // uncompressed, colour-mapped
  put16(out, 0);      // first map entry
  put16(out, 256);    // map length
  out.push_back(24);  // map entry size
  put16(out, 0);      // x origin
  put16(out, 0);      // y origin
  put16(out, image.width);
  put16(out, image.height);
  out.push_back(8);  // bits per pixel
  out.push_back(0);  // descriptor
  put_palette(out, image);
  out.insert(out.end(), image.pixels.begin(), image.pixels.end());
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<std::uint8_t> encode_sci(const IndexedImage& image) {
  std::vector<std::uint8_t> out{'R', 'I', 'X', '3'};
  put16(out, image.width);
  put16(out, image.height);
  put16(out, 0x00AF);  // 256-entry VGA palette, uncompressed
  put_palette(out, image);
  out.insert(out.end(), image.pixels.begin(), image.pixels.end());
  return out;
}

std::vector<std::uint8_t> encode(const Picture& picture) {
  return picture.kind == FileKind::tga ? encode_tga(picture.image) : encode_sci(picture.image);
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace images
