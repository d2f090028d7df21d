/*
 * Turns a refresh number, a time or a part's name into a tick counted from 1, with 0 for text that
 * fits nowhere in the show. range_point_tick tries the names first, then plain digits, then a
 * time; the borders between parts come from range_first_tick, so changed part lengths carry
 * through.
 */
#include "show/range_point.h"

#include <cstdlib>

#include "framework/pcclock.h"

namespace {

bool all_digits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// "mm:ss.ff" (one or two digits of minutes) in hundredths of a second, or -1.
int64_t centiseconds(const std::string& s) {
  const size_t colon = s.find(':');
  // The length test comes before s[colon + 3] and keeps that index inside the string. "1:02.50"
  // passes and gives (1 * 60 + 2) * 100 + 50 = 6250.
  if (colon == std::string::npos || colon == 0 || colon > 2 || s.size() != colon + 6 ||
      s[colon + 3] != '.')
    return -1;
  const std::string mm = s.substr(0, colon), ss = s.substr(colon + 1, 2),
                    ff = s.substr(colon + 4, 2);
  if (!all_digits(mm) || !all_digits(ss) || !all_digits(ff)) return -1;
  const int seconds = std::atoi(ss.c_str());
  if (seconds > 59) return -1;
  return (std::atoi(mm.c_str()) * 60 + seconds) * 100 + std::atoi(ff.c_str());
}

}  // namespace

uint64_t range_first_tick(show_part part) {
  switch (part) {
    case show_part::pictures:
      return 1;
    case show_part::torus:
      return picture_part_refreshes + 1;
    case show_part::tunnel:
      return picture_part_refreshes + torus_part_refreshes + 1;
  }
  return 1;
}

// Goes from the last part back, so 0 counts as pictures and a tick past the end as tunnel.
show_part range_part_of(uint64_t tick) {
  if (tick >= range_first_tick(show_part::tunnel)) return show_part::tunnel;
  if (tick >= range_first_tick(show_part::torus)) return show_part::torus;
  return show_part::pictures;
}

uint64_t range_point_tick(const std::string& s, range_end end) {
  const struct {
    const char* name;
    uint64_t first, last;
  } parts[] = {
      {"pictures", 1, range_first_tick(show_part::torus) - 1},
      {"torus", range_first_tick(show_part::torus), range_first_tick(show_part::tunnel) - 1},
      {"tunnel", range_first_tick(show_part::tunnel), range_last_tick},
  };
  for (const auto& p : parts)
    if (s == p.name) return end == range_end::from ? p.first : p.last;
  uint64_t tick = 0;
  if (all_digits(s)) {
    if (s.size() > 6) return 0;
    tick = static_cast<uint64_t>(std::atoi(s.c_str()));
  } else if (const int64_t c = centiseconds(s); c >= 0) {
    // Refreshes that have begun by the moment: whole ones for a start, any
    // part of one for an end.
    const uint64_t num = static_cast<uint64_t>(c) * pc_dot_clock_hz;
    const uint64_t den = 100 * pc_dots_per_refresh;
    // One second is about 70.086 refreshes: as a start 70 + 1 = 71, as an end rounded up, also 71.
    // 00:00.00 gives 1 as a start but 0, a refusal, as an end.
    tick = end == range_end::from ? num / den + 1 : (num + den - 1) / den;
  }
  return tick <= range_last_tick ? tick : 0;
}
