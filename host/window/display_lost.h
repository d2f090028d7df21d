#pragma once
// The X server going away mid-show (killed, the session ended), or refusing
// a request on the window's connection (another client destroyed the
// window): Xlib's own handlers would end the program at once with status 1,
// which reads as a complete show. Ours end it through the program's exit
// path instead, with one line.

// Installs the handlers; call once SDL's video is up, before the window.
void display_lost_watch();
// True once the connection is gone or has failed: nothing may talk to the
// display then.
bool display_lost();
