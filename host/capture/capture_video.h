#pragma once
// A capture's video encoding, off the show's thread. Formats that code every
// frame on their own get several encoders, each on its worker thread, frames
// handed out in turn and their packets put back in order, and a scan-out
// equal to one coded lately (the one before, or one of a picture sequence
// that comes round again) costs no encoding: its packet is that one's
// again, as an encoder would have made it. Other formats get one worker with
// one encoder (which runs threads of its own).

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/capture/capture_format.h"
#include "host/capture/capture_picture.h"

struct capture_video_config {
  const capture_format* format = nullptr;
  capture_geometry geometry;
  AVRational time_base{1, 1};  // of the frames' timestamps
  int workers = 1;             // threads for a format that codes frames alone
  // What their encoders may hold together: beyond it fewer run, and the
  // workers left over become slice threads of those that do. One FFV1
  // encoder at 1600x1200 holds 302 MB; the budget keeps it the only one.
  int64_t memory_budget = int64_t{320} << 20;
  bool global_header = false;  // the container wants the codec's headers once, up front
  // What the recent frames kept for repeats may hold, each counted as its
  // scan-out and a packet the size of its raw frame (FFV1 codes the show's
  // pictures in a fraction of that): 149 frames at 320x200, where the
  // tunnel's pictures come round after 135 others; 8 at 1600x1200.
  int64_t repeat_budget = int64_t{64} << 20;
};

// A scan-out to encode: indices then palette, and the frame's timestamp.
struct capture_video_job {
  uint64_t place = 0;
  int64_t pts = 0;
  std::vector<uint8_t> scan;
};

struct capture_video_worker {
  AVCodecContext* codec = nullptr;
  capture_picture picture;
  AVFrame* frame = nullptr;
  std::thread thread;
};

// A packet waiting to be taken in order; null packet: that of an earlier
// coded frame again.
struct capture_video_slot {
  AVPacket* packet = nullptr;
  int64_t pts = 0;
  uint64_t source = 0;  // for a repeat: the frame it repeats, numbered among the coded ones
};

// A scan-out coded lately, kept to know a repeat of it.
struct capture_video_recent {
  uint64_t hash = 0;
  uint64_t coded = 0;  // its number among the coded frames
  std::vector<uint8_t> scan;
};

struct capture_video {
  capture_video_config config;
  bool intra = false;
  std::vector<capture_video_worker> workers;

  std::mutex lock;
  std::condition_variable wake_workers, wake_sender, wake_taker;
  std::deque<capture_video_job> jobs;
  std::map<uint64_t, capture_video_slot> done;  // by place
  // The next place in stream order: given by the sender to each frame when
  // frames are coded alone, by the one worker to each packet otherwise.
  uint64_t next_place = 0;
  uint64_t next_taken = 0;  // the next place to hand out
  int running = 0;          // workers not yet finished
  bool ending = false;
  std::string error;  // the first failure, from any thread

  // The recent coded frames, a ring by their number among the coded ones:
  // their scan-outs on the sending side, their packets on the taking side.
  // The taker has taken exactly the coded frames sent before a repeat when
  // it takes the repeat, so the packet it names is still in the ring.
  std::vector<capture_video_recent> recent;
  uint64_t coded_sent = 0;
  std::vector<AVPacket*> kept;
  uint64_t coded_taken = 0;
};

// Opens the encoders and starts the workers.
bool capture_video_open(capture_video* v, const capture_video_config& c, std::string* error);
// The first encoder, for the stream's parameters.
const AVCodecContext* capture_video_codec(const capture_video* v);
// Queues a frame; waits while the frames queued and the packets not yet
// taken are many (the workers or the taker behind). False once anything has
// failed or the video was cancelled.
bool capture_video_send(capture_video* v, const uint8_t* pixels, const uint8_t* palette,
                        int64_t pts);
// Queues a frame made already: 320x200 x r, g, b (a blend of scan-outs).
bool capture_video_send_rgb(capture_video* v, const uint8_t* rgb, int64_t pts);
// The next packet in stream order, in the codec's time base: 1 when there is
// one, 0 when none is ready yet (without wait), AVERROR_EOF after the last
// one, another negative value after a failure (v->error says what).
int capture_video_receive(capture_video* v, AVPacket* packet, bool wait);
// No more frames: the encoders are flushed and the workers finish.
void capture_video_end(capture_video* v);
// Stops everything at once, as a failure would, with why as its reason
// unless a failure came first: waiting calls return false or an error, and
// the workers end.
void capture_video_cancel(capture_video* v, const std::string& why);
// Stops the workers (if still running) and frees everything; nothing else
// may be waiting on v.
void capture_video_close(capture_video* v);
