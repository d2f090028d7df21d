#include "host/capture/capture_writer.h"

#include <system_error>

namespace {

// Nothing more is written: the video is cancelled with the reason, so the
// show's thread, waiting for room among the packets this thread no longer
// takes, stops waiting and ends the capture.
void fail(capture_writer* w, const std::string& why) {
  {
    std::lock_guard<std::mutex> g(w->lock);
    w->failed = true;
    if (w->error.empty()) w->error = why;
  }
  capture_video_cancel(w->video, why);
}

bool write_sound_packets(capture_writer* w, AVPacket* packet) {
  std::string error;
  while (capture_audio_receive(w->audio, packet)) {
    if (!capture_output_write(w->output, w->output->audio, packet, w->audio->codec->time_base,
                              &error)) {
      fail(w, error);
      return false;
    }
  }
  return true;
}

// Encodes the sound handed over so far and writes what it made.
bool take_sound(capture_writer* w, AVPacket* packet, std::vector<int16_t>* spare) {
  spare->clear();
  {
    std::lock_guard<std::mutex> g(w->lock);
    spare->swap(w->sound);
  }
  const int frames = static_cast<int>(spare->size() / 2);
  if (frames > 0 && !capture_audio_add(w->audio, spare->data(), frames)) {
    fail(w, w->audio->error);
    return false;
  }
  return write_sound_packets(w, packet);
}

void run(capture_writer* w) {
  AVPacket* packet = av_packet_alloc();
  AVPacket* sound_packet = av_packet_alloc();
  std::vector<int16_t> spare;
  std::string error;
  while (packet && sound_packet) {
    const int r = capture_video_receive(w->video, packet, true);
    if (!take_sound(w, sound_packet, &spare)) break;
    if (r == 1) {
      // The cues of the frames up to this packet's go first, so the
      // subtitle stream keeps up with the video for the interleaving.
      if (w->timecode && !capture_timecode_write(w->timecode, w->output, packet->dts + 1, &error)) {
        fail(w, error);
        break;
      }
      if (!capture_output_write(w->output, w->output->video, packet, w->video_time_base, &error)) {
        fail(w, error);
        break;
      }
    } else if (r == AVERROR_EOF) {
      // All the sound and cues were handed over before the video ended.
      if (w->timecode && !capture_timecode_write(w->timecode, w->output, -1, &error)) {
        fail(w, error);
      } else if (!capture_audio_end(w->audio)) {
        fail(w, w->audio->error);
      } else if (write_sound_packets(w, sound_packet) &&
                 !capture_output_finish(w->output, &error)) {
        fail(w, error);
      }
      break;
    } else {
      fail(w, w->video->error);
      break;
    }
  }
  if (!packet || !sound_packet) fail(w, "out of memory");
  av_packet_free(&packet);
  av_packet_free(&sound_packet);
}

}  // namespace

bool capture_writer_start(capture_writer* w, capture_video* v, capture_audio* a, capture_output* o,
                          AVRational video_time_base, std::string* why) {
  w->video = v;
  w->audio = a;
  w->output = o;
  w->video_time_base = video_time_base;
  w->sound.clear();
  w->failed = false;
  w->error.clear();
  try {
    w->thread = std::thread(run, w);
  } catch (const std::system_error& e) {
    *why = std::string("cannot start the writing thread (") + e.code().message() + ")";
    return false;
  }
  return true;
}

void capture_writer_sound(capture_writer* w, const int16_t* samples, int frames) {
  std::lock_guard<std::mutex> g(w->lock);
  const size_t values = static_cast<size_t>(frames) * 2;
  if (samples)
    w->sound.insert(w->sound.end(), samples, samples + values);
  else
    w->sound.resize(w->sound.size() + values, 0);
}

bool capture_writer_failed(capture_writer* w, std::string* why) {
  std::lock_guard<std::mutex> g(w->lock);
  if (w->failed) *why = w->error;
  return w->failed;
}

bool capture_writer_finish(capture_writer* w, std::string* why) {
  capture_writer_join(w);
  return !capture_writer_failed(w, why);
}

void capture_writer_join(capture_writer* w) {
  if (w->thread.joinable()) w->thread.join();
}
