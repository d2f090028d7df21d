// The program's entry: picks the host (a window, or headless on the virtual
// clock, with a frame dump or a capture), then runs the show.

#include <cstdio>
#include <new>
#include <string>

#include "framework/audio_out.h"
#include "framework/demo.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/quit.h"
#include "host/capture_module.h"
#include "host/frame_dump.h"
#include "host/options.h"
#include "host/window.h"
#include "show/show.h"

namespace {

// Headless without a dump: the scan-out only looks for a stop signal.
void headless_scanout(uint64_t) { quit_if_stopped(); }

int run(int argc, char** argv) {
  host_options o = parse_options(argc, argv);
  if (!o.error.empty()) {
    std::fprintf(stderr, "kelvar: %s (see kelvar --help)\n", o.error.c_str());
    return 0;
  }
  if (o.help) {
    std::fputs(host_usage, stdout);
    return 1;
  }
  if (o.version) {
    std::puts("kelvar " KELVAR_VERSION);
    return 1;
  }

  quit_on_signals();
  bool headless = o.headless;
  if (!headless) {
    std::string why;
    if (!window_open(o.renderer, o.window, o.screenshot_dir, &why)) {
      std::fprintf(stderr,
                   "kelvar: no display could be opened (%s); playing headless "
                   "(--capture FILE.mp4 makes a video of the show instead)\n",
                   why.c_str());
      headless = true;
    }
  }
  if (!headless) quit_register(window_close);
  quit_register(audio_out_close);
  pc_clock_start(headless, show_part_tick(o.first_part));
  run_unpaced = o.unpaced;
  show_first_part = o.first_part;
  show_loop = o.loop;
  if (o.key_at) key_press_at_tick(' ', o.key_at);
  if (!o.capture.path.empty()) {
    if (!capture_module_start(o.capture)) return 0;
  } else if (!o.dump_dir.empty()) {
    if (!frame_dump_start(o.dump_dir)) return 0;
    pc_set_display_hooks(frame_dump_scanout, nullptr);
  } else if (!headless) {
    pc_set_display_hooks(window_scanout, window_events);
  } else {
    pc_set_display_hooks(headless_scanout, nullptr);
  }

  int status = demo_main(static_cast<int>(o.show_args.size()) - 1, o.show_args.data());
  std::fflush(stdout);
  if (!frame_dump_finish()) status = 0;
  if (!capture_module_finish(status == 1)) status = 0;
  // The window closes in the quit steps, after the sound kit and the audio
  // device.
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A line at a time, also into a pipe or a file: a log shows the banner
  // as the show starts, not when it ends.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Whatever runs out of memory, at start-up or mid-show, ends the program
  // as a failure with one line rather than an uncaught exception.
  int status = 0;
  try {
    status = run(argc, argv);
  } catch (const std::bad_alloc&) {
    quit(0, "kelvar: out of memory");
  }
  quit(status, "");
}
