#include "host/dump/dump_encoders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "host/dump/png_write.h"

namespace {

// Frames go round a ring in the order handed over: claimed, then submitted
// (waiting for an encoder), then taken by one, then done, then released.
// Sequence numbers only grow; frame s lives in ring[s % ring.size()].
std::vector<std::unique_ptr<dump_frame>> ring;
std::vector<bool> done;
uint64_t released = 0;
uint64_t submitted = 0;
uint64_t taken = 0;
bool stopping = false;
std::mutex lock;
std::condition_variable changed;
std::vector<std::thread> encoders;

dump_frame& at(uint64_t seq) { return *ring[seq % ring.size()]; }

// A new file only: whatever is at path already (a link planted there, a
// file of someone else's) is neither followed nor reused. What it made is
// removed again when it cannot be written whole.
std::string write_whole(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  std::string why;
  for (size_t at = 0; at < bytes.size() && why.empty();) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      why = n < 0 ? std::strerror(errno) : "nothing written";
    else
      at += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && why.empty()) why = std::strerror(errno);
  if (!why.empty()) unlink(path.c_str());
  return why;
}

// Makes (or waits for) the frame's PNG and writes its temporary file. Out
// of memory on an encoder thread is that frame's error, so the show's
// thread ends the program with the line, and an unchanged frame waiting
// for this PNG is still let go.
void encode_and_write(dump_frame& f) {
  dump_png& png = *f.png;
  if (f.encode) {
    std::vector<uint8_t> bytes;
    std::string error;
    try {
      if (!png_encode_indexed(f.pixels, vga_width, vga_height, f.palette, &bytes, &error) &&
          error.empty())
        error = "the PNG could not be made";
    } catch (const std::bad_alloc&) {
      error = "out of memory";
    }
    std::lock_guard<std::mutex> hold(lock);
    png.bytes = std::move(bytes);
    png.error = std::move(error);
    png.ready = true;
    changed.notify_all();
  } else {
    // Its maker was taken earlier, so it is being made or is made already.
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return png.ready; });
  }
  // Once ready the PNG is only read.
  std::string error;
  try {
    error = png.error.empty() ? write_whole(f.temp, png.bytes) : png.error;
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  }
  f.error = std::move(error);
}

void encoder_loop() {
  std::unique_lock<std::mutex> hold(lock);
  for (;;) {
    changed.wait(hold, [] { return stopping || taken < submitted; });
    if (taken == submitted) return;
    const uint64_t seq = taken++;
    dump_frame& f = at(seq);
    hold.unlock();
    encode_and_write(f);
    hold.lock();
    done[seq % ring.size()] = true;
    changed.notify_all();
  }
}

}  // namespace

void dump_encoders_start(int threads) {
  // Two frames an encoder: one being encoded, one waiting, so none idles
  // while the show draws the next.
  const size_t slots = static_cast<size_t>(2 * threads + 2);
  ring.clear();
  for (size_t i = 0; i < slots; ++i) ring.push_back(std::make_unique<dump_frame>());
  done.assign(slots, false);
  released = submitted = taken = 0;
  stopping = false;
  for (int i = 0; i < threads; ++i) {
    try {
      encoders.emplace_back(encoder_loop);
    } catch (const std::system_error&) {
      break;  // fewer encoders, or the show's thread encodes
    }
  }
}

dump_frame* dump_encoders_claim() {
  std::lock_guard<std::mutex> hold(lock);
  if (submitted - released == ring.size()) return nullptr;
  return &at(submitted);
}

void dump_encoders_submit(dump_frame* f) {
  if (encoders.empty()) {
    encode_and_write(*f);
    std::lock_guard<std::mutex> hold(lock);
    done[submitted % ring.size()] = true;
    ++submitted;
    ++taken;
    return;
  }
  std::lock_guard<std::mutex> hold(lock);
  ++submitted;
  changed.notify_all();
}

dump_frame* dump_encoders_oldest(bool wait) {
  std::unique_lock<std::mutex> hold(lock);
  if (released == submitted) return nullptr;
  const size_t slot = released % ring.size();
  if (wait) changed.wait(hold, [&] { return done[slot]; });
  return done[slot] ? ring[slot].get() : nullptr;
}

void dump_encoders_release() {
  std::lock_guard<std::mutex> hold(lock);
  done[released % ring.size()] = false;
  ++released;
}

void dump_encoders_stop() {
  {
    std::lock_guard<std::mutex> hold(lock);
    stopping = true;
    changed.notify_all();
  }
  for (std::thread& t : encoders) t.join();
  encoders.clear();
}
