/*
 * Points file descriptor 2 itself at /dev/null, so writes that bypass stdio are silenced too, and
 * puts the kept duplicate back on destruction.
 */
#include "host/window/stderr_muted.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

stderr_muted::stderr_muted() {
  std::fflush(stderr);
  // The copy gets descriptor 3 or higher, clear of the standard three.
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0) return;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  if (null >= 0) close(null);
}

stderr_muted::~stderr_muted() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}
