// The native side of the browser test: the whole show headless on the
// virtual clock, writing the trace the browser build writes
// (host/web/show_trace.h) to the file named first, so the two can be
// compared. Run from the folder with the show's data files.

#include <cstdio>
#include <string>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/quit.h"
#include "framework/soundkit.h"
#include "host/web/show_trace.h"
#include "show/show.h"

namespace {

std::FILE* out = nullptr;

void row(const std::string& text) { std::fprintf(out, "%s\n", text.c_str()); }

void trace_scanout(uint64_t tick) {
  show_trace_work_begin();
  row(show_trace_frame(tick));
  show_trace_work_end();
}

void close_trace() {
  if (out) std::fclose(out);
  out = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) quit(status_failed, "usage: kelvar_web_reference TRACE-FILE");
  out = std::fopen(argv[1], "w");
  if (!out) quit(status_failed, std::string("kelvar_web_reference: cannot write ") + argv[1]);
  quit_register(close_trace);
  pc_clock_start(true, 0);
  host_plug({.scanout = trace_scanout, .sound = show_trace_sound});
  char name[] = "kelvar";
  char* show_args[] = {name, nullptr};
  const int status = demo_main(1, show_args);
  std::fflush(stdout);
  row(show_trace_sound_row());
  std::fputs(show_trace_work_rows().c_str(), out);
  quit(status, "");
}
