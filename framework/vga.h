#pragma once
// The emulated VGA card: mode set, the 64000-byte frame buffer of the
// 320x200 mode, the colour table (DAC) behind ports 0x3C7/0x3C8/0x3C9 and
// the input status register 0x3DA with its vertical-retrace bit.

#include <cstdint>

inline constexpr int vga_width = 320;
inline constexpr int vga_height = 200;
inline constexpr int vga_bytes = vga_width * vga_height;

inline constexpr uint16_t vga_port_dac_read_index = 0x3C7;
inline constexpr uint16_t vga_port_dac_write_index = 0x3C8;
inline constexpr uint16_t vga_port_dac_data = 0x3C9;
inline constexpr uint16_t vga_port_input_status = 0x3DA;
inline constexpr uint8_t vga_status_retrace = 0x08;

inline constexpr int vga_mode_text = 0x03;
inline constexpr int vga_mode_320x200 = 0x13;

// Sets a video mode (0x13 or 3); every set clears the frame buffer. The
// colour table is left as it is.
void vga_set_mode(int mode);
int vga_mode();
// The visible frame buffer of the 320x200 mode, the memory at 0xA0000.
uint8_t* vga_memory();

void outp(uint16_t port, uint8_t value);
uint8_t inp(uint16_t port);

// Colour table entry as the display sees it: 6-bit components.
struct vga_rgb {
  uint8_t r, g, b;
};
static_assert(sizeof(vga_rgb) == 3);
const vga_rgb* vga_dac();

// 8-bit component of a 6-bit colour table value, as a VGA DAC drives it:
// 0 stays 0 and 63 becomes 255. Every 8-bit picture of the screen (window,
// dump, capture, the image tools' previews) widens its colours with this.
inline uint8_t expand6(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// What the frame dump writes beside each scan-out: the part on screen and
// that part's own counter.
void vga_label(const char* part, uint32_t step);
const char* vga_label_part();
uint32_t vga_label_step();

// Back to the state of a machine just switched on (tests start from it).
void vga_reset();
