#include "framework/vga.h"

#include <cstring>

#include "framework/pcclock.h"

namespace {

uint8_t memory[vga_bytes];
int mode = vga_mode_text;
vga_rgb dac[256];

// The DAC keeps separate read and write positions; each moves to the next
// entry after its third component.
uint8_t write_index = 0;
int write_component = 0;
uint8_t read_index = 0;
int read_component = 0;

// The last value read from the status register; see inp().
bool status_read_before = false;
bool last_retrace = false;

const char* label_part = "text";
uint32_t label_step = 0;

// Each retrace follows its tick; the machine is switched on mid-period, so
// there is none before the first tick.
bool in_retrace(uint64_t t) {
  return t >= pc_dots_per_refresh && t % pc_dots_per_refresh < pc_retrace_dots;
}

// The time at which the retrace bit next changes after t.
uint64_t next_retrace_edge(uint64_t t) {
  const uint64_t start = t - t % pc_dots_per_refresh;
  if (in_retrace(t)) return start + pc_retrace_dots;
  return start + pc_dots_per_refresh;
}

uint8_t& component(vga_rgb& e, int c) { return c == 0 ? e.r : c == 1 ? e.g : e.b; }

}  // namespace

void vga_set_mode(int m) {
  mode = m;
  std::memset(memory, 0, sizeof memory);
  if (m == vga_mode_text) vga_label("text", 0);
}

int vga_mode() { return mode; }

uint8_t* vga_memory() { return memory; }

const vga_rgb* vga_dac() { return dac; }

void outp(uint16_t port, uint8_t value) {
  switch (port) {
    case vga_port_dac_write_index:
      write_index = value;
      write_component = 0;
      break;
    case vga_port_dac_read_index:
      read_index = value;
      read_component = 0;
      break;
    case vga_port_dac_data:
      component(dac[write_index], write_component) = value & 0x3F;
      if (++write_component == 3) {
        write_component = 0;
        ++write_index;
      }
      break;
    default:
      break;
  }
}

uint8_t inp(uint16_t port) {
  switch (port) {
    case vga_port_dac_data: {
      const uint8_t v = component(dac[read_index], read_component);
      if (++read_component == 3) {
        read_component = 0;
        ++read_index;
      }
      return v;
    }
    case vga_port_input_status: {
      // A program reads this register only to wait for the retrace bit to
      // change. A read that would return the same bit as the read before it
      // therefore waits (sleeps, or moves virtual time) until the bit
      // changes and returns the new value, instead of spinning.
      uint64_t now = pc_now();
      bool retrace = in_retrace(now);
      if (status_read_before && retrace == last_retrace) {
        pc_wait_until(next_retrace_edge(now));
        retrace = !retrace;
      }
      status_read_before = true;
      last_retrace = retrace;
      return retrace ? vga_status_retrace : 0;
    }
    default:
      return 0xFF;
  }
}

void vga_label(const char* part, uint32_t step) {
  label_part = part;
  label_step = step;
}

const char* vga_label_part() { return label_part; }
uint32_t vga_label_step() { return label_step; }

void vga_reset() {
  mode = vga_mode_text;
  std::memset(memory, 0, sizeof memory);
  std::memset(dac, 0, sizeof dac);
  write_index = read_index = 0;
  write_component = read_component = 0;
  status_read_before = false;
  last_retrace = false;
  vga_label("text", 0);
}
