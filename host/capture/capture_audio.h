#pragma once
// A capture's sound: the sound kit's interleaved 16-bit stereo, gathered into
// the encoder's frames and encoded on the show's thread (it costs little
// beside the pictures).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
}

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/capture/capture_format.h"

struct capture_audio {
  AVCodecContext* codec = nullptr;
  AVAudioFifo* fifo = nullptr;  // samples not yet a whole encoder frame
  int frame_size = 0;
  int64_t next_pts = 0;  // sound frames handed to the encoder
  std::vector<uint8_t> converted;
  std::deque<AVPacket*> ready;  // packets not yet taken
  std::string error;
};

bool capture_audio_open(capture_audio* a, const capture_format& f, bool global_header,
                        std::string* error);
// Adds sound frames: interleaved stereo, or silence when samples is null.
bool capture_audio_add(capture_audio* a, const int16_t* samples, int frames);
// Encodes what is left and flushes the encoder.
bool capture_audio_end(capture_audio* a);
// The next packet, in the codec's time base: true when there was one.
bool capture_audio_receive(capture_audio* a, AVPacket* packet);
void capture_audio_close(capture_audio* a);
