/*
 * Tags a container and lays the show's parts out as chapters in two steps. capture_chapters_add
 * sets the metadata and stores the layout in the file-wide `waiting`; capture_chapters_end_at
 * turns that layout into chapters and trims them to the real end. Only one layout is held, so both
 * calls must be for the same container, with no other capture's add in between.
 */
#include "host/capture/capture_chapters.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <array>

#include "framework/demo.h"
#include "framework/show_length.h"
#include "host/capture/capture_timing.h"

namespace {

struct part_span {
  const char* title;
  uint64_t first, end;  // refreshes of the whole show
};

// Where the parts fall in the whole show. Unpaced, the torus part waits for
// no refresh, so on the capture's virtual clock it takes no time at all and
// the tunnel follows the pictures.
std::array<part_span, 3> part_spans() {
  const uint64_t torus_end = picture_part_refreshes + (run_unpaced ? 0 : torus_part_refreshes);
  return {{{"Pictures", 0, picture_part_refreshes},
           {"Torus", picture_part_refreshes, torus_end},
           {"Tunnel", torus_end, torus_end + tunnel_part_refreshes}}};
}

// The chapters' layout, kept until the file's end is known.
struct waiting_chapters {
  uint64_t first_tick = 0;
  int fps = 0;
  AVRational time_base{1, 1};
};
waiting_chapters waiting;

bool add_chapter(AVFormatContext* format, int id, const part_span& part, uint64_t first_tick,
                 int fps, AVRational time_base) {
  // The subtraction is unsigned, so a part that began before first_tick is clamped: from 40 with
  // first_tick 100 gives 0, not a huge number.
  const uint64_t from = part.first > first_tick ? part.first - first_tick : 0;
  AVChapter* c = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
  if (!c || av_dynarray_add_nofree(&format->chapters, reinterpret_cast<int*>(&format->nb_chapters),
                                   c) < 0) {
    // A failed append leaves the chapter with this function. Once appended it belongs to the
    // context, so a failed title below needs no freeing here.
    av_free(c);
    return false;
  }
  c->id = id;
  c->time_base = time_base;
  c->start = static_cast<int64_t>(capture_frames_before(from, fps));
  c->end = static_cast<int64_t>(capture_frames_before(part.end - first_tick, fps));
  return av_dict_set(&c->metadata, "title", part.title, 0) >= 0;
}

bool add_part_chapters(AVFormatContext* format, uint64_t first_tick, int fps,
                       AVRational time_base) {
  int id = 0;
  // Skipping parts that end by first_tick also keeps part.end - first_tick from wrapping in
  // add_chapter. An unpaced torus part is empty and gets no id.
  for (const part_span& part : part_spans())
    if (part.end > first_tick && part.end > part.first &&
        !add_chapter(format, ++id, part, first_tick, fps, time_base))
      return false;
  return true;
}

}  // namespace

bool capture_chapters_add(AVFormatContext* format, uint64_t first_tick, int fps,
                          AVRational video_time_base) {
  if (av_dict_set(&format->metadata, "title", capture_title, 0) < 0 ||
      av_dict_set(&format->metadata, "artist", capture_artist, 0) < 0 ||
      av_dict_set(&format->metadata, "comment", capture_comment, 0) < 0)
    return false;
  for (unsigned i = 0; i < format->nb_streams; ++i)
    format->streams[i]->disposition |= AV_DISPOSITION_DEFAULT;
  waiting = {first_tick, fps, video_time_base};
  return true;
}

bool capture_chapters_end_at(AVFormatContext* format, int64_t end) {
  if (!add_part_chapters(format, waiting.first_tick, waiting.fps, waiting.time_base)) return false;
  unsigned kept = 0;
  for (unsigned i = 0; i < format->nb_chapters; ++i) {
    AVChapter* c = format->chapters[i];
    // With end 500, chapters 0-300, 300-700 and 700-900 become 0-300 and 300-500, and the third is
    // freed. The first always stays, even when end is 0.
    if (c->start >= end && kept > 0) {
      av_dict_free(&c->metadata);
      av_freep(&format->chapters[i]);
      continue;
    }
    if (c->end > end) c->end = end;
    format->chapters[kept++] = c;
  }
  format->nb_chapters = kept;
  return true;
}
