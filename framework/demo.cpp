#include "framework/demo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/pcclock.h"
#include "framework/soundkit_faults.h"
#include "framework/vga.h"

uint32_t refreshRate = 0;
int SndCnfg = 0;
uint8_t* VideoMem = nullptr;
uint8_t* tscr = nullptr;
int xRes = 0, yRes = 0;
std::atomic<uint32_t> frameCount{0};
MIDASmodule module = nullptr;
int modLoaded = 0;
int modPalying = 0;
uint8_t* gscr = nullptr;
bool run_unpaced = false;

namespace {

void say(const char* text) { std::fputs(text, stdout); }

}  // namespace

int SetGRP() {
  vga_set_mode(vga_mode_320x200);
  VideoMem = vga_memory();
  tscr = kit_fault_is(kit_fault::screen_alloc) ? nullptr
                                               : static_cast<uint8_t*>(std::calloc(64000, 1));
  if (!tscr) {
    say("Not enough memory for the screen buffer...\r\n");
    return 0;
  }
  xRes = 320;
  yRes = 200;
  return 1;
}

void UnSetGRP() {
  if (!VideoMem && !tscr) return;
  vga_set_mode(vga_mode_text);
  VideoMem = nullptr;
  std::free(tscr);
  tscr = nullptr;
  xRes = 0;
  yRes = 0;
}

void setgrp(uint8_t* tgscr, int txres, int tyres) {
  gscr = tgscr;
  xRes = txres;
  yRes = tyres;
}

void prevr() { frameCount.fetch_add(1); }

void WaitFrame() {
  // The refreshes that passed while the show drew count before the wait
  // starts, so that it ends at the first refresh after it began.
  pc_timer_catch_up();
  const uint32_t old = frameCount.load();
  while (frameCount.load() == old) pc_wait_change(frameCount, old);
}

void UpdateScreen() {
  if (!VideoMem) return;
  WaitFrame();
  std::memcpy(VideoMem, tscr, static_cast<size_t>(xRes) * static_cast<size_t>(yRes));
}

int SetSync(unsigned int rr) {
  if (!MIDASsetTimerCallbacks(rr, 1, prevr, nullptr, nullptr)) {
    say("Error init sync value...\r\n");
    return 0;
  }
  return 1;
}

int LoadMOD(const char* modname) {
  module = MIDASloadModule(modname);
  if (!module) return 0;
  modLoaded = 1;
  return 1;
}

int UnLoadMOD() {
  if (modLoaded == 1) {
    if (!MIDASfreeModule(module)) return 0;
    modLoaded = 0;
    module = nullptr;
  }
  return 1;
}

int PlayMOD() {
  // Without a loaded module there is nothing to hand the kit; the show then
  // runs silently.
  if (!modLoaded) return 0;
  if (!MIDASplayModule(module, 0)) return 0;
  modPalying = 1;
  return 1;
}

int StopMOD() {
  if (modPalying == 1) {
    if (!MIDASstopModule(module)) return 0;
    modPalying = 0;
  }
  return 1;
}
