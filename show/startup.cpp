#include <cstdio>
#include <cstring>

#include "framework/demo.h"
#include "framework/quit.h"
#include "framework/soundkit.h"
#include "show/show.h"

namespace {

void say(const char* text) { std::fputs(text, stdout); }

// The failure exits after the sound kit is up: leave the display in text
// mode, give back the screen buffer and close the kit before ending.
int fail_after_init() {
  UnSetGRP();
  MIDASclose();
  return status_failed;
}

}  // namespace

int demo_main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "/SC") == 0) SndCnfg = 1;

  say(demo_banner);

  if (!SetGRP()) return status_failed;
  refreshRate = MIDASgetDisplayRefreshRate();
  if (refreshRate == 0) {
    say("Unable to sync...\r\n Run it under DOS 6.22.\r\n");
    return status_failed;
  }
  UnSetGRP();

  MIDASstartup();
  bool configured = true;
  if (SndCnfg == 1)
    configured = MIDASconfig();
  else if (!MIDASdetectSoundCard())
    configured = MIDASconfig();
  if (!configured) {
    say("Error config soundcard...\r\n");
    return status_failed;
  }
  if (!MIDASinit()) {
    say("Error init soundcard...\r\n");
    return status_failed;
  }

  if (!SetGRP()) {
    MIDASclose();
    return status_failed;
  }
  setgrp(tscr, 320, 200);
  if (!SetSync(refreshRate)) return fail_after_init();

  if (!eMain(argc, argv)) return fail_after_init();
  UnSetGRP();

  if (!StopMOD() || !UnLoadMOD() || !MIDASremoveTimerCallbacks()) return fail_after_init();
  if (!MIDASclose()) return status_failed;

  say(demo_closing_line);
  return status_completed;
}
