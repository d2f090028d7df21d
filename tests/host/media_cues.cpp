#include "tests/host/media_cues.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// The Text field of ASS dialogue (after eight commas), without {...} tags.
std::string dialogue_text(const char* ass) {
  std::string s(ass);
  size_t at = 0;
  for (int i = 0; i < 8 && at != std::string::npos; ++i) at = s.find(',', at) + 1;
  std::string text, out;
  text = s.substr(at);
  bool in_tag = false;
  for (const char c : text) {
    if (c == '{') in_tag = true;
    if (!in_tag) out += c;
    if (c == '}') in_tag = false;
  }
  return out;
}

}  // namespace

std::vector<media_cue> read_cues(const std::string& path) {
  std::vector<media_cue> cues;
  AVFormatContext* f = nullptr;
  if (avformat_open_input(&f, path.c_str(), nullptr, nullptr) < 0) return cues;
  avformat_find_stream_info(f, nullptr);
  const int index = av_find_best_stream(f, AVMEDIA_TYPE_SUBTITLE, -1, -1, nullptr, 0);
  AVCodecContext* d = nullptr;
  if (index >= 0) {
    const AVStream* s = f->streams[index];
    d = avcodec_alloc_context3(avcodec_find_decoder(s->codecpar->codec_id));
    avcodec_parameters_to_context(d, s->codecpar);
    d->pkt_timebase = s->time_base;
    avcodec_open2(d, d->codec, nullptr);
  }
  AVPacket* p = av_packet_alloc();
  while (d && av_read_frame(f, p) >= 0) {
    if (p->stream_index == index) {
      AVSubtitle sub{};
      int got = 0;
      if (avcodec_decode_subtitle2(d, &sub, &got, p) >= 0 && got) {
        for (unsigned i = 0; i < sub.num_rects; ++i)
          if (sub.rects[i]->ass)
            cues.push_back({static_cast<double>(p->pts) * av_q2d(f->streams[index]->time_base),
                            dialogue_text(sub.rects[i]->ass)});
        avsubtitle_free(&sub);
      }
    }
    av_packet_unref(p);
  }
  av_packet_free(&p);
  avcodec_free_context(&d);
  avformat_close_input(&f);
  return cues;
}
