#pragma once
// While the encoders run, standard error goes through a pipe that a thread
// of ours drains: x264 writes its own lines there with fprintf (a failed
// malloc, say), past libavcodec's log, and the person is to see only the
// program's own. Every other line is passed on, in order, to the real
// standard error.

#include <atomic>
#include <thread>

class capture_stderr {
 public:
  capture_stderr() = default;
  capture_stderr(const capture_stderr&) = delete;
  capture_stderr& operator=(const capture_stderr&) = delete;
  ~capture_stderr() { stop(); }

  // Puts the pipe in place; where it cannot (standard error closed, no
  // thread to drain it), standard error stays as it is.
  void start();
  // The real standard error back, once everything written before has gone
  // through. The encoders must be closed first: nothing of theirs can come
  // after.
  void stop();
  // x264 said a malloc of its own failed.
  bool library_out_of_memory() const { return out_of_memory_; }

 private:
  void drain(int from);

  int real_ = -1;  // the real standard error, while the pipe is in place
  std::thread drainer_;
  std::atomic<bool> out_of_memory_{false};
};
