/*
 * Turns the command line into a host_options record, and writes the help text from the same table
 * the parser walks. parse_options hands each argument to row_for, which finds its row in
 * option_table and takes its value, if it has one; the row's set function then writes the meaning
 * straight into the record or refuses the value. Arguments that belong to the show are collected
 * in show_args. Combinations that cannot work together are checked only after the whole line is
 * read, so those checks do not depend on the order of typing. The first problem found becomes the
 * single error line.
 */
#include "show/options.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/capture/capture_format.h"
#include "host/present_cadence.h"
#include "show/range_point.h"

namespace {

// Both bounds are allowed values. The texts in option_table repeat these limits by hand ("from 16
// to 8192", "from 1 to 70"), so a change here has to be made there too.
constexpr int capture_size_min = 16;
constexpr int capture_size_max = 8192;
constexpr int capture_fps_max = 70;  // below the display's 70.086 Hz
// A blend covers at most a few scan-outs a frame: from about a third of the
// show's rate up to below it.
constexpr int capture_blend_fps_min =
    static_cast<int>((present_slowest_blend_millihertz + 999) / 1000);
constexpr int capture_blend_fps_max = capture_fps_max - 1;
// The largest number of six digits, which is the longest number_in accepts; a higher limit here
// needs a longer one there as well.
constexpr int key_at_max = 999999;

// A whole number from min to max, or -1.
int number_in(const std::string& s, int min, int max) {
  // The digits-only test also refuses signs, spaces and "60fps", which atoi would partly accept.
  // At most six characters keep the value far below int's limit, so atoi cannot overflow; leading
  // zeros count toward the six. Since -1 means refused, min must not be negative.
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const int v = std::atoi(s.c_str());
  return v >= min && v <= max ? v : -1;
}

// A file or folder name. One that starts with '-' is refused: it is the
// next option, taken for a value ("--dump-frames --headless"); "./-name"
// still reaches a file named so.
bool is_path(const std::string& s) { return !s.empty() && s[0] != '-'; }

// Writes to c only once the whole text is accepted, so a refused size leaves it as it was.
// "native" sets just the flag and leaves width and height alone; the other two forms clear the
// flag, so a size given after "native" replaces it.
bool parse_size(const std::string& s, capture_settings* c) {
  if (s == "native") {
    c->native = true;
    return true;
  }
  if (s == "upload") {
    // Every pixel a sharp 10x12 block: video sites take it for a 4K upload
    // and keep it at their highest rate.
    c->native = false;
    c->width = 3200;
    c->height = 2400;
    return true;
  }
  // The first 'x' splits the text. A second one, as in "1600x1200x2", ends up in the height's half
  // "1200x2", where number_in refuses it; an empty half, as in "x1200", is refused the same way.
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  const int w = number_in(s.substr(0, x), capture_size_min, capture_size_max);
  const int h = number_in(s.substr(x + 1), capture_size_min, capture_size_max);
  // Odd sides are refused, not rounded: "1601x1200" fails although both numbers are in range.
  if (w < 0 || h < 0 || w % 2 != 0 || h % 2 != 0) return false;
  c->native = false;
  c->width = w;
  c->height = h;
  return true;
}

// Works as parse_size does, without the special words and the even-number rule: 641x481 is
// accepted. It sets the two sides only, so --fullscreen, which writes to the same window_shape,
// can come before or after it.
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

// One option of the command line, as it is parsed and as --help lists it.
struct option_row {
  // Rows fill these members by name, and C++ wants designators in declaration order, so moving a
  // member here means reordering the rows. parse_options records this spelling for its later
  // checks, even when the alias was typed.
  const char* name;             // "--part"
  const char* alias = nullptr;  // another spelling of the same ("-h"), or null
  // The value's placeholder ("P"), given as "--part P" or "--part=P"; null
  // for an option that takes none.
  const char* value = nullptr;
  // Written as one run of words with single spaces, because append_wrapped breaks at spaces and
  // adds the indents itself.
  const char* help;  // one paragraph, which --help wraps
  // What a refused value must be: the error reads "NAME needs ...".
  const char* needs = nullptr;
  // Sets what the option means from its value (empty for an option without
  // one); false refuses the value. Null: the argument is the show's own
  // and passes on to it.
  bool (*set)(const std::string& value, host_options* o) = nullptr;
};

// In the order --help lists them.
const option_row option_table[] = {
    {.name = "/SC", .help = "choose the sound output in the terminal first"},
    {.name = "--headless",
     .help = "no window and no audio device: the show runs on a virtual clock as fast as the "
             "machine can draw it",
     .set =
         [](const std::string&, host_options* o) {
           o->headless = true;
           return true;
         }},
    {.name = "--dump-frames",
     .value = "DIR",
     .help = "(implies --headless) writes every displayed frame as DIR/NNNNN.png and a list of "
             "them in DIR/frames.tsv",
     .needs = "a directory",
     .set =
         [](const std::string& v, host_options* o) {
           // The fields are written before the name is checked. A refusal makes parse_options
           // return with an error, on which main stops, so the half-filled record is not played.
           o->dump_dir = v;
           o->headless = true;
           return is_path(v);
         }},
    {.name = "--capture",
     .value = "FILE",
     .help = "(implies --headless) writes the show with its sound to a video file, one frame "
             "per display refresh (70.086 Hz); the name's extension picks the kind: .mp4 (H.264 "
             "and AAC), .mkv (lossless: FFV1 in RGB and FLAC) or .webm (VP9 and Opus)",
     .needs = "a file name",
     .set =
         [](const std::string& v, host_options* o) {
           o->capture.path = v;
           o->headless = true;
           return is_path(v);
         }},
    {.name = "--capture-fps",
     .value = "N",
     .help = "frames a second in the capture instead (60, 50, 30): each shows the frame on "
             "screen at its moment",
     .needs = "a whole number of frames a second from 1 to 70",
     .set =
         [](const std::string& v, host_options* o) {
           // 70 passes here; the narrower range of --capture-blend is checked in parse_options,
           // once it is known whether both were given.
           o->capture.fps = number_in(v, 1, capture_fps_max);
           return o->capture.fps > 0;
         }},
    {.name = "--capture-size",
     .value = "WxH",
     .help = "the capture's picture size (even numbers; default 1600x1200, every pixel a 5x6 "
             "block); other shapes keep 4:3 with black bars. \"upload\": 3200x2400, every pixel a "
             "10x12 block, for video sites. \"native\": 320x200 with a 5:6 pixel aspect, which "
             "players show at 4:3",
     .needs = "WIDTHxHEIGHT in even numbers from 16 to 8192, upload or native",
     .set = [](const std::string& v, host_options* o) { return parse_size(v, &o->capture); }},
    {.name = "--capture-blend",
     .help = "with --capture-fps below 70: each frame is the time-weighted mix of the refreshes "
             "it covers, so none is lost",
     .set =
         [](const std::string&, host_options* o) {
           o->capture.blend = true;
           return true;
         }},
    {.name = "--capture-timecode",
     .help = "a subtitle track in the capture naming each frame's refresh, part and step (as "
             "the frame dump numbers them)",
     .set =
         [](const std::string&, host_options* o) {
           o->capture.timecode = true;
           return true;
         }},
    {.name = "--unpaced",
     .help = "runs the torus part as fast as the machine draws it, without waiting for the "
             "display (most of its frames are then never shown)",
     .set =
         [](const std::string&, host_options* o) {
           o->unpaced = true;
           return true;
         }},
    {.name = "--part",
     .value = "P",
     .help = "starts the show at its part P (pictures, torus or tunnel), with the music where "
             "the whole show has it then, and plays on to the end",
     .needs = "pictures, torus or tunnel",
     .set =
         [](const std::string& v, host_options* o) {
           // Names are compared exactly, so "Torus" is refused.
           const struct {
             const char* name;
             show_part part;
           } parts[] = {{"pictures", show_part::pictures},
                        {"torus", show_part::torus},
                        {"tunnel", show_part::tunnel}};
           for (const auto& p : parts)
             if (v == p.name) {
               o->first_part = p.part;
               return true;
             }
           return false;
         }},
    {.name = "--from",
     .value = "X",
     .help = "a capture or a frame dump from X on: a refresh number (as the dump numbers them), "
             "a time mm:ss.ff or a part's name (its start), with the music from the same sample",
     .needs = "a refresh from 1 to 2076, a time mm:ss.ff or pictures, torus or tunnel",
     .set =
         [](const std::string& v, host_options* o) {
           // Text that cannot be placed in the show gives 0. range_part_of(0) then answers
           // pictures, which has no effect as the value is refused below.
           o->from = range_point_tick(v, range_end::from);
           // The part follows from the tick, so the run starts in the part that holds it. This is
           // the field --part writes too; if both were allowed, the one typed last would win.
           o->first_part = range_part_of(o->from);
           return o->from > 0;
         }},
    {.name = "--to",
     .value = "Y",
     .help = "a capture or a frame dump up to Y and no further (a refresh, a time or a part's "
             "name: its end); the show then ends there as completed",
     .needs = "a refresh from 1 to 2076, a time mm:ss.ff or pictures, torus or tunnel",
     .set =
         [](const std::string& v, host_options* o) {
           o->to = range_point_tick(v, range_end::to);
           // Kept twice because main gives o.to to study_play_range, while capture_module_start
           // gets only the capture settings.
           o->capture.last_tick = o->to;
           return o->to > 0;
         }},
    {.name = "--loop",
     .help = "plays the show again and again, each round from the start, until the window is "
             "closed, Escape or Ctrl-C",
     .set =
         [](const std::string&, host_options* o) {
           o->loop = true;
           return true;
         }},
    {.name = "--study",
     .help = "the window's keys belong to the viewer: pause, step, seek, slow motion and a "
             "readout (Enter sends the show a key)",
     .set =
         [](const std::string&, host_options* o) {
           o->study = true;
           return true;
         }},
    {.name = "--key-at",
     .value = "N",
     .help = "(implies --headless) a key press arrives at refresh N, as if typed then: it ends "
             "the tunnel (scripted runs)",
     .needs = "a refresh number from 1 to 999999",
     .set =
         [](const std::string& v, host_options* o) {
           const int n = number_in(v, 1, key_at_max);
           // Zero stands for no key press. A refused -1 must not be cast as it is: as a uint64_t
           // it would become an enormous refresh number that counts as given.
           o->key_at = n > 0 ? static_cast<uint64_t>(n) : 0;
           o->headless = true;
           return n > 0;
         }},
    {.name = "--renderer",
     .value = "R",
     .help = "how the window is drawn: gpu (SDL's renderer scales the picture) or cpu (the "
             "program scales it); by default the GPU when SDL has an accelerated renderer. The "
             "window's title names the one in use",
     .needs = "gpu or cpu",
     .set =
         [](const std::string& v, host_options* o) {
           // Refused before anything is written, since the next line would take any word but "gpu"
           // for cpu.
           if (v != "gpu" && v != "cpu") return false;
           o->renderer = v == "gpu" ? renderer_choice::gpu : renderer_choice::cpu;
           return true;
         }},
    {.name = "--present",
     .value = "M",
     .help = "how the window meets the display's refresh rate: content (each frame when the show "
             "makes it), display (once per display refresh, the newest frame, with vsync where "
             "the renderer has it), blend (once per display refresh, the frames it covers mixed "
             "by time) or auto (the default: the show's clock follows a display at a whole "
             "multiple of 70.086 Hz, within 0.5%, else display)",
     .needs = "content, display, blend or auto",
     .set =
         [](const std::string& v, host_options* o) {
           const struct {
             const char* name;
             present_mode mode;
           } modes[] = {{"content", present_mode::content},
                        {"display", present_mode::display},
                        {"blend", present_mode::blend},
                        {"auto", present_mode::automatic}};
           for (const auto& m : modes)
             if (v == m.name) {
               o->present = m.mode;
               return true;
             }
           return false;
         }},
    {.name = "--gentle",
     .help = "softens the one full-screen white flash (20.7 s) to half its brightness step, in "
             "the window and a capture",
     .set =
         [](const std::string&, host_options* o) {
           o->gentle = true;
           // The window's settings are built from o.gentle and the capture gets o.capture, so each
           // needs its own copy of the flag.
           o->capture.gentle = true;
           return true;
         }},
    {.name = "--fullscreen",
     .help = "starts in full screen",
     .set =
         [](const std::string&, host_options* o) {
           o->window.fullscreen = true;
           return true;
         }},
    {.name = "--window",
     .value = "WxH",
     .help = "the window's size (from 320x240); by default the largest whole multiple of "
             "320x240 in 80% of the screen",
     .needs = "WIDTHxHEIGHT from 320x240 to 16384x16384",
     .set = [](const std::string& v, host_options* o) { return parse_window_size(v, &o->window); }},
    {.name = "--screenshot-dir",
     .value = "DIR",
     .help = "the folder F12 saves into (default: the working directory)",
     .needs = "a directory",
     .set =
         [](const std::string& v, host_options* o) {
           o->screenshot_dir = v;
           return is_path(v);
         }},
    {.name = "--help",
     .alias = "-h",
     .help = "this text",
     .set =
         [](const std::string&, host_options* o) {
           // Parsing goes on after this, so a bad option later on the line is reported in place of
           // the help: main looks at error first.
           o->help = true;
           return true;
         }},
    {.name = "--version",
     .help = "the program's version",
     .set =
         [](const std::string&, host_options* o) {
           o->version = true;
           return true;
         }},
};

const char help_head[] =
    "usage: kelvar [options] [/SC]\n"
    "\n"
    "Plays the Kelvar demo: a glow and four pictures, a torus part and a\n"
    "textured tunnel, with its music. It reads SCEESIK.XM and 1.dgf to 5.dgf\n"
    "from the working directory.\n"
    "\n";

const char help_tail[] =
    "\n"
    "In the window: F11 or Alt+Enter toggles full screen; F12 saves the\n"
    "screen as kelvar-NNNN.png; Escape, closing the window or Ctrl-C ends the\n"
    "show at once; any other key ends the tunnel.\n"
    "Exit status: 1 after a complete show, 0 on failure.\n";

// --help's layout: an option's spellings from column 2, its help from
// column 22 (beside them when they fit, else on the lines below), in lines
// of at most 78 characters.
constexpr size_t spellings_at = 2;
constexpr size_t help_at = 22;
// A single word of more than 56 characters would still run past this, since words are not split.
constexpr size_t help_width = 78;

// "--part P, --part=P", "--help, -h", "--loop".
std::string spellings_of(const option_row& r) {
  std::string s = r.name;
  if (r.value) s += std::string(" ") + r.value + ", " + r.name + "=" + r.value;
  if (r.alias) s += std::string(", ") + r.alias;
  return s;
}

// Appends text from column help_at, wrapped at spaces, and ends the line.
void append_wrapped(const std::string& text, std::string* out) {
  // The caller has already filled the line up to help_at, so the count starts there and not at
  // zero.
  size_t column = help_at;
  size_t at = 0;
  while (at < text.size()) {
    // After the last space find gives npos, which min turns into the text's length; the last word
    // is then taken like the others, and at moves past the end and closes the loop.
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    // The 1 is the space before the word: at column 70 a word of 7 letters ends at 78 and stays,
    // one of 8 moves to the next line. The first word on a line skips the test, or an overlong one
    // would leave an empty line above it.
    if (column > help_at && column + 1 + word.size() > help_width) {
      *out += "\n" + std::string(help_at, ' ');
      column = help_at;
    } else if (column > help_at) {
      *out += ' ';
      ++column;
    }
    *out += word;
    column += word.size();
    at = end + 1;
  }
  *out += '\n';
}

// The row argv[*i] is spelled as, with its value in *value (taken from
// argv[*i + 1] when it follows as an argument of its own, empty when there
// is none); null when it is no option's.
const option_row* row_for(int argc, char** argv, int* i, std::string* value) {
  const char* a = argv[*i];
  for (const option_row& r : option_table) {
    if (std::strcmp(a, r.name) == 0 || (r.alias && std::strcmp(a, r.alias) == 0)) {
      // Whatever follows is taken, even another option: "--part --loop" tries "--loop" as the
      // part. A value missing at the end of the line becomes empty, which the set functions
      // refuse, so the user reads what the option needs.
      if (r.value) *value = *i + 1 < argc ? argv[++*i] : "";
      return &r;
    }
    // The '=' has to follow the name directly. "--capture-fps=60" also begins with "--capture",
    // but there the next character is '-', so the search goes on to the right row whatever the
    // table's order.
    const size_t n = std::strlen(r.name);
    if (r.value && std::strncmp(a, r.name, n) == 0 && a[n] == '=') {
      *value = a + n + 1;
      return &r;
    }
  }
  // Also the answer for "--loop=1": a row without a value has no '=' form, so parse_options
  // reports an unknown option.
  return nullptr;
}

}  // namespace

std::string options_help() {
  std::string text = help_head;
  for (const option_row& r : option_table) {
    const std::string spellings = std::string(spellings_at, ' ') + spellings_of(r);
    text += spellings;
    // Keeps at least two spaces between the columns. "--part P, --part=P" takes 18 characters and
    // 2 of indent, and 20 + 2 just fits 22; "--renderer R, --renderer=R" reaches 28, so its help
    // starts on the next line.
    if (spellings.size() + 2 <= help_at) {
      text += std::string(help_at - spellings.size(), ' ');
    } else {
      text += "\n" + std::string(help_at, ' ');
    }
    append_wrapped(r.help, &text);
  }
  return text + help_tail;
}

host_options parse_options(int argc, char** argv) {
  host_options o;
  // Gives the show a program name even when argv is empty. The cast only matches argv's type; the
  // literal must not be written to.
  o.show_args.push_back(argc > 0 ? argv[0] : const_cast<char*>("kelvar"));
  std::vector<std::string> given;  // the options' names, in order
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    std::string value;
    // May move i on to the value's argument, while a keeps pointing at the option as it was typed.
    const option_row* r = row_for(argc, argv, &i, &value);
    if (r && r->set) {
      if (!r->set(value, &o)) {
        // A row whose set can return false must have needs filled in, since appending a null
        // pointer to a std::string is undefined. The rows without a value always return true and
        // can leave it null.
        o.error = std::string(r->name) + " needs " + r->needs;
        return o;
      }
      given.push_back(r->name);
    } else if (!r && std::strncmp(a, "--", 2) == 0) {
      // Two dashes mark an option of the host; "-x" or a plain word without a row goes to the show
      // instead.
      o.error = std::string("unknown option ") + a;
      return o;
    } else {
      // Reached by /SC, whose row has no set, and by arguments without a row. Neither takes a
      // value, so i still points at the argument itself.
      o.show_args.push_back(argv[i]);
    }
  }
  // Ends the list as argv itself ends; main subtracts one for it when it counts the arguments. The
  // early returns above skip this, so show_args may be unfinished when error is set.
  o.show_args.push_back(nullptr);
  // Needed where the stored value cannot tell: "--part pictures" leaves first_part at its default,
  // yet it still clashes with --from.
  const auto is_given = [&](const char* name) {
    return std::find(given.begin(), given.end(), name) != given.end();
  };
  // One chain, so a single clash is reported, and later tests can build on earlier ones: past this
  // point a capture path has an extension that is known.
  if (!o.capture.path.empty() && !capture_format_for(o.capture.path)) {
    o.error =
        "cannot capture to " + o.capture.path + ": the name must end in " + capture_extensions;
  } else if (!o.capture.path.empty() && !o.dump_dir.empty()) {
    o.error = "--capture and --dump-frames cannot be used together";
  } else if (!o.capture.path.empty() && o.loop) {
    // A looping show never ends, so its capture would never be complete.
    o.error = "--capture and --loop cannot be used together";
  } else if ((o.from || o.to) && o.capture.path.empty() && o.dump_dir.empty()) {
    o.error = "--from and --to go with --capture or --dump-frames";
  } else if ((o.from || o.to) && (o.loop || o.unpaced)) {
    // The ranges count refreshes of the whole show as it plays once, paced.
    o.error =
        std::string("--from and --to cannot be used with ") + (o.loop ? "--loop" : "--unpaced");
  } else if (o.from && is_given("--part")) {
    o.error = "--from and --part cannot be used together";
  } else if (o.to && o.to < std::max(o.from, range_first_tick(o.first_part))) {
    // The run starts at the later of --from and its first part's start, so "--part torus --to
    // pictures" is refused even without --from. With --from X the maximum is X itself, as the part
    // holding X cannot start after it. Equal ends pass: --from 100 --to 100 is one refresh.
    o.error = "--to " + std::to_string(o.to) + " is before --from " +
              std::to_string(std::max(o.from, range_first_tick(o.first_part)));
  } else if (o.study && (o.loop || o.unpaced || o.headless)) {
    // Seeks replay the show paced to the display and end where it ends; a
    // dump, a capture or a headless run has no viewer to use its keys.
    const char* other = o.loop                  ? "--loop"
                        : o.unpaced             ? "--unpaced"
                        : !o.dump_dir.empty()   ? "--dump-frames"
                        : !o.capture.path.empty() ? "--capture"
                        : o.key_at              ? "--key-at"
                                                : "--headless";
    // The dump, the capture and --key-at are tried before --headless because they switch headless
    // on themselves: "--study --key-at 500" names --key-at, not an option the user never typed.
    o.error = std::string("--study and ") + other + " cannot be used together";
  } else if ((is_given("--capture-fps") || is_given("--capture-size")) && o.capture.path.empty()) {
    // Asks what was typed, since a stored number does not show whether it is the default or was
    // given by hand.
    o.error = "--capture-fps and --capture-size go with --capture";
  } else if ((o.capture.blend || o.capture.timecode) && o.capture.path.empty()) {
    o.error = "--capture-blend and --capture-timecode go with --capture";
  } else if (o.capture.blend &&
             (o.capture.fps < capture_blend_fps_min || o.capture.fps > capture_blend_fps_max)) {
    // Both ends are allowed.
    o.error = "--capture-blend needs --capture-fps from " + std::to_string(capture_blend_fps_min) +
              " to " + std::to_string(capture_blend_fps_max) +
              " (at most a few refreshes mixed in a frame)";
  }
  return o;
}
