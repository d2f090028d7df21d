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

// The first mapped top-level window, or None.
Window mapped_window(Display* d) {
  Window root, parent, *children = nullptr, found = None;
  unsigned n = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && found == None; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
        found = children[i];
    }
    if (children) XFree(children);
  }
  return found;
}

// Runs act on the first mapped window, on a connection of its own.
bool on_window(const xvfb& x, const std::function<void(Display*, Window)>& act) {
  if (!xvfb_wait_for_window(x)) return false;
  Display* d = XOpenDisplay(x.display.c_str());
  if (!d) return false;
  const Window w = mapped_window(d);
  if (w != None) act(d, w);
  XSync(d, False);
  XCloseDisplay(d);
  return w != None;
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
  return wait_on_display(x, [](Display* d) { return mapped_window(d) != None; });
}

pixel_rect xvfb_window_place(const xvfb& x) {
  pixel_rect place;
  on_window(x, [&](Display* d, Window w) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a)) place = {a.x, a.y, a.width, a.height};
  });
  return place;
}

bool xvfb_send_key(const xvfb& x, unsigned long keysym) {
  return on_window(x, [&](Display* d, Window w) {
    XKeyEvent e = {};
    e.display = d;
    e.window = w;
    e.root = DefaultRootWindow(d);
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(d, keysym);
    for (const int type : {KeyPress, KeyRelease}) {
      e.type = type;
      XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                 reinterpret_cast<XEvent*>(&e));
    }
  });
}

bool xvfb_destroy_window(const xvfb& x) {
  return on_window(x, [](Display* d, Window w) { XDestroyWindow(d, w); });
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
