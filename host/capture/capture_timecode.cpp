/*
 * Turns queued text cues into subtitle packets, one for each cue. One thread adds cues while
 * another takes them from the front, encodes them and passes them to the output; the lock guards
 * the queue alone, since the encoder is used only on the writing side. Opening must be finished
 * before either begins, and closing must wait until both are done.
 */
#include "host/capture/capture_timecode.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <cstring>
#include <vector>

namespace {

// The text encoders read their cues as ASS dialogue and want the ASS
// header they are styled by, even those (SubRip, WebVTT) that keep no
// style.
constexpr char ass_header[] =
    "[Script Info]\r\n"
    "ScriptType: v4.00+\r\n"
    "PlayResX: 384\r\n"
    "PlayResY: 288\r\n"
    "\r\n"
    "[V4+ Styles]\r\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
    "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
    "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: Default,Monospace,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,100,0,0,1,1,0,2,10,10,"
    "10,0\r\n"
    "\r\n"
    "[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

// An extension other than these two gets SubRip.
const char* encoder_for(const capture_format& f) {
  if (std::strcmp(f.extension, ".mp4") == 0) return "mov_text";
  if (std::strcmp(f.extension, ".webm") == 0) return "webvtt";
  return "srt";
}

}  // namespace

// A null part shows as a dash: "refresh 71, -, step 0".
std::string capture_timecode_text(uint64_t refresh, const char* part, uint32_t step) {
  return "refresh " + std::to_string(refresh) + ", " + (part ? part : "-") + ", step " +
         std::to_string(step);
}

bool capture_timecode_open(capture_timecode* t, const capture_format& f, AVRational time_base,
                           bool global_header, std::string* error) {
  const char* name = encoder_for(f);
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (!codec) {
    *error = std::string("this FFmpeg has no ") + name + " encoder";
    return false;
  }
  t->codec = avcodec_alloc_context3(codec);
  // Leaves out the literal's terminating zero; the allocation adds a byte for it, already zeroed.
  const size_t size = sizeof ass_header - 1;
  // Must come from libavutil's allocator, because the codec context releases it with the matching
  // free.
  if (t->codec) t->codec->subtitle_header = static_cast<uint8_t*>(av_mallocz(size + 1));
  if (!t->codec || !t->codec->subtitle_header) {
    capture_timecode_close(t);
    *error = "out of memory";
    return false;
  }
  std::memcpy(t->codec->subtitle_header, ass_header, size);
  t->codec->subtitle_header_size = static_cast<int>(size);
  t->codec->time_base = time_base;
  t->codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (global_header) t->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int r = avcodec_open2(t->codec, codec, nullptr);
  if (r < 0) {
    capture_timecode_close(t);
    *error = std::string("cannot open the ") + name + " encoder";
    return false;
  }
  t->time_base = time_base;
  t->next = 0;
  // Cleared without the lock, so no other thread may be adding cues yet.
  t->cues.clear();
  return true;
}

// Frames must arrive in ascending order: the writer looks only at the front cue, so a later frame
// there would hold back earlier ones behind it.
void capture_timecode_add(capture_timecode* t, int64_t frame, const std::string& text) {
  std::lock_guard<std::mutex> g(t->lock);
  t->cues.push_back({frame, text});
}

// With cues 5, 6 and 7 queued and until at 7, it writes 5 and 6 and leaves 7 for a later call. On
// failure the cue in hand is already off the queue and is not retried.
bool capture_timecode_write(capture_timecode* t, capture_output* o, int64_t until,
                            std::string* error) {
  std::vector<uint8_t> buffer(1024);
  AVPacket* packet = av_packet_alloc();
  if (!packet) {
    *error = "out of memory";
    return false;
  }
  bool ok = true;
  for (;;) {
    capture_timecode_cue cue;
    {
      // Held just long enough to take one cue, so the adding thread never waits for encoding or
      // file output.
      std::lock_guard<std::mutex> g(t->lock);
      if (t->cues.empty() || (until >= 0 && t->cues.front().frame >= until)) break;
      cue = std::move(t->cues.front());
      t->cues.pop_front();
    }
    // Read as ASS dialogue: ReadOrder, Layer, Style, Name, MarginL,
    // MarginR, MarginV, Effect, Text.
    const std::string dialogue = std::to_string(cue.frame) + ",0,Default,,0,0,0,," + cue.text;
    AVSubtitleRect rect{};
    rect.type = SUBTITLE_ASS;
    // The rectangle borrows the string's bytes, so dialogue has to outlive the encode call.
    rect.ass = const_cast<char*>(dialogue.c_str());
    AVSubtitleRect* rects[] = {&rect};
    AVSubtitle sub{};
    sub.num_rects = 1;
    sub.rects = rects;
    // The encoder wants microseconds here and milliseconds for the display time: at a time base of
    // 1/50, frame 100 starts at 2000000 and lasts 20.
    sub.pts = av_rescale_q(cue.frame, t->time_base, AV_TIME_BASE_Q);
    sub.end_display_time = static_cast<uint32_t>(av_rescale_q(1, t->time_base, {1, 1000}));
    const int size =
        avcodec_encode_subtitle(t->codec, buffer.data(), static_cast<int>(buffer.size()), &sub);
    if (size < 0 || av_new_packet(packet, size) < 0) {
      *error = "the subtitle encoder failed";
      ok = false;
      break;
    }
    std::memcpy(packet->data, buffer.data(), static_cast<size_t>(size));
    // The packet goes back to whole frames in the video's time base, so its timing is free of the
    // rounding to milliseconds above.
    packet->pts = packet->dts = cue.frame;
    packet->duration = 1;
    packet->flags |= AV_PKT_FLAG_KEY;
    ok = capture_output_write(o, o->subtitle, packet, t->time_base, error);
    if (!ok) break;
  }
  // Every way out of the loop, failures included, passes here, so the packet is freed once.
  av_packet_free(&packet);
  return ok;
}

void capture_timecode_close(capture_timecode* t) {
  // The context frees its subtitle header with it.
  avcodec_free_context(&t->codec);
}
