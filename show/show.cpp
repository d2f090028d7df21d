#include "show/show.h"

#include "framework/demo.h"
#include "framework/keyboard.h"
#include "framework/soundkit.h"
#include "framework/study.h"
#include "framework/vga.h"
#include "pictures/picture_part.h"
#include "show/replay.h"
#include "torus/orbix.h"
#include "tunnel/tunnel.h"

show_part show_first_part = show_part::pictures;
bool show_loop = false;

namespace {

// One round of the show from the given part on. A show started at the
// tunnel still needs the torus part's last frame on the display, which the
// tunnel's first refresh shows: the torus part runs first without waiting
// for the display, so it takes no time and nothing of it is seen. A replay
// for a seek of study mode enters a part again with the music playing.
void run_parts(show_part first, bool starts_music = true) {
  if (first == show_part::tunnel) {
    const bool paced = run_unpaced;
    run_unpaced = true;
    orbix_main();
    run_unpaced = paced;
  }
  if (starts_music) {
    LoadMOD("SCEESIK.XM");
    PlayMOD();
    // Study mode plays the music from one rendering of the whole show (and
    // two seconds past it), which has every part's start in it.
    if (study_enabled())
      soundkit_score_music(show_part_tick(show_part::tunnel) + tunnel_part_refreshes + 140);
    else
      soundkit_skip_music(show_part_tick(first));
  }
  float Ft = 0.0f;
  if (first == show_part::pictures) Qmain();
  if (first != show_part::tunnel) orbix_main();
  RunTunnel(Ft);
}

// Between rounds the show goes back to the display it first started on: a
// fresh 320x200 mode and every colour black, as the picture part leaves
// colour 0 and the rows below its pictures as it finds them. The music
// stops, and a key that ended the tunnel is taken so that it does not end
// the next round's tunnel too. 0 when the screen buffer cannot be had.
int end_round() {
  StopMOD();
  UnLoadMOD();
  while (kbhit()) getch();
  UnSetGRP();
  if (!SetGRP()) return 0;
  setgrp(tscr, 320, 200);
  outp(vga_port_dac_write_index, 0);
  for (int i = 0; i < 256 * 3; ++i) outp(vga_port_dac_data, 0);
  return 1;
}

}  // namespace

uint64_t show_part_tick(show_part part) {
  switch (part) {
    case show_part::pictures:
      return 0;
    case show_part::torus:
      return picture_part_refreshes;
    case show_part::tunnel:
      return picture_part_refreshes + torus_part_refreshes;
  }
  return 0;
}

namespace {

// The first round; in study mode a seek leaves it for a replay from the
// part that holds its target, and the show ends only when it plays past its
// last refresh.
int first_round() {
  show_part first = show_first_part;
  bool starts_music = true;
  for (;;) {
    try {
      run_parts(first, starts_music);
      study_hold_at_end();
      return 1;
    } catch (const study_range_end&) {
      return 1;
    } catch (const study_seek&) {
      starts_music = false;
      if (!replay_part(&first)) return 0;
    }
  }
}

}  // namespace

int eMain(int, char**) {
  MakeTunnelTables();
  if (!first_round()) return 0;
  while (show_loop) {
    if (!end_round()) return 0;
    run_parts(show_part::pictures);
  }
  UnSetGRP();
  return 1;
}
