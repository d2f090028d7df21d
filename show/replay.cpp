#include "show/replay.h"

#include <cstring>
#include <initializer_list>

#include "framework/demo.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/study.h"
#include "framework/vga.h"
#include "pictures/picture_part.h"
#include "show/show.h"

int replay_part(show_part* part) {
  const uint64_t from = study_begin_replay();
  *part = show_part::pictures;
  for (show_part p : {show_part::torus, show_part::tunnel})
    if (from == show_part_tick(p)) *part = p;
  // A seek shows what a show with no key pressed shows.
  while (kbhit()) getch();
  // The display as the program's start leaves it: a fresh 320x200 mode,
  // every colour black, the status register never read.
  UnSetGRP();
  vga_reset();
  if (!SetGRP()) return 0;
  setgrp(tscr, 320, 200);
  // The picture part glows over what `pic` holds when no picture file can
  // be read: zeros at the program's start.
  if (*part == show_part::pictures) std::memset(pic, 0, sizeof pic);
  pc_clock_replay(from);
  return 1;
}
