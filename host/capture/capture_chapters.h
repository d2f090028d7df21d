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

// Adds all that to a container whose header is not written yet. The
// capture starts at refresh first_tick of the whole show (0, or where the
// part it starts at begins); a chapter starts at the first video frame
// that shows its part, in video_time_base, a frame per refresh at the
// display's rate or fps frames a second (0: the display's rate). False when
// memory runs out.
bool capture_chapters_add(AVFormatContext* format, uint64_t first_tick, int fps,
                          AVRational video_time_base);
// Where the chapters go in the file. Matroska (and WebM) write the chapters
// they have with the header, before the capture's real end is known, and
// those they are given only later with the trailer: theirs wait for
// capture_chapters_end_at. MP4 writes its chapters with the trailer, but
// must have them when its header is written.
bool capture_chapters_wait_for_end(const AVFormatContext* format);
// The file ends after video frame `end` (in video_time_base, as given to
// capture_chapters_add): a key or a range's end cut the show short, so the
// last chapter ends there and one that would start after it goes. Before
// the header where the end is known then (a range's; MP4 takes no later
// end), and before the trailer. False when memory runs out.
bool capture_chapters_end_at(AVFormatContext* format, int64_t end);
