#pragma once
// The frame services the effects draw through, and the program's globals.

#include <atomic>
#include <cstdint>

#include "framework/soundkit.h"

extern uint32_t refreshRate;
extern int SndCnfg;
extern uint8_t* VideoMem;
extern uint8_t* tscr;
extern int xRes, yRes;
// Written only by prevr, on the sound kit's timer (the show's thread);
// everything else reads.
extern std::atomic<uint32_t> frameCount;
extern MIDASmodule module;
extern int modLoaded;
extern int modPalying;
extern uint8_t* gscr;

// Enters the 320x200 mode with a fresh, all-zero tscr. Returns 0 (after a
// message) when tscr cannot be allocated.
int SetGRP();
void UnSetGRP();
void setgrp(uint8_t* tgscr, int txres, int tyres);
void prevr();
void WaitFrame();
void UpdateScreen();
int SetSync(unsigned int rr);
int LoadMOD(const char* modname);
int UnLoadMOD();
int PlayMOD();
int StopMOD();

// Effects that would run as fast as the machine draws wait for the next
// refresh before showing each frame, unless this is set.
extern bool run_unpaced;
