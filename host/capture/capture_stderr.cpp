#include "host/capture/capture_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

// x264's lines start with its name and their level: "x264 [error]: ".
bool from_x264(const std::string& line) { return line.rfind("x264 [", 0) == 0; }

void write_all(int fd, const std::string& s) {
  for (size_t done = 0; done < s.size();) {
    const ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void capture_stderr::start() {
  if (real_ >= 0 || fcntl(STDERR_FILENO, F_GETFD) < 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  real_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  try {
    if (real_ < 0) throw std::system_error(errno, std::generic_category());
    drainer_ = std::thread([this, from = ends[0]] { drain(from); });
  } catch (const std::system_error&) {
    if (real_ >= 0) close(real_);
    real_ = -1;
    close(ends[0]);
    close(ends[1]);
    return;
  }
  std::fflush(stderr);
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
}

void capture_stderr::stop() {
  if (real_ < 0) return;
  std::fflush(stderr);
  // The pipe's last writing end closes: the drainer reads to its end.
  dup2(real_, STDERR_FILENO);
  drainer_.join();
  close(real_);
  real_ = -1;
}

// A line (up to a newline or a carriage return, which the progress bar
// ends its own with) goes on as soon as it is whole, unless x264 wrote it.
void capture_stderr::drain(int from) {
  std::string line;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      line += buffer[i];
      if (buffer[i] != '\n' && buffer[i] != '\r') continue;
      if (!from_x264(line))
        write_all(real_, line);
      else if (line.find("malloc of size") != std::string::npos)
        out_of_memory_ = true;
      line.clear();
    }
  }
  if (!from_x264(line)) write_all(real_, line);
  close(from);
}
