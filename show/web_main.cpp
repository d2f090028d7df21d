// The browser build's entry: the page's arguments pick the pacing and the
// trace, then the show runs on the web host (host/web/web_host.h).

#include <cstdio>

#include "framework/quit.h"
#include "host/web/web_host.h"
#include "show/show.h"

int main(int argc, char** argv) {
  const web_options o = web_parse_options(argc, argv);
  if (!o.error.empty()) quit(0, "kelvar: " + o.error);
  web_host_start(o, show_part_tick(o.first_part));
  show_first_part = o.first_part;
  char name[] = "kelvar";
  char* show_args[] = {name, nullptr};
  const int status = demo_main(1, show_args);
  std::fflush(stdout);
  web_host_finish();
  quit(status, "");
}
