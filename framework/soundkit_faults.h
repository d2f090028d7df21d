#pragma once
// Lets a test make one step of start-up or shutdown fail, so that the
// program's own failure paths can be run for real. The switches exist only
// in the framework built for the tests (KELVAR_FAULT_SWITCHES); in the
// program kit_fault_is is a constant false, so its checks compile away.

enum class kit_fault {
  none,
  refresh_rate,  // MIDASgetDisplayRefreshRate gives 0
  detect,        // MIDASdetectSoundCard finds no card
  init,          // MIDASinit fails
  timer,         // MIDASsetTimerCallbacks fails
  stop_module,   // MIDASstopModule fails
  free_module,   // MIDASfreeModule fails
  remove_timer,  // MIDASremoveTimerCallbacks fails
  close,         // MIDASclose fails
  screen_alloc,  // the off-screen buffer cannot be allocated
};

#ifdef KELVAR_FAULT_SWITCHES
void kit_fault_set(kit_fault f);
bool kit_fault_is(kit_fault f);
#else
constexpr bool kit_fault_is(kit_fault) { return false; }
#endif
