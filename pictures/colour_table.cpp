#include "pictures/colour_table.h"

#include "framework/vga.h"

void set_colour(uint8_t entry, uint8_t red, uint8_t green, uint8_t blue) {
  outp(vga_port_dac_write_index, entry);
  outp(vga_port_dac_data, red);
  outp(vga_port_dac_data, green);
  outp(vga_port_dac_data, blue);
}
