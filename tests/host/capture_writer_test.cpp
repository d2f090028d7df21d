#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <string>
#include <vector>

#include "host/capture/capture_audio.h"
#include "host/capture/capture_format.h"
#include "host/capture/capture_output.h"
#include "host/capture/capture_settings.h"
#include "host/capture/capture_timing.h"
#include "host/capture/capture_video.h"
#include "host/capture/capture_writer.h"

namespace {

const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);

// A writer whose every byte goes to a full disk stops taking packets; the
// sender, which waits while the packets not yet taken are many, must then
// fail with the writer's reason instead of waiting for ever.
TEST(CaptureWriter, AWriterThatFailsEndsTheSendersWaitWithItsReason) {
  const capture_format* format = capture_format_for("v.mkv");
  capture_settings s;
  s.native = true;
  capture_video_config c;
  c.format = format;
  c.geometry = capture_geometry_for(s);
  c.time_base = AVRational{capture_refresh_num, capture_refresh_den};
  c.workers = 2;
  c.global_header = capture_output_wants_global_header(*format);

  capture_video video;
  capture_audio audio;
  capture_output output;
  capture_writer writer;
  std::string error;
  ASSERT_TRUE(capture_video_open(&video, c, &error)) << error;
  ASSERT_TRUE(capture_audio_open(&audio, *format, c.global_header, &error)) << error;
  ASSERT_TRUE(capture_output_open(&output, *format, "/dev/full", capture_video_codec(&video),
                                  audio.codec, nullptr, &error))
      << error;
  ASSERT_TRUE(capture_writer_start(&writer, &video, &audio, &output, c.time_base, &error))
      << error;

  // Two pictures in turn, so every frame is encoded, with its sound.
  std::vector<uint8_t> pixels[2] = {std::vector<uint8_t>(64000), std::vector<uint8_t>(64000)};
  for (size_t i = 0; i < 64000; ++i) {
    pixels[0][i] = static_cast<uint8_t>(i * 7 + i / 320);
    pixels[1][i] = static_cast<uint8_t>(i * 13 + i / 320 * 3);
  }
  const std::vector<uint8_t> palette(768, 40);
  const int frames = 2000;  // far more than the disk's buffer and the queue hold
  int sent = 0;
  while (sent < frames && capture_video_send(&video, pixels[sent % 2].data(), palette.data(), sent)) {
    capture_writer_sound(&writer, nullptr, 700);
    ++sent;
  }
  EXPECT_LT(sent, frames);
  std::string why;
  EXPECT_TRUE(capture_writer_failed(&writer, &why));
  EXPECT_EQ(why, "No space left on device");
  EXPECT_EQ(video.error, why);

  capture_video_cancel(&video, "stopped");
  capture_writer_join(&writer);
  capture_video_close(&video);
  capture_audio_close(&audio);
  capture_output_close(&output);
}

}  // namespace
