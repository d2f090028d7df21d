#include "host/window/display_lost.h"

#include <X11/Xlib.h>

#include "framework/quit.h"

namespace {

bool lost = false;

// Xlib requires that this never returns: it ends the program, with the
// window's shutdown steps skipping every call to the dead connection.
int on_io_error(Display*) {
  lost = true;
  quit(status_failed,
       "kelvar: the display was lost (the X server connection closed); the show stopped");
}

}  // namespace

void display_lost_watch() {
  // SDL loads the same libX11 the program links, so the handler is the one
  // its connection uses.
  XSetIOErrorHandler(on_io_error);
}

bool display_lost() { return lost; }
