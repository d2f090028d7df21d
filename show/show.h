#pragma once
// The program: start-up, the show sequence and shutdown.

#include <cstdint>

#include "show/show_part.h"

// 1 after a complete show and a clean shutdown, 0 on failure.
int demo_main(int argc, char** argv);

// The show sequence: music, the picture part, the torus part, the tunnel
// run, then text mode. 1, or 0 when a looping show cannot get its screen
// buffer back for another round.
int eMain(int argc, char** argv);

// Where the show starts, and whether it plays again and again. A show
// started at a later part shows from that part on exactly the frames the
// whole show shows, with the music where the whole show has it; the host
// starts the clock at show_part_tick(first) for it.
extern show_part show_first_part;
extern bool show_loop;
// The refreshes of a whole show before the part begins.
uint64_t show_part_tick(show_part part);

inline constexpr char demo_banner[] = "\r\nKelvar Demo OS v0.1\r\n\n";
inline constexpr char demo_closing_line[] =
    "Kelvar Demo OS v0.1 - a Kelvar production. Thanks for watching!\r\n\n\n";
