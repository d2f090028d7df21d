#pragma once
// Standard error sent to /dev/null for as long as the object lives: the
// window system's libraries print their own lines while SDL probes them
// (libwayland's "XDG_RUNTIME_DIR is invalid"), and a person should see only
// the program's one line saying what failed.

class stderr_muted {
 public:
  stderr_muted();
  ~stderr_muted();
  stderr_muted(const stderr_muted&) = delete;
  stderr_muted& operator=(const stderr_muted&) = delete;

 private:
  int saved_ = -1;  // the real standard error, -1 when it could not be kept
};
