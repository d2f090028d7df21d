#include "tests/host/media_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <thread>

namespace {

struct decoder {
  AVCodecContext* codec = nullptr;
  SwsContext* to_rgb = nullptr;
  media_stream* info = nullptr;
  AVRational time_base{1, 1};
};

void timed(media_stream* s, double t, double until) {
  if (s->frames == 0 || t < s->start) s->start = t;
  s->end = std::max(s->end, until);
}

void picture(decoder* d, const AVFrame* f, const media_picture_fn& on_picture) {
  d->to_rgb = sws_getCachedContext(d->to_rgb, f->width, f->height,
                                   static_cast<AVPixelFormat>(f->format), f->width, f->height,
                                   AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
  std::string rgb(static_cast<size_t>(f->width) * f->height * 3, '\0');
  uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(rgb.data()), nullptr, nullptr, nullptr};
  const int stride[4] = {f->width * 3, 0, 0, 0};
  sws_scale(d->to_rgb, f->data, f->linesize, 0, f->height, dst, stride);
  on_picture(rgb);
}

void take_frames(decoder* d, AVFrame* f, const media_picture_fn& on_picture, media_file* m) {
  media_stream& s = *d->info;
  while (avcodec_receive_frame(d->codec, f) == 0) {
    const double t =
        f->pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(f->pts) * av_q2d(d->time_base);
    if (s.kind == "video") {
      timed(&s, t, t + static_cast<double>(f->pkt_duration) * av_q2d(d->time_base));
      s.times.push_back(t);
      ++s.frames;
      picture(d, f, on_picture);
    } else {
      timed(&s, t, t + static_cast<double>(f->nb_samples) / f->sample_rate);
      s.frames += f->nb_samples;
      if (f->format == AV_SAMPLE_FMT_S16) {
        const int16_t* p = reinterpret_cast<const int16_t*>(f->data[0]);
        m->sound.insert(m->sound.end(), p,
                        p + static_cast<size_t>(f->nb_samples) * f->ch_layout.nb_channels);
      }
    }
    av_frame_unref(f);
  }
}

}  // namespace

const media_stream* media_file::find(const std::string& kind) const {
  for (const media_stream& s : streams)
    if (s.kind == kind) return &s;
  return nullptr;
}

media_file read_media(const std::string& path, const media_picture_fn& on_picture) {
  media_file m;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(fmt, nullptr) < 0) {
    m.error = "cannot open " + path;
    avformat_close_input(&fmt);
    return m;
  }
  for (unsigned i = 0; i < fmt->nb_chapters; ++i) {
    const AVChapter* c = fmt->chapters[i];
    const AVDictionaryEntry* title = av_dict_get(c->metadata, "title", nullptr, 0);
    m.chapters.push_back(
        {title ? title->value : "", c->start, c->end, c->time_base.num, c->time_base.den});
  }
  for (const AVDictionaryEntry* t = nullptr;
       (t = av_dict_get(fmt->metadata, "", t, AV_DICT_IGNORE_SUFFIX));) {
    std::string key = t->key;
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    m.tags[key] = t->value;
  }
  std::vector<decoder> decoders(fmt->nb_streams);
  m.streams.resize(fmt->nb_streams);
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    const AVStream* st = fmt->streams[i];
    const AVCodecParameters* par = st->codecpar;
    media_stream& s = m.streams[i];
    const char* kind = av_get_media_type_string(par->codec_type);
    if (kind) s.kind = kind;
    const char* pixel_format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(par->format));
    if (par->codec_type == AVMEDIA_TYPE_VIDEO && pixel_format) s.pixel_format = pixel_format;
    s.width = par->width;
    s.height = par->height;
    const AVRational sar =
        st->sample_aspect_ratio.num ? st->sample_aspect_ratio : par->sample_aspect_ratio;
    s.sar_num = sar.num;
    s.sar_den = sar.den;
    s.rate_num = st->avg_frame_rate.num;
    s.rate_den = st->avg_frame_rate.den;
    s.sample_rate = par->sample_rate;
    s.channels = par->ch_layout.nb_channels;
    s.is_default = (st->disposition & AV_DISPOSITION_DEFAULT) != 0;
    decoder& d = decoders[i];
    d.info = &s;
    d.time_base = st->time_base;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) continue;
    s.codec = codec->name;
    // Subtitles (and data, such as MP4's chapter track) are counted from
    // their packets: their decoders do not take packets the way pictures
    // and sound do (read_cues decodes a timecode track's text).
    if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO) continue;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO && !on_picture) continue;
    d.codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(d.codec, par);
    d.codec->pkt_timebase = st->time_base;
    // One thread: the decoders' own threads hand frames over in ways a
    // thread sanitizer cannot follow.
    d.codec->thread_count = 1;
    if (avcodec_open2(d.codec, codec, nullptr) < 0) avcodec_free_context(&d.codec);
  }
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  while (av_read_frame(fmt, pkt) >= 0) {
    decoder& d = decoders[static_cast<size_t>(pkt->stream_index)];
    if (d.codec) {
      if (avcodec_send_packet(d.codec, pkt) >= 0) take_frames(&d, frame, on_picture, &m);
    } else if (d.info->kind != "audio") {
      // Counted from the packets: every packet is a picture, or a cue.
      const double t = static_cast<double>(pkt->pts) * av_q2d(d.time_base);
      timed(d.info, t, t + static_cast<double>(pkt->duration) * av_q2d(d.time_base));
      d.info->times.push_back(t);
      ++d.info->frames;
    }
    av_packet_unref(pkt);
  }
  for (decoder& d : decoders) {
    if (!d.codec) continue;
    avcodec_send_packet(d.codec, nullptr);
    take_frames(&d, frame, on_picture, &m);
    avcodec_free_context(&d.codec);
    sws_freeContext(d.to_rgb);
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avformat_close_input(&fmt);
  return m;
}

media_video read_video_packets(const std::string& path) {
  media_video v;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return v;
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index >= 0) {
    const AVCodecParameters* par = fmt->streams[index]->codecpar;
    v.codec_id = par->codec_id;
    v.extradata.assign(reinterpret_cast<const char*>(par->extradata),
                       static_cast<size_t>(par->extradata_size));
    v.width = par->width;
    v.height = par->height;
    AVPacket* pkt = av_packet_alloc();
    while (av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index == index)
        v.packets.emplace_back(reinterpret_cast<const char*>(pkt->data), pkt->size);
      av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
  }
  avformat_close_input(&fmt);
  return v;
}

uint64_t bytes_hash(const std::string& bytes) {
  // FNV-1a over 64-bit words, each step folded: a picture is hashed in a
  // few ten thousand steps, quick even under a sanitizer.
  uint64_t h = 14695981039346656037ull;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<uint8_t>(bytes[i])) * 1099511628211ull;
  return h;
}

namespace {

// One picture from bytes that hold it whole, as RGB hashed; 0 when it
// cannot be decoded.
uint64_t decode_alone(AVCodecID id, const std::string& extradata, int width, int height,
                      const std::string& bytes) {
  const AVCodec* codec = avcodec_find_decoder(id);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->width = width;
  c->height = height;
  c->thread_count = 1;
  if (!extradata.empty()) {
    c->extradata =
        static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::copy(extradata.begin(), extradata.end(), c->extradata);
    c->extradata_size = static_cast<int>(extradata.size());
  }
  AVPacket* p = av_packet_alloc();
  AVFrame* f = av_frame_alloc();
  uint64_t hash = 0;
  if (avcodec_open2(c, codec, nullptr) >= 0 &&
      av_new_packet(p, static_cast<int>(bytes.size())) >= 0) {
    std::copy(bytes.begin(), bytes.end(), p->data);
    if (avcodec_send_packet(c, p) >= 0 && avcodec_receive_frame(c, f) >= 0) {
      decoder d;
      picture(&d, f, [&](const std::string& rgb) { hash = bytes_hash(rgb); });
      sws_freeContext(d.to_rgb);
    }
  }
  av_frame_free(&f);
  av_packet_free(&p);
  avcodec_free_context(&c);
  return hash;
}

// Runs job(i) for i from 0 to n - 1 on every core.
template <typename Job>
void on_all_cores(size_t n, Job job) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
  for (std::thread& t : threads)
    t = std::thread([&] {
      for (size_t i; (i = next++) < n;) job(i);
    });
  for (std::thread& t : threads) t.join();
}

}  // namespace

std::vector<uint64_t> picture_hashes(const media_video& v) {
  std::map<uint64_t, size_t> first_of;  // by the packet's hash
  std::vector<size_t> unique;
  std::vector<size_t> same_as(v.packets.size());
  for (size_t i = 0; i < v.packets.size(); ++i) {
    const auto [it, added] = first_of.emplace(bytes_hash(v.packets[i]), unique.size());
    if (added || v.packets[unique[it->second]] != v.packets[i]) {
      same_as[i] = unique.size();
      unique.push_back(i);
    } else {
      same_as[i] = it->second;
    }
  }
  std::vector<uint64_t> decoded(unique.size());
  on_all_cores(unique.size(), [&](size_t u) {
    decoded[u] = decode_alone(static_cast<AVCodecID>(v.codec_id), v.extradata, v.width, v.height,
                              v.packets[unique[u]]);
  });
  std::vector<uint64_t> hashes(v.packets.size());
  for (size_t i = 0; i < hashes.size(); ++i) hashes[i] = decoded[same_as[i]];
  return hashes;
}
