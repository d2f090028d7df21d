#pragma once
// The ends of a stretch of the show given on the command line (--from,
// --to), as ticks of the whole show: tick k's scan-out is the frame dump's
// refresh k, on screen from (k - 1) to k times 359200 / 25175000 s.

#include <cstdint>
#include <string>

#include "framework/show_length.h"
#include "show/show_part.h"

inline constexpr uint64_t range_last_tick =
    picture_part_refreshes + torus_part_refreshes + tunnel_part_refreshes;

enum class range_end { from, to };

// A refresh number (1 to range_last_tick), a time mm:ss.ff (from: the
// refresh on screen at that moment; to: the last one that starts before
// it) or a part's name (from: its first refresh; to: its last). 0 when s is
// none of these or falls outside the show.
uint64_t range_point_tick(const std::string& s, range_end end);

// The first tick of a part, and the part whose refreshes hold a tick (from 1).
uint64_t range_first_tick(show_part part);
show_part range_part_of(uint64_t tick);
