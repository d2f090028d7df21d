#pragma once
// How long each part of the show lasts, in refreshes: the picture part's
// retrace waits, the torus part's frames (one a refresh, paced) and the
// tunnel's, unless a key ends it sooner. The show plays them; the hosts
// that name its parts (a capture's chapters and progress) read them here.

#include <cstdint>

inline constexpr uint64_t picture_part_refreshes = 806;
inline constexpr uint64_t torus_part_refreshes = 670;
inline constexpr uint64_t tunnel_part_refreshes = 600;
