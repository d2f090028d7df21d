#pragma once
// A capture's writing thread: it takes the video packets in stream order as
// the encoders make them, encodes the sound the show's thread hands over,
// and writes both into the container, so the show's thread only draws and
// copies.

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/capture/capture_audio.h"
#include "host/capture/capture_output.h"
#include "host/capture/capture_timecode.h"
#include "host/capture/capture_video.h"

struct capture_writer {
  capture_video* video = nullptr;
  capture_audio* audio = nullptr;
  capture_output* output = nullptr;
  capture_timecode* timecode = nullptr;  // null: no timecode track
  AVRational video_time_base{1, 1};
  std::thread thread;

  std::mutex lock;
  std::vector<int16_t> sound;  // handed over, not yet encoded
  bool failed = false;
  std::string error;
};

// Starts the thread; the container's header is written already. False (with
// the reason) when no thread could be started.
bool capture_writer_start(capture_writer* w, capture_video* v, capture_audio* a, capture_output* o,
                          AVRational video_time_base, std::string* why);
// Hands over interleaved stereo sound frames (silence when samples is null).
void capture_writer_sound(capture_writer* w, const int16_t* samples, int frames);
// True (with the reason) once writing has failed.
bool capture_writer_failed(capture_writer* w, std::string* why);
// After the last frame and sound are handed over and the video ended: waits
// until everything is written and the container finished. False (with the
// reason) when it could not be.
bool capture_writer_finish(capture_writer* w, std::string* why);
// Waits for the thread after the video was cancelled.
void capture_writer_join(capture_writer* w);
