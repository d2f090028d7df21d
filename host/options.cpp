#include "host/options.h"

#include <cstring>

const char host_usage[] =
    "usage: kelvar [options] [/SC]\n"
    "\n"
    "Plays the Kelvar demo: a glow and four pictures, a torus part and a\n"
    "textured tunnel, with its music. It reads SCEESIK.XM and 1.dgf to 5.dgf\n"
    "from the working directory.\n"
    "\n"
    "  /SC                 choose the sound output in the terminal first\n"
    "  --headless          no window and no audio device: the show runs on a\n"
    "                      virtual clock as fast as the machine can draw it\n"
    "  --dump-frames DIR   (implies --headless) writes every displayed frame as\n"
    "                      DIR/NNNNN.png and a list of them in DIR/frames.tsv\n"
    "  --unpaced           runs the torus part as fast as the machine draws it,\n"
    "                      without waiting for the display (most of its frames\n"
    "                      are then never shown)\n"
    "  --help              this text\n"
    "\n"
    "In the window: F11 or Alt+Enter toggles full screen; closing the window\n"
    "or Ctrl-C ends the show at once; any other key ends the tunnel.\n"
    "Exit status: 1 after a complete show, 0 on failure.\n";

host_options parse_options(int argc, char** argv) {
  host_options o;
  o.show_args.push_back(argc > 0 ? argv[0] : const_cast<char*>("kelvar"));
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      o.help = true;
    } else if (std::strcmp(a, "--headless") == 0) {
      o.headless = true;
    } else if (std::strcmp(a, "--unpaced") == 0) {
      o.unpaced = true;
    } else if (std::strcmp(a, "--dump-frames") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        o.error = "--dump-frames needs a directory";
        return o;
      }
      o.dump_dir = argv[++i];
      o.headless = true;
    } else if (std::strncmp(a, "--dump-frames=", 14) == 0 && a[14] != '\0') {
      o.dump_dir = a + 14;
      o.headless = true;
    } else if (std::strncmp(a, "--", 2) == 0) {
      o.error = std::string("unknown option ") + a;
      return o;
    } else {
      o.show_args.push_back(argv[i]);
    }
  }
  o.show_args.push_back(nullptr);
  return o;
}
