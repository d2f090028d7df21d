#pragma once
// What a capture says of itself in its container, for a person finding
// their way in it: the show's title, artist and comment, a chapter for each
// part it holds (where the container keeps chapters: all but a part that
// takes no time), and its two streams
// marked as the ones to play.

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>

// The show's name and version, as its banner gives them.
inline constexpr char capture_title[] = "Kelvar Demo OS v0.1";
inline constexpr char capture_artist[] = "Kelvar";
inline constexpr char capture_comment[] = "Kelvar Demo OS v0.1 - a Kelvar production";

// Adds the tags and the marks to a container whose header is not written
// yet, and keeps the chapters' layout for capture_chapters_end_at. The
// capture starts at refresh first_tick of the whole show (0, or where the
// part it starts at begins); a chapter starts at the first video frame
// that shows its part, in video_time_base, a frame per refresh at the
// display's rate or fps frames a second (0: the display's rate). False
// when memory runs out.
bool capture_chapters_add(AVFormatContext* format, uint64_t first_tick, int fps,
                          AVRational video_time_base);
// Adds the chapters, just before the trailer: the file ends after video
// frame `end` (in video_time_base, as given to capture_chapters_add), so
// the last chapter ends there, however the show was cut short (a key, a
// range's end), and one that would start after it goes. Every container
// takes chapters given this late: Matroska and WebM write them with the
// trailer, and MP4 builds its chapter track then, with each chapter's
// length, where given them before its header it would build the track from
// the lengths known then. False when memory runs out.
bool capture_chapters_end_at(AVFormatContext* format, int64_t end);
