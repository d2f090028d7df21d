#pragma once
// Test helper: a media file's subtitle cues, decoded with FFmpeg's
// libraries: each cue's start in seconds and its text, style tags removed.

#include <string>
#include <vector>

struct media_cue {
  double start = 0;
  std::string text;
};

std::vector<media_cue> read_cues(const std::string& path);
