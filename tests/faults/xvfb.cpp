#include "tests/faults/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

// Polls test (every 20 ms, for at most 20 s) on a connection of its own.
bool wait_on_display(const xvfb& x, const std::function<bool(Display*)>& test) {
  Display* d = XOpenDisplay(x.display.c_str());
  if (!d) return false;
  bool seen = false;
  for (int i = 0; i < 1000 && !seen; ++i) {
    seen = test(d);
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(d);
  return seen;
}

}  // namespace

bool xvfb_installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

xvfb xvfb_start(int depth) {
  xvfb x;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return x;
  const std::string screen = "800x600x" + std::to_string(depth);
  const std::string fd = std::to_string(pipe_fds[1]);
  x.pid = fork();
  if (x.pid == 0) {
    close(pipe_fds[0]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-br",
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(98);
  }
  close(pipe_fds[1]);
  // -displayfd: the server picks a free number and writes it once it is ready.
  std::string number;
  char c;
  while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_fds[0]);
  if (!number.empty()) x.display = ":" + number;
  return x;
}

void xvfb_stop(xvfb* x) {
  if (x->pid <= 0) return;
  kill(x->pid, SIGTERM);
  waitpid(x->pid, nullptr, 0);
  x->pid = -1;
}

bool xvfb_wait_for_window(const xvfb& x) {
  return wait_on_display(x, [](Display* d) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    bool mapped = false;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
      for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) mapped = true;
      }
      if (children) XFree(children);
    }
    return mapped;
  });
}

bool xvfb_wait_for_picture(const xvfb& x) {
  return wait_on_display(x, [](Display* d) {
    const int w = DisplayWidth(d, 0), h = DisplayHeight(d, 0);
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < h && !lit; y += 2)
      for (int xx = 0; xx < w && !lit; xx += 2) lit = XGetPixel(image, xx, y) != 0;
    XDestroyImage(image);
    return lit;
  });
}
