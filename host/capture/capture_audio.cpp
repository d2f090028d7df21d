/*
 * Turns interleaved 16-bit stereo into encoded audio packets. Added samples are converted to the
 * encoder's format and queued in a FIFO; while it holds a full frame, one is encoded and its
 * finished packets join the ready queue, from which the caller takes them in order. Opening comes
 * first, then the adds, then one end call that flushes the remainder, and closing last. When an
 * add or the end fails, the reason is in the error field.
 */
#include "host/capture/capture_audio.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include <cstring>

#include "framework/soundkit_mix.h"

namespace {

// Frames for encoders that take any number.
constexpr int any_frame_size = 4096;

std::string av_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

bool failed(capture_audio* a, int code) {
  a->error =
      std::string("the ") + a->codec->codec->name + " encoder failed: " + av_error_text(code);
  return false;
}

// Empties the encoder after each send, since one frame may yield no packet or several. EAGAIN
// means it wants more input, EOF that the flush is complete; both count as success. The ready
// queue owns the packets put in it.
bool drain(capture_audio* a) {
  for (;;) {
    AVPacket* p = av_packet_alloc();
    if (!p) return failed(a, AVERROR(ENOMEM));
    const int r = avcodec_receive_packet(a->codec, p);
    if (r == 0) {
      a->ready.push_back(p);
      continue;
    }
    av_packet_free(&p);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    return failed(a, r);
  }
}

// Sends `frames` sound frames from the queue (padded with silence when it
// holds fewer).
bool encode(capture_audio* a, int frames) {
  AVFrame* f = av_frame_alloc();
  if (!f) return failed(a, AVERROR(ENOMEM));
  f->format = a->codec->sample_fmt;
  f->sample_rate = a->codec->sample_rate;
  f->nb_samples = frames;
  int r = av_channel_layout_copy(&f->ch_layout, &a->codec->ch_layout);
  if (r >= 0) r = av_frame_get_buffer(f, 0);
  // Silence goes in first because the read below fills only as many frames as the queue holds,
  // leaving the rest of a padded frame quiet.
  if (r >= 0)
    r = av_samples_set_silence(f->data, 0, frames, soundkit_mix::channels, a->codec->sample_fmt);
  if (r >= 0) r = av_audio_fifo_read(a->fifo, reinterpret_cast<void**>(f->data), frames);
  if (r >= 0) {
    f->pts = a->next_pts;
    a->next_pts += frames;
    r = avcodec_send_frame(a->codec, f);
  }
  av_frame_free(&f);
  return r < 0 ? failed(a, r) : drain(a);
}

}  // namespace

bool capture_audio_open(capture_audio* a, const capture_format& f, bool global_header,
                        std::string* error) {
  const AVCodec* codec = avcodec_find_encoder_by_name(f.audio_codec);
  if (!codec) {
    *error = std::string("this FFmpeg has no ") + f.audio_codec + " encoder";
    return false;
  }
  a->codec = avcodec_alloc_context3(codec);
  if (!a->codec) {
    *error = "out of memory";
    return false;
  }
  a->codec->sample_fmt = av_get_sample_fmt(f.sample_format);
  a->codec->sample_rate = soundkit_mix::sample_rate;
  const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&a->codec->ch_layout, &stereo);
  a->codec->bit_rate = f.audio_bit_rate;
  a->codec->time_base = AVRational{1, soundkit_mix::sample_rate};
  a->codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (global_header) a->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int r = avcodec_open2(a->codec, codec, nullptr);
  if (r < 0) {
    *error = std::string("cannot open the ") + f.audio_codec + " encoder: " + av_error_text(r);
    capture_audio_close(a);
    return false;
  }
  const bool any =
      (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || a->codec->frame_size <= 0;
  a->frame_size = any ? any_frame_size : a->codec->frame_size;
  a->fifo = av_audio_fifo_alloc(a->codec->sample_fmt, soundkit_mix::channels, a->frame_size);
  if (!a->fifo) {
    *error = "out of memory";
    capture_audio_close(a);
    return false;
  }
  return true;
}

bool capture_audio_add(capture_audio* a, const int16_t* samples, int frames) {
  const size_t values = static_cast<size_t>(frames) * soundkit_mix::channels;
  const AVSampleFormat format = a->codec->sample_fmt;
  // Zero bytes are silence in both signed 16-bit and float, so null samples need no conversion.
  a->converted.assign(values * static_cast<size_t>(av_get_bytes_per_sample(format)), 0);
  void* planes[2] = {a->converted.data(), nullptr};
  if (samples) {
    if (format == AV_SAMPLE_FMT_S16) {
      std::memcpy(a->converted.data(), samples, values * sizeof(int16_t));
    } else {
      // The float formats: one plane per channel for fltp, interleaved for flt.
      float* out = reinterpret_cast<float*>(a->converted.data());
      const bool planar = format == AV_SAMPLE_FMT_FLTP;
      for (size_t i = 0; i < values; ++i) {
        // With 4 frames, i = 5 is the right sample of frame 2 and lands at 1 * 4 + 2 = 6 when
        // planar; left samples fill 0 to 3.
        const size_t at = planar ? (i % 2) * static_cast<size_t>(frames) + i / 2 : i;
        out[at] = static_cast<float>(samples[i]) / 32768.0f;
      }
    }
  }
  if (av_sample_fmt_is_planar(format)) planes[1] = a->converted.data() + a->converted.size() / 2;
  const int r = av_audio_fifo_write(a->fifo, planes, frames);
  if (r < 0) return failed(a, r);
  // With a frame size of 1024, 1000 frames queued plus 1100 new make 2100: two full frames are
  // encoded and 52 frames wait.
  while (av_audio_fifo_size(a->fifo) >= a->frame_size)
    if (!encode(a, a->frame_size)) return false;
  return true;
}

bool capture_audio_end(capture_audio* a) {
  const int left = av_audio_fifo_size(a->fifo);
  if (left > 0) {
    const bool small_last = a->codec->codec->capabilities &
                            (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    // With 52 left and a frame size of 1024, an encoder without either capability gets a full
    // frame whose last 972 are silent.
    if (!encode(a, small_last ? left : a->frame_size)) return false;
  }
  // A null frame starts the flush, so the drain then collects delayed packets until EOF; no more
  // sound can be sent afterwards.
  const int r = avcodec_send_frame(a->codec, nullptr);
  return r < 0 ? failed(a, r) : drain(a);
}

bool capture_audio_receive(capture_audio* a, AVPacket* packet) {
  if (a->ready.empty()) return false;
  AVPacket* p = a->ready.front();
  a->ready.pop_front();
  av_packet_move_ref(packet, p);
  av_packet_free(&p);
  return true;
}

void capture_audio_close(capture_audio* a) {
  for (AVPacket*& p : a->ready) av_packet_free(&p);
  a->ready.clear();
  if (a->fifo) av_audio_fifo_free(a->fifo);
  a->fifo = nullptr;
  // This also nulls the pointer, so closing again after a failed open has already closed does no
  // harm.
  avcodec_free_context(&a->codec);
}
