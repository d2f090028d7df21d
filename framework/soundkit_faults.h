#pragma once
// Lets a test make one step of start-up or shutdown fail, so that the
// program's own failure paths can be run for real.

enum class kit_fault {
  none,
  refresh_rate,      // MIDASgetDisplayRefreshRate gives 0
  detect,            // MIDASdetectSoundCard finds no card
  init,              // MIDASinit fails
  timer,             // MIDASsetTimerCallbacks fails
  stop_module,       // MIDASstopModule fails
  free_module,       // MIDASfreeModule fails
  remove_timer,      // MIDASremoveTimerCallbacks fails
  close,             // MIDASclose fails
  screen_alloc,      // the off-screen buffer cannot be allocated
};

void kit_fault_set(kit_fault f);
bool kit_fault_is(kit_fault f);
