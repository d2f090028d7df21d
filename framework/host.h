#pragma once
// What a host gives the emulated PC: the one record a host fills in and
// plugs in at start, as a port's video and sound drivers are chosen once.
// The PC and the sound kit call through it and know nothing else of the
// host: a window, a frame dump, a capture, the browser's page, a plain
// headless run or a test. Every entry may be null: that service is not
// there.

#include <cstdint>
#include <string>

// A live audio device the sound kit plays through in real time.
struct host_audio {
  // Fills frames interleaved stereo frames of 16-bit samples; runs on the
  // device's own thread.
  using render_fn = void (*)(int16_t* out, int frames);
  // Whether any live output can be opened at all.
  bool (*available)();
  int (*count)();
  std::string (*name)(int index);
  // index -1 opens the system's default device.
  bool (*open)(int index, render_fn render);
  void (*close)();
};

struct pc_host {
  // Called with each scan-out: under virtual time at every tick, under real
  // time whenever the program waits and a tick has passed since the last.
  void (*scanout)(uint64_t tick) = nullptr;
  // Real time: handles the host's events while the program waits.
  void (*idle)() = nullptr;
  // Real time: a host that shows something between the show's refreshes (a
  // display refreshing faster than the show) gives the dot it is next due
  // at (0: none) and is woken there, inside the program's waits, to show it.
  uint64_t (*wake_due)() = nullptr;
  void (*wake)() = nullptr;
  // Virtual time: the music rendered in step with the clock (interleaved
  // stereo, 16-bit); without it the music is not rendered at all.
  void (*sound)(const int16_t* samples, int frames) = nullptr;
  // The live audio device; null: no live output.
  const host_audio* audio = nullptr;
  // After the show: completes what the host writes (a dump, a video).
  // False, after one line on standard error, when that failed.
  bool (*finish)(bool show_completed) = nullptr;
  // The host's last shutdown step, after the sound kit's and the audio
  // device's, however the program ends.
  void (*close)() = nullptr;
};

// Plugs the host in, in place of the one before. The first call also
// registers the quit step that closes the plugged host's audio device,
// then the host.
void host_plug(const pc_host& host);
const pc_host& host_plugged();
