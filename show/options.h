#pragma once
// The command line of the program: the host's own options, and everything
// else passed on to the show unchanged ("/SC" among it).

#include <cstdint>
#include <string>
#include <vector>

#include "host/capture/capture_settings.h"
#include "host/present_cadence.h"
#include "host/window/renderer_choice.h"
#include "host/window/window_shape.h"
#include "show/show_part.h"

struct host_options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool unpaced = false;  // the torus part as fast as the machine draws
  bool loop = false;     // the show again and again
  bool study = false;    // the viewer's keys: pause, step, seek
  show_part first_part = show_part::pictures;
  renderer_choice renderer = renderer_choice::automatic;
  present_mode present = present_mode::automatic;  // how the window meets the display's rate
  bool gentle = false;  // the white frame softened in the window and a capture
  window_shape window;
  std::string screenshot_dir;  // where F12 saves; empty: the working directory
  uint64_t key_at = 0;         // headless: the refresh a key press arrives at; 0: none
  // A capture's or a dump's stretch of the show, as refreshes of the whole
  // show (show/range_point.h); 0: from its start, to its end.
  uint64_t from = 0, to = 0;
  std::string dump_dir;          // empty: no frame dump
  capture_settings capture;      // empty path: no capture
  std::vector<char*> show_args;  // argv for the show, program name first
  std::string error;             // set when the command line cannot be used
};

// Reads the command line. Options are the host's; every other argument is
// the show's, passed on unchanged. A command line that cannot be used sets
// error (one line, no "kelvar: ") and leaves the rest unfinished.
host_options parse_options(int argc, char** argv);
// The text of --help: a short block for each option, its spellings from
// column 2 and its help from column 22, from the same table the parser reads.
std::string options_help();
