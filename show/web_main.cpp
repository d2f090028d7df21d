// The browser build's entry: the page's arguments pick the pacing, the
// trace and the part, then the show runs on the web host
// (host/web/web_host.h).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/quit.h"
#include "host/web/web_host.h"
#include "show/show.h"

namespace {

// The arguments the page passes: --fast, --trace, --study, --paused-at N,
// --present M (web_options: auto, or any other way, which keeps the show's
// own clock) and --part P, which starts at part pictures, torus or
// tunnel.
void parse(int argc, char** argv, web_options* o, show_part* first) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--fast") == 0) {
      o->fast = true;
    } else if (std::strcmp(a, "--trace") == 0) {
      o->trace = true;
    } else if (std::strcmp(a, "--study") == 0) {
      o->study = true;
    } else if (std::strcmp(a, "--present") == 0 && i + 1 < argc) {
      const char* m = argv[++i];
      o->present = std::strcmp(m, "auto") == 0 ? present_mode::automatic : present_mode::display;
    } else if (std::strcmp(a, "--paused-at") == 0 && i + 1 < argc) {
      o->paused_at = std::strtoll(argv[++i], nullptr, 10);
    } else if (std::strcmp(a, "--part") == 0 && i + 1 < argc) {
      const char* p = argv[++i];
      if (std::strcmp(p, "pictures") == 0) {
        *first = show_part::pictures;
      } else if (std::strcmp(p, "torus") == 0) {
        *first = show_part::torus;
      } else if (std::strcmp(p, "tunnel") == 0) {
        *first = show_part::tunnel;
      } else {
        quit(status_failed, std::string("kelvar: unknown part ") + p);
      }
    } else {
      quit(status_failed, std::string("kelvar: unknown option ") + a);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  web_options o;
  show_part first = show_part::pictures;
  parse(argc, argv, &o, &first);
  web_host_start(o, show_part_tick(first));
  show_first_part = first;
  char name[] = "kelvar";
  char* show_args[] = {name, nullptr};
  const int status = demo_main(1, show_args);
  std::fflush(stdout);
  web_host_finish();
  quit(status, "");
}
