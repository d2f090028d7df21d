#pragma once
// The glow's smoothing pass over a 320x200 heat image.

#include <cstdint>

// Each pixel of rows 1-198, columns 1-316, in place, rows top to bottom and
// each row left to right, becomes floor(s / 8), less 1 unless that is 0,
// where s is the sum of its eight neighbours. Neighbours above and to the
// left already hold their new values. Row 0, row 199 and columns 0 and
// 317-319 are left as they are.
void smooth_heat(uint8_t* heat);
