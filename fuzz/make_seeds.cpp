// Writes the fuzz targets' starting inputs, one folder per target under the
// folder given: pictures made with the image generators' encoders, modules
// made with the XM writer, and typical answers and command lines.
//
//   kelvar_fuzz_seeds DIR

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/images/file_formats.hpp"
#include "tools/music/xm_writer.h"

namespace {

using bytes = std::vector<uint8_t>;

void save(const std::filesystem::path& dir, const std::string& name, const bytes& b) {
  std::filesystem::create_directories(dir);
  images::write_file(dir / name, b);
}

bytes text(const std::string& s) { return bytes(s.begin(), s.end()); }

bytes cut(bytes b, size_t size) {
  b.resize(size);
  return b;
}

// A picture with a smooth palette in the 6-bit range and a diagonal ramp of
// its entries.
images::IndexedImage ramp_picture(int width, int height) {
  images::IndexedImage image = images::make_indexed(width, height);
  for (int i = 0; i < 256; ++i)
    image.palette[i] = {static_cast<uint8_t>(i / 4), static_cast<uint8_t>(63 - i / 4),
                        static_cast<uint8_t>((i * 7) % 64)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(x + y);
  return image;
}

void picture_seeds(const std::filesystem::path& dir) {
  // The picture files use the same header, palette and pixel offsets.
  const bytes full = images::encode_sci(ramp_picture(320, 200));
  save(dir / "dgf", "full.dgf", full);
  save(dir / "dgf", "palette_only.dgf", cut(full, 778));
  save(dir / "dgf", "cut_in_palette.dgf", cut(full, 10 + 3 * 100 + 2));
  save(dir / "dgf", "cut_in_pixels.dgf", cut(full, 778 + 1000));

  const bytes side = images::encode_sci(ramp_picture(64, 40));
  save(dir / "sci", "panel.sci", side);
  save(dir / "sci", "small.sci", images::encode_sci(ramp_picture(16, 8)));
  save(dir / "sci", "empty.sci", images::encode_sci(ramp_picture(0, 0)));
  save(dir / "sci", "short_pixels.sci", cut(side, side.size() - 1));
}

// Four channels, two patterns, 8- and 16-bit samples with every loop kind,
// envelopes and the effects a tracker tune uses.
XmModule busy_module() {
  XmModule m;
  m.name = "busy";
  m.channels = 4;
  m.speed = 3;
  m.bpm = 150;
  m.order = {0, 1, 0};
  m.restart = 1;
  for (int n = 0; n < 2; ++n) {
    XmPattern p = xm_empty_pattern(16, m.channels);
    for (int row = 0; row < 16; row += 2) {
      const int ch = (row / 2) % 4;
      xm_cell(p, m.channels, row, ch) =
          XmCell{xm_note(3 + n, row % 12), static_cast<uint8_t>(1 + ch % 2), xm_volume(40), 0, 0};
    }
    xm_cell(p, m.channels, 1, 0) = XmCell{xm_no_note, 0, 0, 0x0, 0x37};  // arpeggio
    xm_cell(p, m.channels, 3, 1) = XmCell{xm_no_note, 0, 0, 0x3, 0x20};  // tone portamento
    xm_cell(p, m.channels, 5, 2) = XmCell{xm_no_note, 0, 0, 0x4, 0x44};  // vibrato
    xm_cell(p, m.channels, 7, 3) = XmCell{xm_no_note, 0, 0, 0xA, 0x0F};  // volume slide
    xm_cell(p, m.channels, 9, 0).note = xm_key_off;
    xm_cell(p, m.channels, 15, 1) = XmCell{xm_no_note, 0, 0, 0xD, 0x00};  // pattern break
    m.patterns.push_back(p);
  }
  XmInstrument lead;
  lead.name = "lead";
  XmSample forward = xm_sine_sample(64, 4, true);
  lead.samples.push_back(forward);
  lead.volume_envelope.points = {{0, 64}, {8, 32}, {16, 48}, {32, 0}};
  lead.volume_envelope.sustain = 2;
  lead.volume_envelope.loop_start = 1;
  lead.volume_envelope.loop_end = 2;
  lead.panning_envelope.points = {{0, 16}, {20, 48}};
  lead.vibrato_type = 1;
  lead.vibrato_depth = 4;
  lead.vibrato_rate = 8;
  lead.fadeout = 0x200;
  m.instruments.push_back(lead);
  XmInstrument bass;
  bass.name = "bass";
  XmSample ping = xm_sine_sample(48, 2, false);
  ping.loop = XmLoop::ping_pong;
  ping.loop_start = 8;
  ping.loop_length = 32;
  ping.relative_note = -12;
  bass.samples.push_back(ping);
  m.instruments.push_back(bass);
  return m;
}

void module_seeds(const std::filesystem::path& dir) {
  save(dir / "module", "minimal.xm", xm_write(xm_minimal_module()));
  save(dir / "module", "busy.xm", xm_write(busy_module()));
}

// The first byte of an answer seed is the number of outputs less one.
void answer_seeds(const std::filesystem::path& dir) {
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"pick", std::string("\x02") + "2"},
      {"enter", "\x02"},
      {"cancel", "\x01q"},
      {"escape", "\x01\x1b"},
      {"out_of_range", std::string("\x02") + "9"},
      {"too_long", "\x02" + std::string(65, 'A') + "2"},
      {"longest", "\x02" + std::string(63, '0') + "1"},
      {"blank_and_sign", "\x03 +3"}};
  for (const auto& [name, line] : answers) save(dir / "answer", name, text(line));
}

// Arguments after the program name, each ended by a zero byte.
void option_seeds(const std::filesystem::path& dir) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> lines = {
      {"headless", {"--headless"}},
      {"setup", {"/SC"}},
      {"dump", {"--dump-frames", "out", "--key-at=700"}},
      {"capture", {"--capture=show.mkv", "--capture-fps", "30", "--capture-size", "native"}},
      {"capture_size", {"--capture", "show.mp4", "--capture-size=640x480"}},
      {"soak", {"--headless", "--unpaced", "--loop"}},
      {"help", {"--help", "-h"}},
      {"unknown", {"--nothing"}}};
  for (const auto& [name, args] : lines) {
    bytes b;
    for (const std::string& a : args) {
      b.insert(b.end(), a.begin(), a.end());
      b.push_back(0);
    }
    save(dir / "options", name, b);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvar_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  picture_seeds(dir);
  module_seeds(dir);
  answer_seeds(dir);
  option_seeds(dir);
  return 0;
}
