#pragma once
// The music's last milliseconds when it stops: rather than breaking off at
// whatever level it plays (a click), the sound ramps down to zero. The live
// device plays such a tail after every stop, and a capture fades its last
// frames the same way.

#include <cstdint>

// 5 ms at the kit's 48 kHz: short enough to end at once, long enough that
// no step between two samples is a click.
inline constexpr int soundkit_fade_frames = 240;

// Ramps interleaved stereo frames down: frame i of n keeps (n - 1 - i) / n
// of its level (rounded towards zero), so the last frame is silence.
void soundkit_fade_out(int16_t* stereo, int frames);
