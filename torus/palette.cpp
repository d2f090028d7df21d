#include "torus/palette.h"

#include <cmath>

#include "framework/vga.h"
#include "maths/trig.h"

namespace {

// The three ramps, as indices into the values of one entry.
enum ramp { linear, sine, exponential };

void write_ramps(int from, int palette_size, ramp red, ramp green, ramp blue) {
  outp(vga_port_dac_write_index, static_cast<uint8_t>(from));
  for (int i = 0; i < palette_size; ++i) {
    // t runs over [0, 128) along the entries, whatever their number.
    const double t = static_cast<double>(i * 128) * (1.0 / palette_size);
    const uint8_t value[] = {
        static_cast<uint8_t>(static_cast<int32_t>(t * 0.125)),
        static_cast<uint8_t>(static_cast<int32_t>(trig_sin(t / 227.0) * 63.0)),
        static_cast<uint8_t>(static_cast<int32_t>(std::exp(t / 30.9))),
    };
    outp(vga_port_dac_data, value[red]);
    outp(vga_port_dac_data, value[green]);
    outp(vga_port_dac_data, value[blue]);
  }
}

}  // namespace

void make_exp_palette1(int from, int palette_size) {
  write_ramps(from, palette_size, linear, sine, exponential);
}

void make_exp_palette2(int from, int palette_size) {
  write_ramps(from, palette_size, linear, exponential, sine);
}

void make_exp_palette3(int from, int palette_size) {
  write_ramps(from, palette_size, sine, exponential, linear);
}

void make_exp_palette4(int from, int palette_size) {
  write_ramps(from, palette_size, exponential, sine, linear);
}

void set_fadepalette(uint8_t fcolor, uint8_t tcolor, uint16_t speed, uint16_t j,
                     unsigned char* palette) {
  outp(vga_port_dac_write_index, fcolor);
  for (int c = fcolor; c <= tcolor; ++c)
    for (int k = 0; k < 3; ++k)
      outp(vga_port_dac_data, static_cast<uint8_t>(palette[3 * c + k] * j / speed));
}
