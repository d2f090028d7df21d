#pragma once
// `--capture-timecode`: a subtitle track whose cue for each video frame
// names the refresh on screen at the frame's start, with its part and step
// as the frame dump lists them, so a player shows which frame of the show
// it is on. SubRip in .mkv, mov_text in .mp4, WebVTT in .webm. The show's
// thread hands the cues over as its scan-outs come; the writing thread
// encodes and writes them in step with the video's packets.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "host/capture/capture_format.h"
#include "host/capture/capture_output.h"

struct capture_timecode_cue {
  int64_t frame = 0;
  std::string text;
};

struct capture_timecode {
  AVCodecContext* codec = nullptr;  // null: no timecode track
  AVRational time_base{1, 1};       // the video's: a frame is 1

  std::mutex lock;
  std::deque<capture_timecode_cue> cues;  // handed over, not yet written
  int64_t next = 0;                       // the next frame to write a cue for
};

// The text of a cue: the dump's refresh number, part and step.
std::string capture_timecode_text(uint64_t refresh, const char* part, uint32_t step);

// Opens the subtitle encoder for the format, its frames in time_base.
bool capture_timecode_open(capture_timecode* t, const capture_format& f, AVRational time_base,
                           bool global_header, std::string* error);
// Hands over the cue of video frame `frame` (each frame once, in order).
void capture_timecode_add(capture_timecode* t, int64_t frame, const std::string& text);
// Encodes and writes the cues handed over for frames before `until`
// (everything handed over when until is negative) into o's subtitle stream.
bool capture_timecode_write(capture_timecode* t, capture_output* o, int64_t until,
                            std::string* error);
void capture_timecode_close(capture_timecode* t);
