#pragma once
// The sound kit: what the show needs from a sound system (refresh-rate
// measurement, sound-card set-up, a timer callback once per display
// refresh, loading and background playback of an Extended Module), over
// libopenmpt. Calls return TRUE (nonzero) on success unless said otherwise.

#include <cstdint>

struct soundkit_module;
using MIDASmodule = soundkit_module*;
using MIDAStimerCallback = void (*)();

// Refresh rate of the current display mode in thousandths of a hertz; 0 when
// none can be measured.
uint32_t MIDASgetDisplayRefreshRate();
int MIDASstartup();
int MIDASdetectSoundCard();
// The set-up in the terminal: pick an output device or no sound. FALSE when
// cancelled, or when there is no terminal to ask on.
int MIDASconfig();
int MIDASinit();
int MIDASsetTimerCallbacks(uint32_t rate, int displaySync, MIDAStimerCallback preVR,
                           MIDAStimerCallback immVR, MIDAStimerCallback inVR);
int MIDASremoveTimerCallbacks();
// A module handle, or null when the file cannot be read. The module is made
// from the file's bytes on a thread of its own (framework/soundkit_module.h):
// a file that turns out to be no playable module plays as silence, and one
// line on standard error says so as soon as that is known (null when it is
// known at once).
MIDASmodule MIDASloadModule(const char* fileName);
int MIDASplayModule(MIDASmodule module, int numEffectChannels);
int MIDASstopModule(MIDASmodule module);
int MIDASfreeModule(MIDASmodule module);
int MIDASclose();

// Moves the playing module on by the music of the first `ticks` refreshes,
// rendered and let go, as if they had been played: a show started at a
// later part hears what the whole show plays there, to the sample.
void soundkit_skip_music(uint64_t ticks);

// Study mode (framework/study.h): renders the music of the first `ticks`
// refreshes from the playing module's start, once. From then on the kit
// plays the show's music from this rendering, from the sample of the
// refresh the clock is at wherever a seek took it; at the slow rates from
// the module itself, at that tempo.
void soundkit_score_music(uint64_t ticks);
struct study_speed;
// Study mode on the live device: the rendering plays from the first sample
// of the refresh that ends at tick from_tick (-1: from where it is), at the
// rate (from the module at its tempo below 1, silent above), or not at all
// while not running.
void soundkit_score_live(int64_t from_tick, bool running, const study_speed& speed);

// Under virtual time the music is rendered in step with the clock:
// exactly sample_rate / refresh rate frames per tick, the fraction carried,
// for the plugged host's sound sink (framework/host.h); without a sink
// nothing is rendered.
// The clock calls this at every tick under virtual time, after the scan-out
// (framework/pcclock.cpp): the kit's timer callback fires, then the tick's
// music goes to the sink. While no timer callbacks are set it does nothing.
void soundkit_virtual_tick(uint64_t tick);
// Under real time the clock calls this once for each tick, in order, on the
// show's thread as it waits (framework/pcclock.h): the kit's timer callback
// fires, if one is set.
void soundkit_timer_tick(uint64_t tick);
