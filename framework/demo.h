#pragma once
// Start-up, shutdown and the frame services the tunnel draws through.

#include <atomic>
#include <cstdint>

#include "framework/soundkit.h"

extern uint32_t refreshRate;
extern int SndCnfg;
extern uint8_t* VideoMem;
extern uint8_t* tscr;
extern int xRes, yRes;
// Written only by prevr, on the sound kit's timer; everything else reads.
extern std::atomic<uint32_t> frameCount;
extern MIDASmodule module;
extern int modLoaded;
extern int modPalying;
extern uint8_t* gscr;

// The program: 1 after a complete show and a clean shutdown, 0 on failure.
int demo_main(int argc, char** argv);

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

// The show sequence.
int eMain(int argc, char** argv);

inline constexpr char demo_banner[] = "\r\nKelvar Demo OS v0.1\r\n\n";
inline constexpr char demo_closing_line[] =
    "Kelvar Demo OS v0.1 - a Kelvar production. Thanks for watching!\r\n\n\n";
