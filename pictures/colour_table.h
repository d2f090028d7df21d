#pragma once
// Writing the VGA colour table through its ports.

#include <cstdint>

// Sets one entry; the DAC keeps the low 6 bits of each component.
void set_colour(uint8_t entry, uint8_t red, uint8_t green, uint8_t blue);
