#include "show/options.h"

#include <cstdlib>
#include <cstring>

#include "host/capture/capture_format.h"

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
    "  --dump-frames DIR, --dump-frames=DIR\n"
    "                      (implies --headless) writes every displayed frame as\n"
    "                      DIR/NNNNN.png and a list of them in DIR/frames.tsv\n"
    "  --capture FILE, --capture=FILE\n"
    "                      (implies --headless) writes the show with its sound\n"
    "                      to a video file, one frame per display refresh\n"
    "                      (70.086 Hz); the name's extension picks the kind:\n"
    "                      .mp4 (H.264 and AAC), .mkv (lossless: FFV1 in RGB\n"
    "                      and FLAC) or .webm (VP9 and Opus)\n"
    "  --capture-fps N, --capture-fps=N\n"
    "                      frames a second in the capture instead (60, 50, 30):\n"
    "                      each shows the frame on screen at its moment\n"
    "  --capture-size WxH, --capture-size=WxH\n"
    "                      the capture's picture size (even numbers; default\n"
    "                      1600x1200, every pixel a 5x6 block); other shapes\n"
    "                      keep 4:3 with black bars. \"native\": 320x200 with\n"
    "                      a 5:6 pixel aspect, which players show at 4:3\n"
    "  --unpaced           runs the torus part as fast as the machine draws it,\n"
    "                      without waiting for the display (most of its frames\n"
    "                      are then never shown)\n"
    "  --part P, --part=P  starts the show at its part P (pictures, torus or\n"
    "                      tunnel), with the music where the whole show has it\n"
    "                      then, and plays on to the end\n"
    "  --loop              plays the show again and again, each round from the\n"
    "                      start, until the window is closed, Escape or Ctrl-C\n"
    "  --key-at N, --key-at=N\n"
    "                      (implies --headless) a key press arrives at refresh N,\n"
    "                      as if typed then: it ends the tunnel (scripted runs)\n"
    "  --renderer R, --renderer=R\n"
    "                      how the window is drawn: gpu (SDL's renderer scales\n"
    "                      the picture) or cpu (the program scales it); by\n"
    "                      default the GPU when SDL has an accelerated renderer.\n"
    "                      The window's title names the one in use\n"
    "  --fullscreen        starts in full screen\n"
    "  --window WxH, --window=WxH\n"
    "                      the window's size (from 320x240); by default the\n"
    "                      largest whole multiple of 320x240 in 80% of the screen\n"
    "  --screenshot-dir DIR, --screenshot-dir=DIR\n"
    "                      the folder F12 saves into (default: the working\n"
    "                      directory)\n"
    "  --help, -h          this text\n"
    "  --version           the program's version\n"
    "\n"
    "In the window: F11 or Alt+Enter toggles full screen; F12 saves the\n"
    "screen as kelvar-NNNN.png; Escape, closing the window or Ctrl-C ends the\n"
    "show at once; any other key ends the tunnel.\n"
    "Exit status: 1 after a complete show, 0 on failure.\n";

namespace {

constexpr int capture_size_min = 16;
constexpr int capture_size_max = 8192;
constexpr int capture_fps_max = 70;  // below the display's 70.086 Hz
constexpr int key_at_max = 999999;

// "--name VALUE" or "--name=VALUE": true when argv[*i] is the option, with
// its value (empty when there is none) in *value.
bool option_value(int argc, char** argv, int* i, const char* name, std::string* value) {
  const char* a = argv[*i];
  const size_t n = std::strlen(name);
  if (std::strncmp(a, name, n) != 0) return false;
  if (a[n] == '=') {
    *value = a + n + 1;
  } else if (a[n] == '\0') {
    *value = *i + 1 < argc ? argv[++*i] : "";
  } else {
    return false;
  }
  return true;
}

// A whole number from min to max, or -1.
int number_in(const std::string& s, int min, int max) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const int v = std::atoi(s.c_str());
  return v >= min && v <= max ? v : -1;
}

bool parse_size(const std::string& s, capture_settings* c) {
  if (s == "native") {
    c->native = true;
    return true;
  }
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  const int w = number_in(s.substr(0, x), capture_size_min, capture_size_max);
  const int h = number_in(s.substr(x + 1), capture_size_min, capture_size_max);
  if (w < 0 || h < 0 || w % 2 != 0 || h % 2 != 0) return false;
  c->native = false;
  c->width = w;
  c->height = h;
  return true;
}

bool parse_window_size(const std::string& s, window_shape* shape) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  const int w = number_in(s.substr(0, x), window_size_min_width, window_size_max);
  const int h = number_in(s.substr(x + 1), window_size_min_height, window_size_max);
  if (w < 0 || h < 0) return false;
  shape->width = w;
  shape->height = h;
  return true;
}

}  // namespace

host_options parse_options(int argc, char** argv) {
  host_options o;
  o.show_args.push_back(argc > 0 ? argv[0] : const_cast<char*>("kelvar"));
  bool capture_tuned = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    std::string value;
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      o.help = true;
    } else if (std::strcmp(a, "--version") == 0) {
      o.version = true;
    } else if (std::strcmp(a, "--fullscreen") == 0) {
      o.window.fullscreen = true;
    } else if (option_value(argc, argv, &i, "--window", &value)) {
      if (!parse_window_size(value, &o.window)) {
        o.error = "--window needs WIDTHxHEIGHT from 320x240 to 16384x16384";
        return o;
      }
    } else if (option_value(argc, argv, &i, "--screenshot-dir", &value)) {
      if (value.empty() || value[0] == '-') {
        o.error = "--screenshot-dir needs a directory";
        return o;
      }
      o.screenshot_dir = value;
    } else if (std::strcmp(a, "--headless") == 0) {
      o.headless = true;
    } else if (std::strcmp(a, "--unpaced") == 0) {
      o.unpaced = true;
    } else if (std::strcmp(a, "--loop") == 0) {
      o.loop = true;
    } else if (option_value(argc, argv, &i, "--part", &value)) {
      if (value == "pictures") {
        o.first_part = show_part::pictures;
      } else if (value == "torus") {
        o.first_part = show_part::torus;
      } else if (value == "tunnel") {
        o.first_part = show_part::tunnel;
      } else {
        o.error = "--part needs pictures, torus or tunnel";
        return o;
      }
    } else if (option_value(argc, argv, &i, "--renderer", &value)) {
      if (value == "gpu") {
        o.renderer = renderer_choice::gpu;
      } else if (value == "cpu") {
        o.renderer = renderer_choice::cpu;
      } else {
        o.error = "--renderer needs gpu or cpu";
        return o;
      }
    } else if (option_value(argc, argv, &i, "--key-at", &value)) {
      const int n = number_in(value, 1, key_at_max);
      if (n < 0) {
        o.error = "--key-at needs a refresh number from 1 to 999999";
        return o;
      }
      o.key_at = static_cast<uint64_t>(n);
      o.headless = true;
    } else if (option_value(argc, argv, &i, "--dump-frames", &value)) {
      // "--dump-frames --headless" names no folder: the next option was
      // taken for one. "./-name" still reaches a folder named so.
      if (value.empty() || value[0] == '-') {
        o.error = "--dump-frames needs a directory";
        return o;
      }
      o.dump_dir = value;
      o.headless = true;
    } else if (option_value(argc, argv, &i, "--capture", &value)) {
      if (value.empty() || value[0] == '-') {
        o.error = "--capture needs a file name";
        return o;
      }
      o.capture.path = value;
      o.headless = true;
    } else if (option_value(argc, argv, &i, "--capture-fps", &value)) {
      o.capture.fps = number_in(value, 1, capture_fps_max);
      if (o.capture.fps < 0) {
        o.error = "--capture-fps needs a whole number of frames a second from 1 to 70";
        return o;
      }
      capture_tuned = true;
    } else if (option_value(argc, argv, &i, "--capture-size", &value)) {
      if (!parse_size(value, &o.capture)) {
        o.error = "--capture-size needs WIDTHxHEIGHT in even numbers from 16 to 8192, or native";
        return o;
      }
      capture_tuned = true;
    } else if (std::strncmp(a, "--", 2) == 0) {
      o.error = std::string("unknown option ") + a;
      return o;
    } else {
      o.show_args.push_back(argv[i]);
    }
  }
  o.show_args.push_back(nullptr);
  if (!o.capture.path.empty() && !capture_format_for(o.capture.path)) {
    o.error =
        "cannot capture to " + o.capture.path + ": the name must end in " + capture_extensions;
  } else if (!o.capture.path.empty() && !o.dump_dir.empty()) {
    o.error = "--capture and --dump-frames cannot be used together";
  } else if (!o.capture.path.empty() && o.loop) {
    // A looping show never ends, so its capture would never be complete.
    o.error = "--capture and --loop cannot be used together";
  } else if (capture_tuned && o.capture.path.empty()) {
    o.error = "--capture-fps and --capture-size go with --capture";
  }
  return o;
}
