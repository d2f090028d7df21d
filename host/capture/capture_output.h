#pragma once
// A capture's container: the file, its two streams, and the packets written
// into it in time order.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

#include "host/capture/capture_format.h"

struct capture_output {
  AVFormatContext* format = nullptr;
  AVStream* video = nullptr;
  AVStream* audio = nullptr;
  AVStream* subtitle = nullptr;  // the timecode track, where there is one
  // The video frames the file holds, in the video's time base, for the
  // chapters' ends: set when the video ends.
  int64_t video_end = 0;
};

// Whether the container wants the codecs' headers up front (the encoders
// must know before they open).
bool capture_output_wants_global_header(const capture_format& f);
// Creates the file at path and writes its header. Bit-exact: nothing in it
// depends on the date, the machine or a random number.
bool capture_output_open(capture_output* o, const capture_format& f, const std::string& path,
                         const AVCodecContext* video, const AVCodecContext* audio,
                         const AVCodecContext* subtitle, std::string* error);
// Writes a packet whose timestamps are in time base `from`; takes it.
bool capture_output_write(capture_output* o, AVStream* stream, AVPacket* packet, AVRational from,
                          std::string* error);
// Writes the trailer and closes the file.
bool capture_output_finish(capture_output* o, std::string* error);
// Closes the file without finishing it.
void capture_output_close(capture_output* o);
