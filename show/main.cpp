// The program's entry: picks the host (a window, or headless on the virtual
// clock, with a frame dump or a capture), then runs the show.

#include <cstdio>
#include <new>
#include <string>

#include "framework/demo.h"
#include "framework/host.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/quit.h"
#include "framework/study.h"
#include "host/capture/capture_module.h"
#include "host/dump/frame_dump.h"
#include "host/headless/headless.h"
#include "host/process_start.h"
#include "host/window/sdl_module.h"
#include "show/options.h"
#include "show/show.h"

namespace {

int run(int argc, char** argv) {
  host_options o = parse_options(argc, argv);
  if (!o.error.empty()) {
    std::fprintf(stderr, "kelvar: %s (see kelvar --help)\n", o.error.c_str());
    return status_failed;
  }
  if (o.help) {
    std::fputs(options_help().c_str(), stdout);
    return status_completed;
  }
  if (o.version) {
    std::puts("kelvar " KELVAR_VERSION);
    return 1;
  }

  quit_on_signals();
  pc_host host;
  bool headless = o.headless;
  if (!headless) {
    std::string why;
    const window_settings settings = {.renderer = o.renderer,
                                      .shape = o.window,
                                      .screenshot_dir = o.screenshot_dir,
                                      .present = o.present,
                                      .gentle = o.gentle,
                                      .study = o.study};
    if (!window_host_open(settings, &host, &why)) {
      std::fprintf(stderr,
                   "kelvar: no display could be opened (%s); playing headless "
                   "(--capture FILE.mp4 makes a video of the show instead)\n",
                   why.c_str());
      headless = true;
    }
  }
  pc_clock_start(headless, show_part_tick(o.first_part));
  run_unpaced = o.unpaced;
  show_first_part = o.first_part;
  show_loop = o.loop;
  if (o.study) study_enable();
  if (o.key_at) key_press_at_tick(' ', o.key_at);
  if (o.from || o.to) study_play_range(o.from, o.to);
  if (!o.capture.path.empty()) {
    if (!capture_module_start(o.capture, &host)) return status_failed;
  } else if (!o.dump_dir.empty()) {
    if (!frame_dump_start(o.dump_dir, o.loop ? frame_dump_loop_digits : frame_dump_digits, &host))
      return status_failed;
  } else if (headless) {
    host = headless_host();
  }
  // A window and its audio device close in the quit steps, after the
  // sound kit's.
  host_plug(host);

  int status = demo_main(static_cast<int>(o.show_args.size()) - 1, o.show_args.data());
  std::fflush(stdout);
  if (host.finish && !host.finish(status == status_completed)) status = status_failed;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A line at a time, also into a pipe or a file: a log shows the banner
  // as the show starts, not when it ends.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Whatever runs out of memory, at start-up or mid-show, ends the program
  // as a failure with one line rather than an uncaught exception.
  process_start();
  int status = status_failed;
  try {
    status = run(argc, argv);
  } catch (const std::bad_alloc&) {
    quit(status_failed, "kelvar: out of memory");
  }
  quit(status, "");
}
