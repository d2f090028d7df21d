#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "show/options.h"

namespace {

// What a command line sets, as the fields that differ from a bare one, in
// a fixed order; or "error: " and the reason it is refused.
std::string outcome(const std::vector<std::string>& args) {
  std::vector<std::string> storage = {"kelvar"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  const host_options o = parse_options(static_cast<int>(argv.size()), argv.data());
  if (!o.error.empty()) return "error: " + o.error;
  const host_options bare;
  std::ostringstream s;
  if (o.help) s << " help";
  if (o.headless) s << " headless";
  if (o.unpaced) s << " unpaced";
  if (o.loop) s << " loop";
  if (o.study) s << " study";
  if (o.first_part == show_part::torus) s << " part=torus";
  if (o.first_part == show_part::tunnel) s << " part=tunnel";
  if (o.renderer == renderer_choice::gpu) s << " renderer=gpu";
  if (o.renderer == renderer_choice::cpu) s << " renderer=cpu";
  const char* presents[] = {"content", "display", "blend", "auto"};
  if (o.present != present_mode::automatic)
    s << " present=" << presents[static_cast<int>(o.present)];
  if (o.gentle) s << " gentle" << (o.capture.gentle ? "" : "(window only)");
  if (o.key_at) s << " key_at=" << o.key_at;
  if (o.from) s << " from=" << o.from;
  if (o.to) s << " to=" << o.to;
  if (!o.dump_dir.empty()) s << " dump_dir=" << o.dump_dir;
  if (!o.capture.path.empty()) s << " capture=" << o.capture.path;
  if (o.capture.width != bare.capture.width || o.capture.height != bare.capture.height)
    s << " capture_size=" << o.capture.width << "x" << o.capture.height;
  if (o.capture.native) s << " capture_native";
  if (o.capture.fps) s << " capture_fps=" << o.capture.fps;
  if (o.version) s << " version";
  if (o.window.fullscreen) s << " fullscreen";
  if (o.window.width != bare.window.width || o.window.height != bare.window.height)
    s << " window=" << o.window.width << "x" << o.window.height;
  if (!o.screenshot_dir.empty()) s << " screenshot_dir=" << o.screenshot_dir;
  // The show's arguments: argv's own, after the program's name, ended by
  // a null pointer.
  EXPECT_EQ(o.show_args.front(), argv[0]);
  EXPECT_EQ(o.show_args.back(), nullptr);
  for (size_t i = 1; i + 1 < o.show_args.size(); ++i) s << " show:" << o.show_args[i];
  return s.str().empty() ? "" : s.str().substr(1);
}

TEST(Options, CommandLinesAndWhatTheySet) {
  const std::string range_needs =
      "a refresh from 1 to 2076, a time mm:ss.ff or pictures, torus or tunnel";
  const struct {
    std::vector<std::string> args;
    std::string sets;
  } cases[] = {
      {{}, ""},
      {{"--help"}, "help"},
      {{"-h"}, "help"},
      {{"--version"}, "version"},
      {{"--fullscreen"}, "fullscreen"},
      {{"--window", "800x600"}, "window=800x600"},
      {{"--screenshot-dir", "shots"}, "screenshot_dir=shots"},
      {{"--screenshot-dir=./-shots"}, "screenshot_dir=./-shots"},
      {{"--screenshot-dir", "--fullscreen"}, "error: --screenshot-dir needs a directory"},
      {{"--screenshot-dir="}, "error: --screenshot-dir needs a directory"},
      {{"--headless"}, "headless"},
      {{"--unpaced", "--loop"}, "unpaced loop"},
      {{"--part", "torus"}, "part=torus"},
      {{"--part=tunnel"}, "part=tunnel"},
      {{"--part", "tunnel", "--part=pictures"}, ""},  // the last one counts
      {{"--renderer", "cpu"}, "renderer=cpu"},
      {{"--renderer=gpu"}, "renderer=gpu"},
      {{"--present", "content"}, "present=content"},
      {{"--present=display"}, "present=display"},
      {{"--present", "blend"}, "present=blend"},
      {{"--present", "auto"}, ""},
      {{"--gentle"}, "gentle"},
      {{"--key-at", "1"}, "headless key_at=1"},
      {{"--key-at=999999"}, "headless key_at=999999"},
      {{"--dump-frames", "out"}, "headless dump_dir=out"},
      {{"--dump-frames=./-d"}, "headless dump_dir=./-d"},
      {{"--capture", "show.mkv"}, "headless capture=show.mkv"},
      {{"--capture=show.webm", "--capture-fps", "30", "--capture-size=640x480"},
       "headless capture=show.webm capture_size=640x480 capture_fps=30"},
      {{"--capture", "show.mp4", "--capture-size", "native", "--capture-fps=70"},
       "headless capture=show.mp4 capture_native capture_fps=70"},
      {{"--capture", "a.mkv", "--capture-size", "16x8192"},
       "headless capture=a.mkv capture_size=16x8192"},
      {{"--capture", "a.mp4", "--capture-size=upload"},
       "headless capture=a.mp4 capture_size=3200x2400"},
      // A range in refreshes, times (the refresh on screen then; for an end
      // the last begun before it) and parts, which start at the part that
      // holds X.
      {{"--dump-frames", "d", "--from", "1", "--to=2076"}, "headless from=1 to=2076 dump_dir=d"},
      {{"--dump-frames", "d", "--from", "807", "--to", "807"},
       "headless part=torus from=807 to=807 dump_dir=d"},
      {{"--capture", "a.mkv", "--from", "00:20.00", "--to", "0:21.50"},
       "headless part=torus from=1402 to=1507 capture=a.mkv"},
      {{"--capture", "a.mkv", "--from", "00:00.00", "--to", "00:29.61"},
       "headless from=1 to=2076 capture=a.mkv"},
      {{"--capture", "a.mkv", "--from", "tunnel", "--to", "tunnel"},
       "headless part=tunnel from=1477 to=2076 capture=a.mkv"},
      {{"--capture", "a.mkv", "--from", "torus", "--to", "pictures"},
       "error: --to 806 is before --from 807"},
      {{"--dump-frames", "d", "--part", "tunnel", "--to", "torus"},
       "error: --to 1476 is before --from 1477"},
      {{"--dump-frames", "d", "--part", "torus", "--to", "tunnel"},
       "headless part=torus to=2076 dump_dir=d"},
      // Everything that is not the host's own goes to the show, in order.
      {{"/SC"}, "show:/SC"},
      {{"--study", "--part", "tunnel"}, "study part=tunnel"},
      {{"-x", "/SC", "--loop", "extra", "--part=torus"},
       "loop part=torus show:-x show:/SC show:extra"},

      {{"--part", "all"}, "error: --part needs pictures, torus or tunnel"},
      {{"--part"}, "error: --part needs pictures, torus or tunnel"},
      {{"--renderer"}, "error: --renderer needs gpu or cpu"},
      {{"--renderer="}, "error: --renderer needs gpu or cpu"},
      {{"--renderer=GPU"}, "error: --renderer needs gpu or cpu"},
      {{"--renderer", "auto"}, "error: --renderer needs gpu or cpu"},
      {{"--present"}, "error: --present needs content, display, blend or auto"},
      {{"--present=vsync"}, "error: --present needs content, display, blend or auto"},
      {{"--key-at", "0"}, "error: --key-at needs a refresh number from 1 to 999999"},
      {{"--from", "0"}, "error: --from needs " + range_needs},
      {{"--from", "2077"}, "error: --from needs " + range_needs},
      {{"--from", "00:29.63"}, "error: --from needs " + range_needs},
      {{"--to", "00:00.00"}, "error: --to needs " + range_needs},
      {{"--to", "1:60.00"}, "error: --to needs " + range_needs},
      {{"--to", "00:01.5"}, "error: --to needs " + range_needs},
      {{"--to", "torus2"}, "error: --to needs " + range_needs},
      {{"--from", "5"}, "error: --from and --to go with --capture or --dump-frames"},
      {{"--dump-frames", "d", "--loop", "--to", "5"},
       "error: --from and --to cannot be used with --loop"},
      {{"--capture", "a.mkv", "--unpaced", "--from", "5"},
       "error: --from and --to cannot be used with --unpaced"},
      {{"--capture", "a.mkv", "--part", "torus", "--from", "5"},
       "error: --from and --part cannot be used together"},
      {{"--key-at=1000000"}, "error: --key-at needs a refresh number from 1 to 999999"},
      {{"--key-at", "+5"}, "error: --key-at needs a refresh number from 1 to 999999"},
      {{"--dump-frames"}, "error: --dump-frames needs a directory"},
      {{"--dump-frames="}, "error: --dump-frames needs a directory"},
      {{"--dump-frames", "--headless"}, "error: --dump-frames needs a directory"},
      {{"--capture", "-v.mkv"}, "error: --capture needs a file name"},
      {{"--capture", "show.avi"},
       "error: cannot capture to show.avi: the name must end in .mp4, .mkv or .webm"},
      {{"--capture", "a.mkv", "--capture-fps", "0"},
       "error: --capture-fps needs a whole number of frames a second from 1 to 70"},
      {{"--capture", "a.mkv", "--capture-fps=71"},
       "error: --capture-fps needs a whole number of frames a second from 1 to 70"},
      {{"--capture", "a.mkv", "--capture-size", "15x16"},
       "error: --capture-size needs WIDTHxHEIGHT in even numbers from 16 to 8192, upload or "
       "native"},
      {{"--capture", "a.mkv", "--capture-size", "8194x16"},
       "error: --capture-size needs WIDTHxHEIGHT in even numbers from 16 to 8192, upload or "
       "native"},
      {{"--capture", "a.mkv", "--capture-size", "640"},
       "error: --capture-size needs WIDTHxHEIGHT in even numbers from 16 to 8192, upload or "
       "native"},
      {{"--capture", "a.mkv", "--dump-frames", "d"},
       "error: --capture and --dump-frames cannot be used together"},
      {{"--loop", "--capture", "a.mkv"}, "error: --capture and --loop cannot be used together"},
      {{"--study", "--loop"}, "error: --study and --loop cannot be used together"},
      {{"--unpaced", "--study"}, "error: --study and --unpaced cannot be used together"},
      {{"--study", "--dump-frames", "d"},
       "error: --study and --dump-frames cannot be used together"},
      {{"--capture=a.mp4", "--study"}, "error: --study and --capture cannot be used together"},
      {{"--study", "--headless"}, "error: --study and --headless cannot be used together"},
      {{"--key-at=5", "--study"}, "error: --study and --key-at cannot be used together"},
      {{"--capture-fps", "30"}, "error: --capture-fps and --capture-size go with --capture"},
      {{"--capture-size=native"}, "error: --capture-fps and --capture-size go with --capture"},
      {{"--capture-timecode"}, "error: --capture-blend and --capture-timecode go with --capture"},
      {{"--capture", "a.mkv", "--capture-blend"},
       "error: --capture-blend needs --capture-fps from 24 to 69 (at most a few refreshes mixed "
       "in a frame)"},
      {{"--capture", "a.mkv", "--capture-blend", "--capture-fps", "70"},
       "error: --capture-blend needs --capture-fps from 24 to 69 (at most a few refreshes mixed "
       "in a frame)"},
      {{"--capture", "a.mkv", "--capture-blend", "--capture-fps", "23"},
       "error: --capture-blend needs --capture-fps from 24 to 69 (at most a few refreshes mixed "
       "in a frame)"},
      // The first option that cannot be used is the one named.
      {{"--bogus", "--part", "all"}, "error: unknown option --bogus"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += " " + a;
    EXPECT_EQ(outcome(c.args), c.sets) << "kelvar" << line;
  }
}

TEST(Options, SpellingsNearTheHostsOwnAreRefused) {
  for (const std::string s :
       {"--bogus", "--HELP", "--Headless", "--help=1", "--headless=yes", "--loop=1", "--unpaced=no",
        "--dump", "--dump-frame=out", "--capturefps=30", "--capture-", "--part-torus", "---help",
        "--", "--/SC"})
    EXPECT_EQ(outcome({s}), "error: unknown option " + s);
}

// --help is read by people and turned into a manual page, so its option
// lines keep one layout: the spellings from column 2, the help from column
// 22 beside them or on the lines below, no line wider than 78.
TEST(Options, HelpListsEachOptionInTheSameLayout) {
  std::istringstream help(options_help());
  std::vector<std::string> options;
  bool in_options = false;
  for (std::string line; std::getline(help, line);) {
    EXPECT_LE(line.size(), 78u) << line;
    const bool starts_option = line.rfind("  -", 0) == 0 || line.rfind("  /", 0) == 0;
    if (starts_option) {
      in_options = true;
      // The help beside the spellings, or nothing after them.
      const size_t gap = line.find("  ", 2);
      options.push_back(line.substr(2, gap - 2));
      if (gap != std::string::npos) {
        EXPECT_EQ(line.find_first_not_of(' ', gap), 22u) << line;
      }
    } else if (in_options && !line.empty()) {
      EXPECT_EQ(line.find_first_not_of(' '), 22u) << line;
    } else if (in_options) {
      in_options = false;  // the blank line after the last option
    }
  }
  EXPECT_EQ(options, (std::vector<std::string>{
                         "/SC",
                         "--headless",
                         "--dump-frames DIR, --dump-frames=DIR",
                         "--capture FILE, --capture=FILE",
                         "--capture-fps N, --capture-fps=N",
                         "--capture-size WxH, --capture-size=WxH",
                         "--capture-blend",
                         "--capture-timecode",
                         "--unpaced",
                         "--part P, --part=P",
                         "--from X, --from=X",
                         "--to Y, --to=Y",
                         "--loop",
                         "--study",
                         "--key-at N, --key-at=N",
                         "--renderer R, --renderer=R",
                         "--present M, --present=M",
                         "--gentle",
                         "--fullscreen",
                         "--window WxH, --window=WxH",
                         "--screenshot-dir DIR, --screenshot-dir=DIR",
                         "--help, -h",
                         "--version",
                     }));
}

// The window's size: whole numbers from 320x240 up to 16384 each way;
// anything else is refused with the one reason.
TEST(Options, WindowSizeIsCheckedAndKept) {
  const struct {
    const char* value;
    int width, height;  // 0x0: refused
  } cases[] = {{"640x480", 640, 480},
               {"320x240", 320, 240},
               {"16384x16384", 16384, 16384},
               {"1920x1080", 1920, 1080},
               {"319x240", 0, 0},
               {"320x239", 0, 0},
               {"16385x480", 0, 0},
               {"640", 0, 0},
               {"640x", 0, 0},
               {"x480", 0, 0},
               {"640x480x2", 0, 0},
               {"-640x480", 0, 0},
               {"640X480", 0, 0},
               {"", 0, 0},
               {"+640x480", 0, 0}};
  for (const auto& c : cases) {
    std::vector<std::string> storage = {"kelvar", std::string("--window=") + c.value};
    std::vector<char*> argv = {storage[0].data(), storage[1].data()};
    const host_options o = parse_options(2, argv.data());
    if (c.width == 0) {
      EXPECT_EQ(o.error, "--window needs WIDTHxHEIGHT from 320x240 to 16384x16384") << c.value;
    } else {
      EXPECT_EQ(o.error, "") << c.value;
      EXPECT_EQ(o.window.width, c.width) << c.value;
      EXPECT_EQ(o.window.height, c.height) << c.value;
    }
  }
}

}  // namespace
