#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "host/capture/capture_format.h"
#include "host/capture/capture_timing.h"
#include "host/capture/capture_video.h"

namespace {

// The encoders' own chatter stays out of the test log.
const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);

struct scan {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(64000);
  std::vector<uint8_t> palette = std::vector<uint8_t>(768);
};

// Scan-outs that differ in pixels and in palette.
scan make_scan(int seed) {
  scan s;
  for (int i = 0; i < 64000; ++i)
    s.pixels[static_cast<size_t>(i)] = static_cast<uint8_t>((i % 320) * seed + (i / 320) * 3);
  for (int i = 0; i < 768; ++i)
    s.palette[static_cast<size_t>(i)] = static_cast<uint8_t>(i * seed + 5);
  return s;
}

struct packet_copy {
  int64_t pts, dts;
  std::string bytes;
};

capture_video_config config(const char* extension, int workers, const capture_settings& s) {
  capture_video_config c;
  c.format = capture_format_for(std::string("x") + extension);
  c.geometry = capture_geometry_for(s);
  c.time_base = AVRational{capture_refresh_num, capture_refresh_den};
  c.workers = workers;
  c.global_header = true;
  return c;
}

capture_video_config config(const char* extension, int workers) {
  capture_settings s;
  s.native = true;
  return config(extension, workers, s);
}

// Encodes the scan-outs in turn and returns the packets in stream order,
// with the encoder's headers in *extradata and the number of frames the
// encoders coded in *coded.
std::vector<packet_copy> encode(const capture_video_config& c,
                                const std::vector<const scan*>& frames, std::string* extradata,
                                uint64_t* coded = nullptr) {
  capture_video v;
  std::string error;
  EXPECT_TRUE(capture_video_open(&v, c, &error)) << error;
  const AVCodecContext* codec = capture_video_codec(&v);
  if (codec && extradata)
    extradata->assign(reinterpret_cast<const char*>(codec->extradata), codec->extradata_size);
  // The packets are taken on a thread of their own, as the writer takes
  // them: a send waits while the packets not yet taken are many.
  std::vector<packet_copy> out;
  std::thread taker([&] {
    AVPacket* p = av_packet_alloc();
    int r;
    while ((r = capture_video_receive(&v, p, true)) == 1) {
      out.push_back({p->pts, p->dts, std::string(reinterpret_cast<const char*>(p->data), p->size)});
      av_packet_unref(p);
    }
    EXPECT_EQ(r, AVERROR_EOF);
    av_packet_free(&p);
  });
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_TRUE(capture_video_send(&v, frames[i]->pixels.data(), frames[i]->palette.data(),
                                   static_cast<int64_t>(i)));
  capture_video_end(&v);
  taker.join();
  if (coded) *coded = v.coded_sent;
  capture_video_close(&v);
  return out;
}

std::string rgb_of(const scan& s) {
  std::string rgb(64000 * 3, '\0');
  for (int i = 0; i < 64000; ++i)
    for (int c = 0; c < 3; ++c)
      rgb[static_cast<size_t>(3 * i + c)] = static_cast<char>(
          s.palette[static_cast<size_t>(3 * s.pixels[static_cast<size_t>(i)] + c)]);
  return rgb;
}

std::string decode_ffv1(const std::string& extradata, const std::string& bytes) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FFV1);
  AVCodecContext* d = avcodec_alloc_context3(codec);
  d->width = 320;
  d->height = 200;
  d->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
  std::copy(extradata.begin(), extradata.end(), d->extradata);
  d->extradata_size = static_cast<int>(extradata.size());
  avcodec_open2(d, codec, nullptr);
  AVPacket* p = av_packet_alloc();
  av_new_packet(p, static_cast<int>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), p->data);
  AVFrame* f = av_frame_alloc();
  std::string rgb(64000 * 3, '\0');
  if (avcodec_send_packet(d, p) >= 0 && avcodec_receive_frame(d, f) >= 0) {
    SwsContext* to_rgb = sws_getContext(320, 200, static_cast<AVPixelFormat>(f->format), 320, 200,
                                        AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(rgb.data()), nullptr, nullptr, nullptr};
    const int stride[4] = {320 * 3, 0, 0, 0};
    sws_scale(to_rgb, f->data, f->linesize, 0, 200, dst, stride);
    sws_freeContext(to_rgb);
  }
  av_frame_free(&f);
  av_packet_free(&p);
  avcodec_free_context(&d);
  return rgb;
}

TEST(CaptureVideo, FramesCodedAloneComeBackInOrderAndARepeatIsThePacketAgain) {
  const scan a = make_scan(1), b = make_scan(2), c = make_scan(3);
  const std::vector<const scan*> frames{&a, &a, &b, &c, &c, &c, &a, &b};
  std::string extradata;
  const std::vector<packet_copy> packets = encode(config(".mkv", 3), frames, &extradata);
  ASSERT_EQ(packets.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(packets[i].pts, static_cast<int64_t>(i));
    EXPECT_EQ(packets[i].dts, static_cast<int64_t>(i));
    // Every frame stands alone: the same picture makes the same packet.
    for (size_t j = 0; j < i; ++j)
      EXPECT_EQ(packets[i].bytes == packets[j].bytes, frames[i] == frames[j]) << i << " " << j;
    EXPECT_TRUE(decode_ffv1(extradata, packets[i].bytes) == rgb_of(*frames[i])) << i;
  }
}

TEST(CaptureVideo, ARepeatOfARecentFrameIsNotCodedAgainAndAnOlderOneIs) {
  const scan a = make_scan(1), b = make_scan(2), c = make_scan(3), d = make_scan(4);
  // The recent frames: three, each a scan-out and a raw frame's packet.
  capture_video_config ring_of_three = config(".mkv", 3);
  ring_of_three.repeat_budget = 3 * (320 * 200 * 4 + 320 * 200 * 3);
  struct repeat_case {
    const char* what;
    std::vector<const scan*> frames;
    uint64_t coded;
  };
  const repeat_case cases[] = {
      {"a cycle of three comes round", {&a, &b, &c, &a, &b, &c, &c, &a}, 3},
      // The ring holds b c d when a comes again, then c d a for b.
      {"a cycle of four is coded again", {&a, &b, &c, &d, &a, &b, &d, &b}, 6},
  };
  for (const repeat_case& r : cases) {
    SCOPED_TRACE(r.what);
    std::string extradata;
    uint64_t coded = 0;
    const std::vector<packet_copy> packets = encode(ring_of_three, r.frames, &extradata, &coded);
    EXPECT_EQ(coded, r.coded);
    ASSERT_EQ(packets.size(), r.frames.size());
    for (size_t i = 0; i < packets.size(); ++i) {
      EXPECT_EQ(packets[i].pts, static_cast<int64_t>(i));
      EXPECT_TRUE(decode_ffv1(extradata, packets[i].bytes) == rgb_of(*r.frames[i])) << i;
    }
  }
}

#if !defined(__has_feature)
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_THREAD__) || __has_feature(thread_sanitizer)
constexpr bool thread_sanitized = true;
#else
constexpr bool thread_sanitized = false;
#endif

TEST(CaptureVideo, TheNumberOfEncodersDoesNotChangeABit) {
  const scan a = make_scan(1), b = make_scan(5), c = make_scan(9);
  const std::vector<const scan*> frames{&a, &b, &c, &c, &b, &a, &c, &b, &a, &a};
  // A size coded in slices (the native picture is one).
  capture_settings vga;
  vga.width = 640;
  vga.height = 480;
  std::string one_extradata, many_extradata;
  const std::vector<packet_copy> one = encode(config(".mkv", 1, vga), frames, &one_extradata);
  const std::vector<packet_copy> many = encode(config(".mkv", 4, vga), frames, &many_extradata);
  // A budget for one encoder: the four workers become its slice threads.
  // libavcodec's slice threads hand work on in ways a thread sanitizer
  // cannot follow (the library is not instrumented), so that build codes
  // them on one thread.
  capture_video_config sliced_config = config(".mkv", thread_sanitized ? 1 : 4, vga);
  sliced_config.memory_budget = 640 * 480 * 148;
  std::string sliced_extradata;
  const std::vector<packet_copy> sliced = encode(sliced_config, frames, &sliced_extradata);
  EXPECT_EQ(one_extradata, many_extradata);
  EXPECT_EQ(one_extradata, sliced_extradata);
  ASSERT_EQ(one.size(), many.size());
  ASSERT_EQ(one.size(), sliced.size());
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_TRUE(one[i].bytes == many[i].bytes) << i;
    EXPECT_TRUE(one[i].bytes == sliced[i].bytes) << i;
  }
}

TEST(CaptureVideo, LargeFramesGetAsManyEncodersAsTheMemoryBudgetHolds) {
  // FFV1 holds 148 bytes a pixel: 320 x 200 x 148 = 9.5 MB an encoder.
  capture_video_config c = config(".mkv", 8);
  c.memory_budget = 3 * 320 * 200 * 148 + 1;
  capture_video v;
  std::string error;
  ASSERT_TRUE(capture_video_open(&v, c, &error)) << error;
  EXPECT_EQ(v.workers.size(), 3u);
  capture_video_close(&v);
}

TEST(CaptureVideo, OneEncoderWithDelayGivesAPacketForEveryFrameInDecodingOrder) {
  std::vector<scan> scans;
  for (int i = 0; i < 40; ++i) scans.push_back(make_scan(i % 7 + 1));
  std::vector<const scan*> frames;
  for (const scan& s : scans) frames.push_back(&s);
  const std::vector<packet_copy> packets = encode(config(".mp4", 4), frames, nullptr);
  ASSERT_EQ(packets.size(), frames.size());
  std::vector<bool> seen(frames.size(), false);
  for (size_t i = 0; i < packets.size(); ++i) {
    if (i > 0) {
      EXPECT_GT(packets[i].dts, packets[i - 1].dts);
    }
    ASSERT_GE(packets[i].pts, 0);
    ASSERT_LT(packets[i].pts, static_cast<int64_t>(frames.size()));
    seen[static_cast<size_t>(packets[i].pts)] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(frames.size()));
}

}  // namespace
