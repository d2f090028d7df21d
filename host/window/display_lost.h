#pragma once
// The X server going away mid-show (killed, the session ended): Xlib's own
// handler would end the program at once with status 1, which reads as a
// complete show. Ours ends it through the program's exit path instead.

// Installs the handler; call once the window is open.
void display_lost_watch();
// True once the connection is gone: nothing may talk to the display then.
bool display_lost();
