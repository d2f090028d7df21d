#include "host/capture/capture_video.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <system_error>

#include "framework/vga.h"

namespace {

constexpr size_t scan_bytes = vga_bytes + 768;
constexpr size_t rgb_bytes = vga_bytes * 3;  // a blended frame, already looked up

std::string av_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

void fail(capture_video* v, const std::string& why) {
  std::lock_guard<std::mutex> g(v->lock);
  if (v->error.empty()) v->error = why;
  v->wake_workers.notify_all();
  v->wake_sender.notify_all();
  v->wake_taker.notify_all();
}

void encoder_failed(capture_video* v, int code) {
  fail(v, std::string("the ") + v->config.format->video_codec +
              " encoder failed: " + av_error_text(code));
}

AVCodecContext* open_encoder(const capture_video_config& c, int threads, std::string* error) {
  const capture_format& f = *c.format;
  const AVCodec* codec = avcodec_find_encoder_by_name(f.video_codec);
  if (!codec) {
    *error = std::string("this FFmpeg has no ") + f.video_codec + " encoder";
    return nullptr;
  }
  AVCodecContext* x = avcodec_alloc_context3(codec);
  if (!x) {
    *error = "out of memory";
    return nullptr;
  }
  x->width = c.geometry.width;
  x->height = c.geometry.height;
  x->sample_aspect_ratio = AVRational{c.geometry.sar_num, c.geometry.sar_den};
  x->pix_fmt = av_get_pix_fmt(f.pixel_format);
  x->time_base = c.time_base;
  x->framerate = av_inv_q(c.time_base);
  x->flags |= AV_CODEC_FLAG_BITEXACT;
  if (c.global_header) x->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  x->thread_count = threads;
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(x->pix_fmt);
  x->color_primaries = AVCOL_PRI_BT709;
  if (d && (d->flags & AV_PIX_FMT_FLAG_RGB)) {
    x->colorspace = AVCOL_SPC_RGB;
    x->color_trc = AVCOL_TRC_IEC61966_2_1;
    x->color_range = AVCOL_RANGE_JPEG;
  } else {
    x->colorspace = AVCOL_SPC_BT709;
    x->color_trc = AVCOL_TRC_BT709;
    x->color_range = AVCOL_RANGE_MPEG;
  }
  AVDictionary* options = nullptr;
  av_dict_parse_string(&options, f.video_options, "=", ":", 0);
  if (static_cast<int64_t>(x->width) * x->height <= f.one_slice_pixels)
    av_dict_set(&options, "slices", "1", 0);
  const int r = avcodec_open2(x, codec, &options);
  const AVDictionaryEntry* unused = av_dict_get(options, "", nullptr, AV_DICT_IGNORE_SUFFIX);
  if (r < 0 || unused) {
    *error = std::string("cannot open the ") + f.video_codec +
             " encoder: " + (r < 0 ? av_error_text(r) : std::string("no option ") + unused->key);
    av_dict_free(&options);
    avcodec_free_context(&x);
    return nullptr;
  }
  av_dict_free(&options);
  return x;
}

// Hands the encoder's packets out: with frames coded alone, exactly one for
// the job's place; with one encoder, each at the next place.
bool collect(capture_video* v, AVCodecContext* codec, const capture_video_job* job) {
  std::vector<AVPacket*> made;
  for (;;) {
    AVPacket* p = av_packet_alloc();
    const int r = p ? avcodec_receive_packet(codec, p) : AVERROR(ENOMEM);
    if (r == 0) {
      p->duration = 1;
      made.push_back(p);
      continue;
    }
    av_packet_free(&p);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
    for (AVPacket*& q : made) av_packet_free(&q);
    encoder_failed(v, r);
    return false;
  }
  if (v->intra && made.size() != (job ? 1u : 0u)) {
    for (AVPacket*& q : made) av_packet_free(&q);
    fail(v, "the encoder did not code a frame on its own");
    return false;
  }
  std::lock_guard<std::mutex> g(v->lock);
  if (v->intra) {
    if (job) v->done[job->place] = capture_video_slot{made[0], job->pts};
  } else {
    for (AVPacket* q : made) v->done[v->next_place++] = capture_video_slot{q, q->pts};
  }
  v->wake_taker.notify_all();
  return true;
}

void work(capture_video* v, capture_video_worker* w) {
  for (;;) {
    capture_video_job job;
    {
      std::unique_lock<std::mutex> g(v->lock);
      v->wake_workers.wait(g, [&] { return !v->jobs.empty() || v->ending || !v->error.empty(); });
      if (!v->error.empty()) break;
      if (v->jobs.empty()) {
        g.unlock();
        const int r = avcodec_send_frame(w->codec, nullptr);
        if (r < 0)
          encoder_failed(v, r);
        else
          collect(v, w->codec, nullptr);
        break;
      }
      job = std::move(v->jobs.front());
      v->jobs.pop_front();
      v->wake_sender.notify_one();
    }
    int r = av_frame_make_writable(w->frame);
    if (r >= 0) {
      if (job.scan.size() == rgb_bytes)
        capture_picture_draw_rgb(&w->picture, job.scan.data(), w->frame);
      else
        capture_picture_draw(&w->picture, job.scan.data(), job.scan.data() + vga_bytes, w->frame);
      w->frame->pts = job.pts;
      r = avcodec_send_frame(w->codec, w->frame);
    }
    if (r < 0) {
      encoder_failed(v, r);
      break;
    }
    if (!collect(v, w->codec, &job)) break;
  }
  std::lock_guard<std::mutex> g(v->lock);
  --v->running;
  v->wake_taker.notify_all();
}

}  // namespace

bool capture_video_open(capture_video* v, const capture_video_config& c, std::string* error) {
  v->config = c;
  v->intra = c.format->intra_only;
  // Encoders that code frames alone: one a worker thread, as many as the
  // budget holds. Where all the workers fit, each encoder runs on its one
  // thread (libavcodec's own slice threads hand work on in ways a thread
  // sanitizer cannot follow); where fewer fit (large frames), the workers
  // left over are shared out among them as slice threads, which code the
  // same slices into the same bytes. One encoder otherwise, with the
  // format's own fixed threads.
  int n = 1, threads = c.format->threads;
  if (v->intra) {
    const int64_t each = static_cast<int64_t>(c.geometry.width) * c.geometry.height *
                         c.format->encoder_bytes_per_pixel;
    const int64_t fit = each > 0 ? c.memory_budget / each : c.workers;
    n = static_cast<int>(fit < 1 ? 1 : fit < c.workers ? fit : c.workers);
    threads = (c.workers + n - 1) / n;
  }
  v->workers.resize(static_cast<size_t>(n));
  bool ok = true;
  for (capture_video_worker& w : v->workers) {
    w.codec = open_encoder(c, threads, error);
    ok = w.codec != nullptr;
    if (!ok) break;
    w.frame = av_frame_alloc();
    ok = w.frame != nullptr;
    if (ok) {
      w.frame->format = w.codec->pix_fmt;
      w.frame->width = c.geometry.width;
      w.frame->height = c.geometry.height;
      ok = av_frame_get_buffer(w.frame, 0) >= 0;
    }
    if (!ok) {
      *error = "out of memory";
      break;
    }
    ok = capture_picture_open(&w.picture, c.geometry, w.codec->pix_fmt, error);
    if (!ok) break;
  }
  if (ok && v->intra) {
    // The ring of recent frames: as many as the budget holds, at least the
    // frame before.
    const int64_t each =
        static_cast<int64_t>(c.geometry.width) * c.geometry.height * 4 + int64_t{rgb_bytes};
    const int64_t fit = c.repeat_budget / each;
    const size_t ring = static_cast<size_t>(fit < 1 ? 1 : fit);
    v->recent.resize(ring);
    v->kept.resize(ring, nullptr);
    for (AVPacket*& p : v->kept) ok = ok && (p = av_packet_alloc()) != nullptr;
    if (!ok) *error = "out of memory";
  }
  if (!ok) {
    capture_video_close(v);
    return false;
  }
  v->running = n;
  for (int i = 0; i < n; ++i) {
    capture_video_worker& w = v->workers[static_cast<size_t>(i)];
    try {
      w.thread = std::thread(work, v, &w);
    } catch (const std::system_error& e) {
      // The workers that never started never count themselves out.
      {
        std::lock_guard<std::mutex> g(v->lock);
        v->running -= n - i;
      }
      capture_video_close(v);
      *error = std::string("cannot start an encoder thread (") + e.code().message() + ")";
      return false;
    }
  }
  return true;
}

const AVCodecContext* capture_video_codec(const capture_video* v) {
  return v->workers.empty() ? nullptr : v->workers[0].codec;
}

namespace {

// A hash of a job's bytes, to pass over the recent frames that differ
// without comparing them: four lanes, so the multiplies overlap.
uint64_t hash_of(const std::vector<uint8_t>& bytes) {
  constexpr uint64_t k = 0x9E3779B97F4A7C15u;
  uint64_t lane[4] = {bytes.size(), 1, 2, 3};
  size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32)
    for (int j = 0; j < 4; ++j) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + i + 8 * j, 8);
      lane[j] = (lane[j] ^ word) * k;
      lane[j] ^= lane[j] >> 29;
    }
  uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * k;
  return h ^ (h >> 31);
}

// The coded frame, among the recent ones, that the job repeats; null if none.
// Newest first: most repeats are of the frame before.
const capture_video_recent* recent_equal(const capture_video* v, uint64_t hash,
                                         const std::vector<uint8_t>& scan) {
  const uint64_t ring = v->recent.size();
  const uint64_t n = v->coded_sent < ring ? v->coded_sent : ring;
  for (uint64_t back = 1; back <= n; ++back) {
    const capture_video_recent& r = v->recent[(v->coded_sent - back) % ring];
    if (r.hash == hash && r.scan == scan) return &r;
  }
  return nullptr;
}

// Queues a job holding a scan-out or a blended picture (told apart by size).
bool send_job(capture_video* v, capture_video_job job) {
  const uint64_t hash = v->intra ? hash_of(job.scan) : 0;
  const capture_video_recent* earlier = v->intra ? recent_equal(v, hash, job.scan) : nullptr;

  std::unique_lock<std::mutex> g(v->lock);
  // A deep queue lets the show draw ahead while the encoders catch up on a
  // hard stretch (a few megabytes of scan-outs). The packets not taken yet
  // count against it too: where the encoders outrun the writer (small FFV1
  // frames), finished packets would otherwise pile up without end. A
  // writer that fails cancels the video, which ends this wait.
  const size_t most = 16 * v->workers.size();
  v->wake_sender.wait(
      g, [&] { return v->jobs.size() + v->done.size() < most || !v->error.empty(); });
  if (!v->error.empty()) return false;
  if (earlier) {
    v->done[v->next_place++] = capture_video_slot{nullptr, job.pts, earlier->coded};
    v->wake_taker.notify_all();
    return true;
  }
  if (v->intra) {
    job.place = v->next_place++;
    capture_video_recent& r = v->recent[v->coded_sent % v->recent.size()];
    r.hash = hash;
    r.coded = v->coded_sent++;
    r.scan = job.scan;
  }
  v->jobs.push_back(std::move(job));
  v->wake_workers.notify_one();
  return true;
}

}  // namespace

bool capture_video_send(capture_video* v, const uint8_t* pixels, const uint8_t* palette,
                        int64_t pts) {
  capture_video_job job;
  job.pts = pts;
  job.scan.resize(scan_bytes);
  std::memcpy(job.scan.data(), pixels, vga_bytes);
  std::memcpy(job.scan.data() + vga_bytes, palette, 768);
  return send_job(v, std::move(job));
}

bool capture_video_send_rgb(capture_video* v, const uint8_t* rgb, int64_t pts) {
  capture_video_job job;
  job.pts = pts;
  job.scan.assign(rgb, rgb + rgb_bytes);
  return send_job(v, std::move(job));
}

int capture_video_receive(capture_video* v, AVPacket* packet, bool wait) {
  std::unique_lock<std::mutex> g(v->lock);
  for (;;) {
    if (!v->error.empty()) return AVERROR_EXTERNAL;
    const auto it = v->done.find(v->next_taken);
    if (it != v->done.end()) {
      capture_video_slot slot = it->second;
      v->done.erase(it);
      ++v->next_taken;
      v->wake_sender.notify_one();
      g.unlock();
      if (slot.packet) {
        av_packet_move_ref(packet, slot.packet);
        av_packet_free(&slot.packet);
        if (v->intra) {
          AVPacket* keep = v->kept[v->coded_taken++ % v->kept.size()];
          av_packet_unref(keep);
          if (av_packet_ref(keep, packet) < 0) return AVERROR(ENOMEM);
        }
      } else {
        if (av_packet_ref(packet, v->kept[slot.source % v->kept.size()]) < 0)
          return AVERROR(ENOMEM);
        packet->pts = packet->dts = slot.pts;
      }
      return 1;
    }
    if (v->ending && v->running == 0) return AVERROR_EOF;
    if (!wait) return 0;
    v->wake_taker.wait(g);
  }
}

void capture_video_end(capture_video* v) {
  std::lock_guard<std::mutex> g(v->lock);
  v->ending = true;
  v->wake_workers.notify_all();
}

void capture_video_cancel(capture_video* v, const std::string& why) { fail(v, why); }

void capture_video_close(capture_video* v) {
  {
    std::lock_guard<std::mutex> g(v->lock);
    if (v->running > 0 && v->error.empty()) v->error = "stopped";
    v->wake_workers.notify_all();
  }
  for (capture_video_worker& w : v->workers) {
    if (w.thread.joinable()) w.thread.join();
    capture_picture_close(&w.picture);
    av_frame_free(&w.frame);
    avcodec_free_context(&w.codec);
  }
  v->workers.clear();
  for (auto& [place, slot] : v->done) av_packet_free(&slot.packet);
  v->done.clear();
  v->jobs.clear();
  for (AVPacket*& p : v->kept) av_packet_free(&p);
  v->kept.clear();
  v->recent.clear();
}
