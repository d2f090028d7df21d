#pragma once
// The parts a show can start at, and how long each lasts. The command line names them (--part), so
// they are declared here, where the options are read; the show (show/show.h)
// plays from them.

#include <cstdint>

enum class show_part { pictures, torus, tunnel };

// The refreshes each part takes in the whole show: the picture part's
// retrace waits, the torus part's frames (one a refresh, paced) and the
// tunnel's, unless a key ends it sooner.
inline constexpr uint64_t picture_part_refreshes = 806;
inline constexpr uint64_t torus_part_refreshes = 670;
inline constexpr uint64_t tunnel_part_refreshes = 600;
