#pragma once
// Test helper: what a media file holds, read back with FFmpeg's libraries:
// its streams, its pictures (as 8-bit RGB, when asked for), its sound, its
// chapters and its tags.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct media_stream {
  std::string kind;   // "video", "audio" or "subtitle" (a timecode track)
  std::string codec;  // the decoder's name
  std::string pixel_format;
  int width = 0, height = 0;
  int sar_num = 0, sar_den = 1;    // sample aspect ratio (0 when unset)
  int rate_num = 0, rate_den = 1;  // average frame rate
  int sample_rate = 0, channels = 0;
  int64_t frames = 0;         // pictures, decoded sound frames, or subtitle packets
  double start = 0, end = 0;  // earliest timestamp, latest timestamp + duration, in seconds
  std::vector<double> times;  // each picture's timestamp, in seconds, in stored order
  bool is_default = false;    // marked as the stream of its kind to play
};

struct media_chapter {
  std::string title;
  int64_t start = 0, end = 0;  // in the chapter's time base
  int time_base_num = 0, time_base_den = 1;
};

struct media_file {
  std::string error;  // empty when the file was read
  std::vector<media_stream> streams;
  std::vector<int16_t> sound;  // interleaved, when the decoder gives 16-bit samples
  std::vector<media_chapter> chapters;
  std::map<std::string, std::string> tags;  // the file's, names in lower case
  const media_stream* find(const std::string& kind) const;
};

// Each decoded picture, in order: width * height * 3 bytes of RGB.
using media_picture_fn = std::function<void(const std::string& rgb)>;

// Without a picture function the pictures are counted, not decoded.
media_file read_media(const std::string& path, const media_picture_fn& on_picture = nullptr);

// The packets of a file's video stream, as stored, and what decodes them.
struct media_video {
  int codec_id = 0;
  std::string extradata;
  int width = 0, height = 0;
  std::vector<std::string> packets;
};
media_video read_video_packets(const std::string& path);

// A 64-bit hash: whole pictures compare as numbers.
uint64_t bytes_hash(const std::string& bytes);
// Each packet decoded on its own into RGB and hashed, on as many threads as
// there are cores, for codecs that code every picture alone; repeated
// packets are decoded once.
std::vector<uint64_t> picture_hashes(const media_video& v);
