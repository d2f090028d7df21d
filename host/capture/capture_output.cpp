/*
 * Muxes encoded packets into one container file. Opening copies stream parameters from the codec
 * contexts, so the encoders must be open first; then come the tags, the file and its header. Each
 * write rescales a packet to its stream's time base and leaves the ordering to libavformat.
 * Finishing needs video_end set, because the chapters are cut to it before the trailer. A failed
 * open or finish cleans up after itself, while a failed write leaves the output open for the
 * caller to close.
 */
#include "host/capture/capture_output.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include "framework/study.h"
#include "host/capture/capture_chapters.h"

namespace {

std::string av_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

AVStream* add_stream(AVFormatContext* fmt, const AVCodecContext* codec) {
  // The stream belongs to fmt from here on, so returning null after a failed copy leaks nothing:
  // freeing the context frees it.
  AVStream* s = avformat_new_stream(fmt, nullptr);
  if (!s || avcodec_parameters_from_context(s->codecpar, codec) < 0) return nullptr;
  // Only a request: avformat_write_header may choose another time base, so packets must be
  // rescaled to the stream's value as it stands after the header.
  s->time_base = codec->time_base;
  s->avg_frame_rate = codec->framerate;
  s->sample_aspect_ratio = codec->sample_aspect_ratio;
  return s;
}

}  // namespace

bool capture_output_wants_global_header(const capture_format& f) {
  const AVOutputFormat* muxer = av_guess_format(f.muxer, nullptr, nullptr);
  return muxer && (muxer->flags & AVFMT_GLOBALHEADER);
}

bool capture_output_open(capture_output* o, const capture_format& f, const std::string& path,
                         const AVCodecContext* video, const AVCodecContext* audio,
                         const AVCodecContext* subtitle, std::string* error) {
  int r = avformat_alloc_output_context2(&o->format, nullptr, f.muxer, path.c_str());
  if (r < 0) {
    *error = std::string("no ") + f.muxer + " muxer: " + av_error_text(r);
    return false;
  }
  o->format->flags |= AVFMT_FLAG_BITEXACT;
  // The packets go into the file in time order only: without this, a
  // stream that runs ahead of the other by the muxer's default delta is
  // written early, and where that happens depends on how fast the encoder
  // threads were, so two captures would differ in layout.
  o->format->max_interleave_delta = 0;
  o->video = add_stream(o->format, video);
  o->audio = add_stream(o->format, audio);
  o->subtitle = subtitle ? add_stream(o->format, subtitle) : nullptr;
  // The capture starts where the first scan-out it is given does.
  const bool fps = video->time_base.num == 1;
  // A time base with numerator 1 is taken as a fixed rate, so 1/60 passes 60; any other numerator
  // passes 0, the display's rate.
  if (!o->video || !o->audio || (subtitle && !o->subtitle) ||
      !capture_chapters_add(o->format, study_tick_before_shown(), fps ? video->time_base.den : 0,
                            video->time_base)) {
    *error = "out of memory";
    capture_output_close(o);
    return false;
  }
  r = avio_open(&o->format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (r < 0) {
    *error = av_error_text(r);
    capture_output_close(o);
    return false;
  }
  AVDictionary* options = nullptr;
  av_dict_parse_string(&options, f.muxer_options, "=", ":", 0);
  r = avformat_write_header(o->format, &options);
  // The header call takes the options it knows out of the dictionary. An entry still there was not
  // understood, and it fails the open rather than being silently ignored.
  const AVDictionaryEntry* unused = av_dict_get(options, "", nullptr, AV_DICT_IGNORE_SUFFIX);
  if (r >= 0 && unused) {
    *error = std::string("the ") + f.muxer + " muxer has no option " + unused->key;
    r = AVERROR(EINVAL);
  } else if (r < 0) {
    *error = av_error_text(r);
  }
  av_dict_free(&options);
  if (r < 0) {
    capture_output_close(o);
    return false;
  }
  return true;
}

bool capture_output_write(capture_output* o, AVStream* stream, AVPacket* packet, AVRational from,
                          std::string* error) {
  packet->stream_index = stream->index;
  av_packet_rescale_ts(packet, from, stream->time_base);
  // This takes over the packet's reference even when it fails, so the caller must not count on its
  // contents afterwards.
  const int r = av_interleaved_write_frame(o->format, packet);
  if (r < 0) {
    *error = av_error_text(r);
    return false;
  }
  return true;
}

bool capture_output_finish(capture_output* o, std::string* error) {
  if (!capture_chapters_end_at(o->format, o->video_end)) {
    *error = "out of memory";
    capture_output_close(o);
    return false;
  }
  int r = av_write_trailer(o->format);
  const int closed = avio_closep(&o->format->pb);
  // Buffered bytes may reach the disk only on closing, so a failed close fails the capture too; an
  // earlier trailer error takes precedence.
  if (r >= 0) r = closed;
  capture_output_close(o);
  if (r < 0) {
    *error = av_error_text(r);
    return false;
  }
  return true;
}

void capture_output_close(capture_output* o) {
  // Freeing the context does not close pb, so that comes first. avio_closep nulls the pointer,
  // which keeps the call from capture_output_finish from closing it twice.
  if (o->format && o->format->pb) avio_closep(&o->format->pb);
  avformat_free_context(o->format);
  o->format = nullptr;
  o->video = o->audio = o->subtitle = nullptr;
}
