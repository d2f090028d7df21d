#pragma once
// The containers a capture can write, chosen by the file name's extension,
// with the codecs and encoder settings of each. Formats are named as
// libavformat and libavcodec name them, so this table needs no FFmpeg
// header and the command line can check a name early.

#include <cstdint>
#include <string>

struct capture_format {
  const char* extension;      // lower case, with the dot
  const char* muxer;          // libavformat's short name
  const char* muxer_options;  // "key=value:key=value" for the muxer
  const char* video_codec;    // encoder name
  const char* pixel_format;
  const char* video_options;  // the encoder's own options, same syntax
  // Every frame is coded on its own: frames are encoded in parallel, and a
  // scan-out equal to the one before reuses its packet.
  bool intra_only;
  // Bytes an encoder holds (and clears) a pixel of the frame, which bounds
  // how many can run at once; 0 when it is not worth counting.
  int64_t encoder_bytes_per_pixel;
  // The threads of a format coded by one encoder. A constant, not the
  // machine's cores: x264's frame or slice threads and libvpx's row threads
  // shape the stream, so a count taken from the machine would give other
  // bytes on another one (and x264's 22 frame threads hold 600 MB at
  // 1600x1200).
  int threads;
  // Frames of at most this many pixels are coded in one slice (0: never).
  // FFV1 codes a small frame in one slice in a tenth less time, and smaller,
  // than in 16; at that size every worker has an encoder of its own (no
  // slice threads want the slices) and a decoder has no need to split it.
  int64_t one_slice_pixels;
  const char* audio_codec;
  const char* sample_format;
  int64_t audio_bit_rate;  // 0 for a lossless codec
};

// The format for the file's extension (any case); null when there is none.
const capture_format* capture_format_for(const std::string& path);
// For messages: ".mp4, .mkv or .webm".
extern const char capture_extensions[];
