#include "host/window/display_lost.h"

#include <X11/Xlib.h>

#include <string>

#include "framework/quit.h"

namespace {

bool lost = false;

// Xlib requires that this never returns: it ends the program, with the
// window's shutdown steps skipping every call to the dead connection.
int on_io_error(Display*) {
  lost = true;
  quit(0, "kelvar: the display was lost (the X server connection closed); the show stopped");
}

// A request the server refused, outside the few places where SDL expects
// one (it puts its own handler in for those). Only a window that is gone
// gets here in practice; whatever it is, the window can no longer be
// trusted, so the show stops rather than talk to it again.
int on_protocol_error(Display* d, XErrorEvent* e) {
  lost = true;
  char text[256] = "";
  XGetErrorText(d, e->error_code, text, sizeof text);
  quit(0, std::string("kelvar: the window was lost (the X server refused a request: ") + text +
              "); the show stopped");
}

}  // namespace

void display_lost_watch() {
  // SDL loads the same libX11 the program links, so the handlers are the
  // ones its connection uses. SDL puts in its own protocol error handler
  // when its video starts; this one replaces it.
  XSetIOErrorHandler(on_io_error);
  XSetErrorHandler(on_protocol_error);
}

bool display_lost() { return lost; }
