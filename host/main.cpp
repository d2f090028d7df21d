// The program's entry: picks the host (a window, or headless on the virtual
// clock), then runs the show.

#include <cstdio>
#include <string>

#include "framework/demo.h"
#include "show/show.h"
#include "framework/pcclock.h"
#include "host/frame_dump.h"
#include "host/options.h"
#include "host/window.h"

int main(int argc, char** argv) {
  host_options o = parse_options(argc, argv);
  if (!o.error.empty()) {
    std::fprintf(stderr, "kelvar: %s (see kelvar --help)\n", o.error.c_str());
    return 0;
  }
  if (o.help) {
    std::fputs(host_usage, stdout);
    return 1;
  }

  bool headless = o.headless;
  if (!headless) {
    std::string why;
    if (!window_open(&why)) {
      std::fprintf(stderr, "kelvar: no display could be opened (%s); playing headless\n",
                   why.c_str());
      headless = true;
    }
  }
  pc_clock_start(headless);
  run_unpaced = o.unpaced;
  if (!o.dump_dir.empty()) {
    if (!frame_dump_start(o.dump_dir)) return 0;
    pc_set_display_hooks(frame_dump_scanout, nullptr);
  } else if (!headless) {
    pc_set_display_hooks(window_scanout, window_events);
  }

  int status = demo_main(static_cast<int>(o.show_args.size()) - 1, o.show_args.data());
  std::fflush(stdout);
  if (!frame_dump_finish()) status = 0;
  if (!headless) window_close();
  return status;
}
