// What a new user might do to the program, and what it must do then: each
// case prepares a folder, runs the program in it, and says the exit status
// and a line it must print (or that the run must finish at all).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/keysym.h>

#include "tests/faults/xvfb.h"
#include "tests/framework/machine.h"
#include "tests/host/kelvar_child.h"
#include "tests/support/read_file.h"

namespace {

const std::string data_dir = std::string(KELVAR_SOURCE_DIR) + "/data";

// Any status the program ends with by itself (0 or 1), for runs whose
// outcome depends on where memory runs out.
constexpr int ends_by_itself = -2;

struct fault_case {
  const char* name;
  std::function<void(const std::string& dir)> prepare;
  std::vector<std::string> args;
  int status;
  const char* says = "";  // on standard error; "" for nothing in particular
  // While the program runs (given its process id and folder), e.g. a signal.
  std::function<void(const child_process& c, const std::string& dir)> meanwhile = nullptr;
  // Afterwards: what it left in its folder.
  std::function<void(const std::string& dir, const program_run& r)> check = nullptr;
  long file_limit = 0;
  // > 0: the address space allowed is this many bytes more than the least
  // the program can load in.
  long memory_headroom = 0;
  // > 0: the run gets a window on an X server of this depth, running_xvfb.
  int xvfb_depth = 0;
  // NAME=value settings for the run; "@" stands for its folder.
  std::vector<std::string> environment = {};
  // Not empty: the file in the run's folder to run instead of the built
  // program (a copy that prepare made).
  std::string program = "";
  // Runs in the child just before the program starts: what its process
  // inherits (closed descriptors, limits).
  std::function<void()> in_child = nullptr;
};

xvfb running_xvfb;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits (for a bounded while) until the file holds at least n lines.
void wait_for_lines(const std::string& path, size_t n) {
  for (int i = 0; i < 3000 && lines_of(read_file(path)).size() < n; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The names in dir, but for its own entries and the dump's lock.
std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) names.insert(e->d_name);
    closedir(d);
  }
  for (const char* own : {".", "..", ".kelvar-dump.lock"}) names.erase(own);
  return names;
}

// What a run in a folder without the music says first.
const std::string no_music_line =
    "kelvar: cannot read the music module SCEESIK.XM; the show runs without music\n";

// Five digits or more (a looping dump's are wider), then ".png".
bool is_frame_name(const std::string& n) {
  const size_t digits = n.find_first_not_of("0123456789");
  return digits >= 5 && digits != std::string::npos && n.substr(digits) == ".png";
}

// frames.tsv names exactly the numbered PNGs in dir, each a whole PNG (it
// ends with the IEND chunk), and no temporary file is left. The number of
// frames.
size_t expect_consistent_dump(const std::string& dir) {
  const std::vector<std::string> rows = lines_of(read_file(dir + "/frames.tsv"));
  EXPECT_FALSE(rows.empty());
  std::set<std::string> listed;
  for (size_t i = 1; i < rows.size(); ++i) listed.insert(rows[i].substr(rows[i].rfind('\t') + 1));
  std::set<std::string> frames;
  for (const std::string& n : names_in(dir)) {
    EXPECT_EQ(n.find(".part"), std::string::npos) << n;
    if (!is_frame_name(n)) continue;
    frames.insert(n);
    const std::string png = read_file(dir + "/" + n);
    EXPECT_TRUE(png.size() > 12 && png.compare(png.size() - 8, 8, "IEND\xae\x42\x60\x82") == 0)
        << n;
  }
  EXPECT_EQ(frames, listed);
  return listed.size();
}

// Waits (for a bounded while) until the process has a file in dir open:
// a capture's file being written, named or not.
void wait_for_file_in(pid_t pid, const std::string& dir) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (int i = 0; i < 3000; ++i) {
    std::error_code e;
    for (const auto& fd : std::filesystem::directory_iterator(fds, e)) {
      const std::string target = std::filesystem::read_symlink(fd.path(), e).string();
      if (target.rfind(dir + "/", 0) == 0) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Waits (for a bounded while) until the process catches sig.
void wait_for_handler(pid_t pid, int sig) {
  const std::string status = "/proc/" + std::to_string(pid) + "/status";
  for (int i = 0; i < 3000; ++i) {
    const std::string text = read_file(status);
    const size_t at = text.find("SigCgt:");
    if (at != std::string::npos && (std::stoull(text.substr(at + 7), nullptr, 16) >> (sig - 1) & 1))
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void stop_with(pid_t pid, const std::string& dir, int sig) {
  wait_for_lines(dir + "/d/frames.tsv", 20);
  kill(pid, sig);
}

// Waits (for a bounded while) until the file holds at least n bytes.
void wait_for_bytes(const std::string& path, size_t n) {
  for (int i = 0; i < 3000 && read_file(path).size() < n; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The window's sound as SDL's disk driver wrote it (16-bit stereo) ends in
// silence that loud music reached down a 5 ms ramp: no frame of the last
// 240 before the silence is louder than the ramp allows there (8 frames of
// slack for its foot, where the faded frames round to 0 on both sides).
void expect_sound_fades_into_silence(const std::string& file) {
  const std::string bytes = read_file(file);
  std::vector<int16_t> sound(bytes.size() / 2);
  std::memcpy(sound.data(), bytes.data(), sound.size() * 2);
  size_t silent_from = sound.size() / 2;
  while (silent_from > 0 && sound[2 * silent_from - 2] == 0 && sound[2 * silent_from - 1] == 0)
    --silent_from;
  ASSERT_GT(silent_from, 48000u) << "less than a second of sound";
  ASSERT_LT(silent_from, sound.size() / 2) << "the sound does not end in silence";
  constexpr size_t ramp = 240;
  int before_ramp = 0;
  for (size_t i = silent_from - ramp - 4800; i < silent_from - ramp; ++i)
    before_ramp = std::max({before_ramp, std::abs(sound[2 * i]), std::abs(sound[2 * i + 1])});
  EXPECT_GT(before_ramp, 2000) << "the music was not playing where it stopped";
  for (size_t d = 1; d <= ramp; ++d) {
    const size_t i = silent_from - d;
    const int allowed = static_cast<int>(32768 * (d + 8) / ramp);
    ASSERT_LE(std::max(std::abs(sound[2 * i]), std::abs(sound[2 * i + 1])), allowed)
        << d << " frames before the silence";
  }
}

// The least address space (to 1 MiB) the program starts in at all: below
// it the loader cannot map the libraries.
long least_memory_to_load() {
  static long least = [] {
    long low = 16L << 20, high = 4096L << 20;
    const std::string dir = temp_dir();
    while (high - low > (1L << 20)) {
      const long mid = (low + high) / 2;
      const program_run r = finish_child(start_kelvar({"--help"}, dir, 0, mid));
      (r.status == 1 ? high : low) = mid;
    }
    return high;
  }();
  return least;
}

void copy_pictures(const std::string& dir) {
  for (const char* f : {"1.dgf", "2.dgf", "3.dgf", "4.dgf", "5.dgf"})
    std::ofstream(dir + "/" + f, std::ios::binary)
        << std::ifstream(data_dir + "/" + f, std::ios::binary).rdbuf();
}

// The pictures, and random bytes where the music module belongs.
void pictures_and_module_of_random_bytes(const std::string& dir) {
  copy_pictures(dir);
  std::ofstream(dir + "/SCEESIK.XM") << std::string(5000, 'x');
}

void copy_all_data(const std::string& dir) {
  copy_pictures(dir);
  std::ofstream(dir + "/SCEESIK.XM", std::ios::binary)
      << std::ifstream(data_dir + "/SCEESIK.XM", std::ios::binary).rdbuf();
}

#if !defined(__has_feature)
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || \
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitized_build = true;
#else
constexpr bool sanitized_build = false;
#endif

// A whole headless show with only headroom bytes of address space more than
// the least the program loads in.
fault_case low_memory_case(const char* name, long headroom) {
  return {
      .name = name,
      .prepare = copy_all_data,
      .args = {"--headless"},
      .status = ends_by_itself,
      .memory_headroom = headroom,
  };
}

// A window of the shape args ask for shows the tunnel at place (x and y
// checked only where the window's place is the program's to choose), and
// Escape then ends the program.
fault_case window_place_case(const char* name, std::vector<std::string> args, pixel_rect place) {
  args.insert(args.begin(), {"--part", "tunnel"});
  fault_case c{.name = name, .prepare = copy_all_data, .args = args, .status = 0};
  c.meanwhile = [place](const child_process&, const std::string&) {
    EXPECT_TRUE(xvfb_wait_for_picture(running_xvfb));
    const pixel_rect shown = xvfb_window_place(running_xvfb);
    EXPECT_EQ(shown.w, place.w);
    EXPECT_EQ(shown.h, place.h);
    if (place.y != 0 || place.w == 800) {
      EXPECT_EQ(shown.x, place.x);
      EXPECT_EQ(shown.y, place.y);
    }
    EXPECT_TRUE(xvfb_send_key(running_xvfb, XK_Escape));
  };
  c.check = [](const std::string&, const program_run& r) {
    EXPECT_EQ(r.err, "kelvar: stopped by Escape\n");
  };
  c.xvfb_depth = 24;
  return c;
}

// The process hands over standard output on a pipe nobody reads.
void stdout_to_closed_pipe() {
  int ends[2];
  if (pipe(ends) != 0) _exit(97);
  close(ends[0]);
  dup2(ends[1], 1);
  close(ends[1]);
}

// A thread's stack is as big as the stack limit: at twice the machine's
// memory and swap, more than the kernel lets one mapping commit, no thread
// can be created, while the program's own allocations (and, for root too,
// everything else) go on as before. Not far more: a thread sanitizer wants
// the libraries mapped where they are when the stack limit is small.
void no_thread_can_start() {
  struct sysinfo machine;
  if (sysinfo(&machine) != 0) _exit(95);
  const rlim_t stack = 2 * (rlim_t{machine.totalram} + machine.totalswap) * machine.mem_unit;
  const rlimit r{stack, stack};
  setrlimit(RLIMIT_STACK, &r);
}

// The run may use one core only, the first it may use now.
void on_one_core() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) _exit(95);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &cores)) {
      CPU_ZERO(&cores);
      CPU_SET(c, &cores);
      if (sched_setaffinity(0, sizeof cores, &cores) != 0) _exit(95);
      return;
    }
}

// Ends the run if it has not ended by itself within the time a run of the
// program takes at most here, so a hang fails the row instead of the suite.
void must_end_within(pid_t pid, int seconds) {
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  for (int i = 0; i < seconds * 100; ++i) {
    const std::string text = read_file(stat);
    const size_t paren = text.rfind(')');
    if (paren == std::string::npos || text.compare(paren + 2, 1, "Z") == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
}

// The names left beside a product: the data the run was given, the
// product, and nothing hidden or half-written.
std::set<std::string> data_and(const std::set<std::string>& products) {
  std::set<std::string> names{"1.dgf", "2.dgf", "3.dgf", "4.dgf", "5.dgf", "SCEESIK.XM"};
  names.insert(products.begin(), products.end());
  return names;
}

// The program copied into the run's folder with one of its modules cut to
// half its size, as an interrupted copy leaves it.
void program_with_half_module(const std::string& dir, const char* module) {
  copy_all_data(dir);
  const std::filesystem::path built = std::filesystem::path(KELVAR_PROGRAM).parent_path();
  std::filesystem::copy_file(KELVAR_PROGRAM, dir + "/kelvar");
  const std::string whole = read_file((built / module).string());
  std::ofstream(dir + "/" + module, std::ios::binary) << whole.substr(0, whole.size() / 2);
}

std::string half_module_line(const std::string& dir, const char* module) {
  const std::filesystem::path built = std::filesystem::path(KELVAR_PROGRAM).parent_path();
  const size_t whole = read_file((built / module).string()).size();
  return dir + "/" + module + " is cut short (" + std::to_string(whole / 2) + " of " +
         std::to_string(whole) + " bytes) and was not loaded";
}

const char* const tunnel_short[] = {"--part", "tunnel", "--key-at", "1500"};
std::vector<std::string> short_show(std::vector<std::string> args) {
  args.insert(args.end(), std::begin(tunnel_short), std::end(tunnel_short));
  return args;
}

const char mkv_magic[] = "\x1a\x45\xdf\xa3";

const fault_case cases[] = {
    {
        .name = "module that is a FIFO nobody writes to",
        .prepare = [](const std::string& dir) { mkfifo((dir + "/SCEESIK.XM").c_str(), 0644); },
        .args = {"--headless"},
        .status = 1,
        .says = "cannot read the music module SCEESIK.XM; the show runs without music",
    },
    {
        .name = "module that is a directory",
        .prepare = [](const std::string& dir) { mkdir((dir + "/SCEESIK.XM").c_str(), 0755); },
        .args = {"--headless"},
        .status = 1,
        .says = "cannot read the music module SCEESIK.XM",
    },
    {
        .name = "module that is random bytes",
        .prepare =
            [](const std::string& dir) {
              std::ofstream(dir + "/SCEESIK.XM") << std::string(5000, 'x');
            },
        .args = {"--headless"},
        .status = 1,
        .says = "is not a playable music module",
    },
    // The module is made on a thread of its own; on one core, or where no
    // thread can start, on the show's: the same line either way.
    {
        .name = "module that is random bytes, on one core",
        .prepare = pictures_and_module_of_random_bytes,
        .args = {"--headless"},
        .status = 1,
        .says = "kelvar: SCEESIK.XM is not a playable music module; the show runs without music",
        .in_child = on_one_core,
    },
    {
        .name = "module that is random bytes where no thread can start",
        .prepare = pictures_and_module_of_random_bytes,
        .args = {"--headless"},
        .status = 1,
        .says = "kelvar: SCEESIK.XM is not a playable music module; the show runs without music",
        .in_child = no_thread_can_start,
    },
    {
        .name = "picture files that are directories",
        .prepare =
            [](const std::string& dir) {
              for (const char* f : {"1.dgf", "3.dgf"}) mkdir((dir + "/" + f).c_str(), 0755);
            },
        .args = {"--headless"},
        .status = 1,
    },
    {
        .name = "pictures but no module",
        .prepare = copy_pictures,
        .args = {"--headless"},
        .status = 1,
        .says = "cannot read the music module",
    },
    {
        .name = "module cut off after 1000 bytes",
        .prepare =
            [](const std::string& dir) {
              copy_pictures(dir);
              std::ofstream(dir + "/SCEESIK.XM", std::ios::binary)
                  << read_file(data_dir + "/SCEESIK.XM").substr(0, 1000);
            },
        .args = {"--headless", "--part", "tunnel", "--key-at", "1500"},
        .status = 1,
    },
    {
        .name = "a display that is not there",
        .prepare = copy_all_data,
        .args = {"--part", "tunnel"},
        .status = 1,
        .says = "kelvar: no display could be opened",
        .environment = {"DISPLAY=:987"},
    },
    {
        .name = "dump into a file",
        .prepare = [](const std::string& dir) { std::ofstream(dir + "/d") << "a file"; },
        .args = {"--dump-frames", "d"},
        .status = 0,
        .says = "kelvar: cannot write d/.kelvar-dump.lock: Not a directory",
        .check = [](const std::string& dir,
                    const program_run&) { EXPECT_EQ(read_file(dir + "/d"), "a file"); },
    },

    // Stop signals end every mode with status 0 and one line; a dump then
    // holds only whole frames, all of them listed.
    {
        .name = "SIGTERM during a frame dump",
        .prepare = [](const std::string&) {},
        .args = {"--dump-frames", "d"},
        .status = 0,
        .says = "kelvar: stopped by SIGTERM; the dump stopped after ",
        .meanwhile = [](const child_process& c,
                        const std::string& dir) { stop_with(c.pid, dir, SIGTERM); },
        .check =
            [](const std::string& dir, const program_run& r) {
              const size_t n = expect_consistent_dump(dir + "/d");
              EXPECT_NE(r.err.find("after " + std::to_string(n) + " frames"), std::string::npos)
                  << r.err;
            },
    },
    {
        .name = "SIGINT during a frame dump",
        .prepare = [](const std::string&) {},
        .args = {"--dump-frames", "d"},
        .status = 0,
        .says = "kelvar: stopped by SIGINT; the dump stopped after ",
        .meanwhile = [](const child_process& c,
                        const std::string& dir) { stop_with(c.pid, dir, SIGINT); },
        .check = [](const std::string& dir,
                    const program_run&) { expect_consistent_dump(dir + "/d"); },
    },
    {
        .name = "SIGINT during a looping headless run",
        .prepare = [](const std::string&) {},
        .args = {"--headless", "--loop"},
        .status = 0,
        .says = "kelvar: stopped by SIGINT",
        .meanwhile =
            [](const child_process& c, const std::string&) {
              wait_for_handler(c.pid, SIGINT);
              kill(c.pid, SIGINT);
            },
    },

    {
        .name = "dump into a folder whose parents are missing",
        .prepare = [](const std::string&) {},
        .args = {"--dump-frames", "a/b/c", "--part", "tunnel", "--key-at", "1500"},
        .status = 1,
        .check = [](const std::string& dir,
                    const program_run&) { EXPECT_GT(expect_consistent_dump(dir + "/a/b/c"), 0u); },
    },
    {
        .name = "dump onto a full disk",
        .prepare = [](const std::string&) {},
        .args = {"--dump-frames", "d"},
        .status = 0,
        .says = "kelvar: cannot write d/00001.png: File too large",
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(lines_of(r.err).size(), 2u) << r.err;  // the music's line, and ours
              EXPECT_EQ(names_in(dir + "/d"), (std::set<std::string>{"frames.tsv"}));
            },
        .file_limit = 200,
    },
    {
        .name = "dump into a folder holding an earlier dump",
        .prepare =
            [](const std::string& dir) {
              mkdir((dir + "/d").c_str(), 0755);
              for (const char* f : {"00001.png", "99999.png", "frames.tsv", "1234.png", "notes.txt",
                                    "00001.png.old"})
                std::ofstream(dir + "/d/" + f) << "earlier";
            },
        .args = {"--dump-frames", "d", "--part", "tunnel", "--key-at", "1500"},
        .status = 1,
        .check =
            [](const std::string& dir, const program_run&) {
              expect_consistent_dump(dir + "/d");
              const std::set<std::string> names = names_in(dir + "/d");
              for (const char* kept : {"1234.png", "notes.txt", "00001.png.old"})
                EXPECT_TRUE(names.count(kept)) << kept;
              EXPECT_FALSE(names.count("99999.png"));
              EXPECT_FALSE(names.count("00001.png"));  // the tunnel's frames come later
            },
    },

    // An option's value that is itself an option.
    {
        .name = "--dump-frames followed by another option",
        .prepare = [](const std::string&) {},
        .args = {"--dump-frames", "--headless"},
        .status = 0,
        .says = "kelvar: --dump-frames needs a directory (see kelvar --help)",
        .check = [](const std::string& dir,
                    const program_run&) { EXPECT_TRUE(names_in(dir).empty()); },
    },
    {
        .name = "--capture followed by another option",
        .prepare = [](const std::string&) {},
        .args = {"--capture", "--headless"},
        .status = 0,
        .says = "kelvar: --capture needs a file name (see kelvar --help)",
    },
    {
        .name = "--dump-frames into ./-d",
        .prepare = [](const std::string&) {},
        .args = {"--dump-frames", "./-d", "--part", "tunnel", "--key-at", "1500"},
        .status = 1,
        .check = [](const std::string& dir,
                    const program_run&) { expect_consistent_dump(dir + "/-d"); },
    },

    {
        .name = "two runs dumping into one folder",
        .prepare = [](const std::string&) {},
        .args = {"--dump-frames", "d", "--loop"},
        .status = 0,
        .says = "kelvar: stopped by SIGTERM",
        .meanwhile =
            [](const child_process& c, const std::string& dir) {
              wait_for_lines(dir + "/d/frames.tsv", 20);
              const program_run second = run_kelvar({"--dump-frames", "d"}, dir);
              kill(c.pid, SIGTERM);
              EXPECT_EQ(second.status, 0) << second.err;
              EXPECT_EQ(second.err,
                        "kelvar: d is being written by another kelvar; not dumping there\n");
            },
        .check = [](const std::string& dir,
                    const program_run&) { expect_consistent_dump(dir + "/d"); },
    },

    // Memory running out anywhere, start-up included, ends the program by
    // itself: never an uncaught exception or a crash.
    low_memory_case("address space just enough to load", 1L << 19),
    low_memory_case("address space 1 MiB above the least", 1L << 20),
    low_memory_case("address space 2 MiB above the least", 2L << 20),
    low_memory_case("address space 3 MiB above the least", 3L << 20),
    {
        .name = "a 60 MB module with 16 MiB to spare",
        .prepare =
            [](const std::string& dir) {
              copy_pictures(dir);
              std::ofstream(dir + "/SCEESIK.XM") << std::string(60 << 20, 'x');
            },
        .args = {"--headless"},
        .status = 1,
        .says = "kelvar: not enough memory to read the music module SCEESIK.XM; the show runs "
                "without music",
        .memory_headroom = 16L << 20,
    },
    // x264 runs out first and says so with a line of its own, which the
    // person does not see; the program's one line names the encoder.
    {
        .name = "an .mp4 capture where x264 runs out of memory",
        .prepare = copy_all_data,
        .args = short_show({"--capture", "v.mp4"}),
        .status = 0,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err,
                        "kelvar: cannot write v.mp4: the libx264 encoder ran out of memory\n");
              EXPECT_EQ(names_in(dir), data_and({}));
            },
        .memory_headroom = 460L << 20,
    },

    // The process's surroundings: its standard descriptors, its limits, its
    // modules, inputs that are not files.
    {
        .name = "capture with standard error closed",
        .prepare = copy_pictures,
        .args = short_show({"--capture", "v.mkv", "--capture-size", "native"}),
        .status = 1,
        .check =
            [](const std::string& dir, const program_run&) {
              EXPECT_EQ(read_file(dir + "/v.mkv").substr(0, 4), mkv_magic);
              std::set<std::string> names = data_and({"v.mkv"});
              names.erase("SCEESIK.XM");
              EXPECT_EQ(names_in(dir), names);
            },
        .in_child = [] { close(2); },
    },
    {
        .name = "dump with standard input and output closed",
        .prepare = [](const std::string&) {},
        .args = short_show({"--dump-frames", "d"}),
        .status = 1,
        .check =
            [](const std::string& dir, const program_run&) {
              EXPECT_EQ(lines_of(read_file(dir + "/d/frames.tsv")).at(0),
                        "refresh\tpart\tstep\tfile");
              EXPECT_EQ(expect_consistent_dump(dir + "/d"), 24u);
            },
        .in_child =
            [] {
              close(0);
              close(1);
            },
    },
    {
        .name = "capture with standard output a pipe nobody reads",
        .prepare = copy_all_data,
        .args = short_show({"--capture", "v.mkv", "--capture-size", "native"}),
        .status = 1,
        .check =
            [](const std::string& dir, const program_run& r) {
              const std::vector<std::string> lines = lines_of(r.err);
              ASSERT_EQ(lines.size(), 2u) << r.err;
              EXPECT_EQ(lines[0].rfind("kelvar: wrote v.mkv: 0.34 s of video, ", 0), 0u) << r.err;
              EXPECT_EQ(lines[1],
                        "kelvar: standard output could not be written; its text was lost");
              EXPECT_EQ(read_file(dir + "/v.mkv").substr(0, 4), mkv_magic);
              EXPECT_EQ(names_in(dir), data_and({"v.mkv"}));
            },
        .in_child = stdout_to_closed_pipe,
    },
    {
        .name = "dump with standard output a pipe nobody reads",
        .prepare = copy_all_data,
        .args = short_show({"--dump-frames", "d"}),
        .status = 1,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err, "kelvar: standard output could not be written; its text was lost\n");
              EXPECT_EQ(expect_consistent_dump(dir + "/d"), 24u);
            },
        .in_child = stdout_to_closed_pipe,
    },
    {
        .name = "capture beyond the file-size limit",
        .prepare = copy_all_data,
        .args = short_show({"--capture", "v.mkv"}),
        .status = 0,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err, "kelvar: cannot write v.mkv: File too large\n");
              EXPECT_EQ(names_in(dir), data_and({}));
            },
        .file_limit = 100000,
    },
    {
        .name = "capture whose encoder threads cannot start",
        .prepare = copy_all_data,
        .args = short_show({"--capture", "v.mkv", "--capture-size", "native"}),
        .status = 0,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err,
                        "kelvar: cannot write v.mkv: cannot start an encoder thread (Resource "
                        "temporarily "
                        "unavailable)\n");
              EXPECT_EQ(names_in(dir), data_and({}));
            },
        .in_child = no_thread_can_start,
    },
    {
        .name = "dump whose encoder threads cannot start",
        .prepare = copy_all_data,
        .args = short_show({"--dump-frames", "d"}),
        .status = 1,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err, "");
              EXPECT_EQ(expect_consistent_dump(dir + "/d"), 24u);
            },
        .in_child = no_thread_can_start,
    },
    // The refresh timer runs on the show's own thread: a window without
    // sound needs no thread of the program's and plays to the end.
    {
        .name = "window without sound in which no thread can start",
        .prepare = copy_all_data,
        .args = {"--part", "tunnel"},
        .status = 1,
        .check =
            [](const std::string&, const program_run& r) {
              EXPECT_EQ(r.err, "kelvar: no sound output found; the show plays without sound\n");
            },
        .xvfb_depth = 24,
        .environment = {"SDL_AUDIODRIVER=no-such-driver"},
        .in_child = no_thread_can_start,
    },
    {
        .name = "the window module cut short",
        .prepare =
            [](const std::string& dir) { program_with_half_module(dir, "libkelvar_sdl.so"); },
        .args = {"--part", "tunnel"},
        .status = 1,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err,
                        "kelvar: no display could be opened (" +
                            half_module_line(dir, "libkelvar_sdl.so") +
                            "); playing headless (--capture FILE.mp4 makes a video of the show "
                            "instead)\n");
            },
        .xvfb_depth = 24,
        .program = "kelvar",
    },
    {
        .name = "the capture module cut short",
        .prepare =
            [](const std::string& dir) { program_with_half_module(dir, "libkelvar_capture.so"); },
        .args = short_show({"--capture", "v.mkv"}),
        .status = 0,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err, "kelvar: cannot capture: " +
                                   half_module_line(dir, "libkelvar_capture.so") + "\n");
              EXPECT_FALSE(names_in(dir).count("v.mkv"));
            },
        .program = "kelvar",
    },
    {
        .name = "picture file that is a FIFO nobody writes to",
        .prepare =
            [](const std::string& dir) {
              copy_all_data(dir);
              unlink((dir + "/2.dgf").c_str());
              mkfifo((dir + "/2.dgf").c_str(), 0644);
            },
        .args = {"--headless"},
        .status = 1,
        .meanwhile = [](const child_process& c, const std::string&) { must_end_within(c.pid, 60); },
        .check =
            [](const std::string&, const program_run& r) {
              EXPECT_EQ(
                  r.err,
                  "kelvar: cannot read the picture 2.dgf (not a regular file); it is skipped\n");
            },
    },
    {
        .name = "SIGTERM while /SC waits for an answer at a terminal",
        .prepare = copy_all_data,
        .args = {"--headless", "/SC"},
        .status = 0,
        .meanwhile =
            [](const child_process& c, const std::string&) {
              for (int i = 0;
                   i < 3000 && read_file(c.out_path).find("Output (1-") == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
              kill(c.pid, SIGTERM);
              must_end_within(c.pid, 10);
            },
        .check = [](const std::string&,
                    const program_run& r) { EXPECT_EQ(r.err, "kelvar: stopped by SIGTERM\n"); },
        .in_child =
            [] {
              // A terminal on standard input, its other side held open and silent.
              const int master = posix_openpt(O_RDWR | O_NOCTTY);
              if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(96);
              const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
              if (terminal < 0) _exit(96);
              dup2(terminal, 0);
              close(terminal);
            },
    },
    {
        .name = "--loop without a module",
        .prepare = copy_pictures,
        .args = {"--dump-frames", "d", "--loop", "--part", "tunnel", "--key-at", "1500"},
        .status = 0,
        .meanwhile =  // The second round has started when its first frames are listed.
        [](const child_process& c, const std::string& dir) {
          wait_for_lines(dir + "/d/frames.tsv", 60);
          kill(c.pid, SIGTERM);
        },
        .check =
            [](const std::string& dir, const program_run& r) {
              const std::vector<std::string> lines = lines_of(r.err);
              ASSERT_EQ(lines.size(), 2u) << r.err;
              EXPECT_EQ(
                  lines[0],
                  "kelvar: cannot read the music module SCEESIK.XM; the show runs without music");
              EXPECT_EQ(lines[1].rfind("kelvar: stopped by SIGTERM; the dump stopped after ", 0),
                        0u);
              EXPECT_GT(expect_consistent_dump(dir + "/d"), 24u);
            },
    },

    // The display: the X server going away, and one of 16 bits a pixel.
    {
        .name = "X server killed mid-show",
        .prepare = copy_all_data,
        .args = {"--loop"},
        .status = 0,
        .says = "kelvar: the display was lost (the X server connection closed); the show stopped",
        .meanwhile =
            [](const child_process&, const std::string&) {
              EXPECT_TRUE(xvfb_wait_for_window(running_xvfb));
              xvfb_stop(&running_xvfb);
            },
        .check = [](const std::string&,
                    const program_run& r) { EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err; },
        .xvfb_depth = 24,
    },
    {
        .name = "16-bit display",
        .prepare = copy_all_data,
        .args = {"--part", "tunnel", "--loop"},
        .status = 0,
        .says = "kelvar: stopped by SIGTERM",
        .meanwhile =
            [](const child_process& c, const std::string&) {
              EXPECT_TRUE(xvfb_wait_for_picture(running_xvfb)) << "the window stayed black";
              kill(c.pid, SIGTERM);
            },
        .xvfb_depth = 16,
    },

    // The sound output: none found and nobody to ask, or one that only
    // writes a file (SDL's disk driver), so the mixer thread runs all show.
    {
        .name = "window with no sound output and no terminal",
        .prepare = copy_all_data,
        .args = {"--part", "tunnel"},
        .status = 1,
        .says = "kelvar: no sound output found; the show plays without sound",
        .xvfb_depth = 24,
        .environment = {"SDL_AUDIODRIVER=no-such-driver"},
    },
    {
        .name = "/SC in a window without a terminal",
        .prepare = copy_all_data,
        .args = {"/SC"},
        .status = 0,
        .check =
            [](const std::string&, const program_run& r) {
              EXPECT_NE(r.out.find("Error config soundcard...\r\n"), std::string::npos) << r.out;
              EXPECT_EQ(r.err, "");
            },
        .xvfb_depth = 24,
    },
    // The program copied without the module it draws the window and plays
    // the sound with: it says why there is no window and plays on
    // headless, on the virtual clock.
    {.name = "the window module missing",
     .prepare =
         [](const std::string& dir) {
           copy_all_data(dir);
           std::filesystem::copy_file(KELVAR_PROGRAM, dir + "/kelvar");
         },
     .args = {"--part", "tunnel"},
     .status = 1,
     .check =
         [](const std::string& dir, const program_run& r) {
           EXPECT_EQ(r.err,
                     "kelvar: no display could be opened (" + dir +
                         "/libkelvar_sdl.so: cannot open shared object file: No such file or "
                         "directory); playing headless (--capture FILE.mp4 makes a video of "
                         "the show instead)\n");
           EXPECT_NE(r.out.find("Thanks for watching!"), std::string::npos) << r.out;
         },
     .xvfb_depth = 24,
     .program = "kelvar"},
    {
        .name = "whole show in a window, its sound written to a file",
        .prepare = copy_all_data,
        .args = {},
        .status = 1,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_NE(r.out.find("Thanks for watching!"), std::string::npos) << r.out;
              // At least 25 of the show's 29.6 seconds of 16-bit stereo, not all silence.
              const std::string sound = read_file(dir + "/sound.raw");
              EXPECT_GT(sound.size(), 25u * 48000 * 4);
              EXPECT_NE(sound.find_first_not_of('\0'), std::string::npos);
            },
        .xvfb_depth = 24,
        .environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=@/sound.raw"},
    },

    // The dump's and the capture's own files: created new, never through
    // anything planted at their names; nothing stale of theirs left.
    {
        .name = "dump with a link planted at a frame's temporary name while it runs",
        .prepare =
            [](const std::string& dir) { std::ofstream(dir + "/keep.txt") << "the person's"; },
        .args = {"--dump-frames", "d"},
        .status = 0,
        .meanwhile =
            [](const child_process&, const std::string& dir) {
              wait_for_lines(dir + "/d/frames.tsv", 20);
              symlink("../keep.txt", (dir + "/d/.02000.png.part").c_str());
            },
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err, no_music_line + "kelvar: cannot write d/02000.png: File exists\n");
              EXPECT_EQ(read_file(dir + "/keep.txt"), "the person's");
              EXPECT_TRUE(std::filesystem::is_symlink(dir + "/d/.02000.png.part"));
              EXPECT_FALSE(std::filesystem::exists(dir + "/d/02000.png"));
            },
    },
    {
        .name = "dump into a folder holding a killed dump's temporaries and wider frames",
        .prepare =
            [](const std::string& dir) {
              std::ofstream(dir + "/keep.txt") << "the person's";
              mkdir((dir + "/d").c_str(), 0755);
              for (const char* f : {".00001.png.part", "123456.png", "0000001477.png", "1234.png"})
                std::ofstream(dir + "/d/" + f) << "earlier";
              symlink("../keep.txt", (dir + "/d/.01477.png.part").c_str());
            },
        .args = {"--dump-frames", "d", "--part", "tunnel", "--key-at", "1500"},
        .status = 1,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(r.err, no_music_line);
              EXPECT_EQ(expect_consistent_dump(dir + "/d"), 24u);
              EXPECT_EQ(read_file(dir + "/keep.txt"), "the person's");
              const std::set<std::string> names = names_in(dir + "/d");
              EXPECT_TRUE(names.count("1234.png"));
              for (const char* gone :
                   {".00001.png.part", ".01477.png.part", "123456.png", "0000001477.png"})
                EXPECT_FALSE(names.count(gone)) << gone;
            },
    },
    {
        .name = "looping dump names its frames with room to count for years",
        .prepare = [](const std::string&) {},
        .args = {"--dump-frames", "d", "--loop"},
        .status = 0,
        .meanwhile = [](const child_process& c,
                        const std::string& dir) { stop_with(c.pid, dir, SIGTERM); },
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_NE(r.err.find("kelvar: stopped by SIGTERM; the dump stopped after "),
                        std::string::npos)
                  << r.err;
              EXPECT_GT(expect_consistent_dump(dir + "/d"), 0u);
              EXPECT_TRUE(names_in(dir + "/d").count("0000000001.png"));
            },
    },
    {
        .name = "capture to a name of 250 bytes",
        .prepare = [](const std::string&) {},
        .args = {"--capture", std::string(246, 'v') + ".mkv", "--capture-size", "native", "--part",
                 "tunnel", "--key-at", "1500"},
        .status = 1,
        .check =
            [](const std::string& dir, const program_run& r) {
              EXPECT_EQ(lines_of(r.err).size(), 2u)
                  << r.err;  // the music's line, and the closing one
              EXPECT_EQ(names_in(dir), (std::set<std::string>{std::string(246, 'v') + ".mkv"}));
            },
    },
    {
        .name = "capture killed with SIGKILL",
        .prepare = [](const std::string&) {},
        .args = {"--capture", "v.mkv", "--capture-size", "native"},
        .status = -1,
        .meanwhile =
            [](const child_process& c, const std::string& dir) {
              wait_for_file_in(c.pid, dir);
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
              kill(c.pid, SIGKILL);
            },
        .check = [](const std::string& dir,
                    const program_run&) { EXPECT_TRUE(names_in(dir).empty()); },
    },
    {
        .name = "two captures to one file",
        .prepare = [](const std::string&) {},
        .args = {"--capture", "v.mkv"},
        .status = 0,
        .says = "kelvar: capture stopped by SIGTERM; v.mkv not written",
        .meanwhile =
            [](const child_process& c, const std::string& dir) {
              wait_for_file_in(c.pid, dir);
              const program_run second =
                  run_kelvar({"--capture", "v.mkv", "--capture-size", "native", "--part", "tunnel",
                              "--key-at", "1500"},
                             dir);
              kill(c.pid, SIGTERM);
              EXPECT_EQ(second.status, 0) << second.err;
              EXPECT_EQ(second.err,
                        "kelvar: v.mkv is being written by another kelvar; not capturing "
                        "there\n");
            },
        .check = [](const std::string& dir,
                    const program_run&) { EXPECT_TRUE(names_in(dir).empty()); },
    },

    // The window's keys and its life among other clients, the lines a
    // person sees when there is none, and the window's options.
    {
        .name = "Escape in a window without --loop",
        .prepare = copy_all_data,
        .args = {"--part", "tunnel"},
        .status = 0,
        .meanwhile =
            [](const child_process&, const std::string&) {
              EXPECT_TRUE(xvfb_wait_for_picture(running_xvfb));
              EXPECT_TRUE(xvfb_send_key(running_xvfb, XK_Escape));
            },
        .check =
            [](const std::string&, const program_run& r) {
              EXPECT_EQ(r.err, "kelvar: stopped by Escape\n");
              EXPECT_EQ(r.out.find("Thanks for watching!"), std::string::npos) << r.out;
            },
        .xvfb_depth = 24,
    },
    {
        .name = "the window destroyed by another client",
        .prepare = copy_all_data,
        .args = {"--loop"},
        .status = 0,
        .meanwhile =
            [](const child_process&, const std::string&) {
              EXPECT_TRUE(xvfb_wait_for_picture(running_xvfb));
              EXPECT_TRUE(xvfb_destroy_window(running_xvfb));
            },
        .check =
            [](const std::string&, const program_run& r) {
              // BadWindow or BadDrawable, whichever request reaches the server first.
              const std::string says =
                  "kelvar: the window was lost (the X server refused a request: Bad";
              EXPECT_EQ(r.err.rfind(says, 0), 0u) << r.err;
              EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
              EXPECT_EQ(r.err.substr(r.err.size() - 19), "; the show stopped\n") << r.err;
            },
        .xvfb_depth = 24,
    },
    {
        .name = "no display and no XDG_RUNTIME_DIR",
        .prepare = copy_all_data,
        .args = {"--part", "tunnel"},
        .status = 1,
        .check =
            [](const std::string&, const program_run& r) {
              EXPECT_EQ(r.err,
                        "kelvar: no display could be opened (X11: DISPLAY is not set; Wayland: "
                        "XDG_RUNTIME_DIR is not set); playing headless (--capture FILE.mp4 makes a "
                        "video of the show instead)\n");
            },
        .environment = {"XDG_RUNTIME_DIR"},
    },  // a name alone: putenv takes it out
    {
        .name = "--window with a size below the least",
        .prepare = [](const std::string&) {},
        .args = {"--window", "200x150"},
        .status = 0,
        .check =
            [](const std::string&, const program_run& r) {
              EXPECT_EQ(
                  r.err,
                  "kelvar: --window needs WIDTHxHEIGHT from 320x240 to 16384x16384 (see kelvar "
                  "--help)\n");
              EXPECT_EQ(r.out, "");
            },
    },
    // Standard output a line at a time: the banner is in the log (a file
    // here; a pipe is buffered the same) while the show still runs.
    {
        .name = "the banner reaches a log at once",
        .prepare = [](const std::string&) {},
        .args = {"--headless", "--loop"},
        .status = 0,
        .says = "kelvar: stopped by SIGTERM",
        .meanwhile =
            [](const child_process& c, const std::string&) {
              wait_for_lines(c.out_path, 2);
              EXPECT_NE(read_file(c.out_path).find("Kelvar Demo OS"), std::string::npos);
              kill(c.pid, SIGTERM);
            },
    },
    // 80% of the tests' 800x600 screen holds 320x240 twice; full screen
    // covers it, with no window manager to ask.
    window_place_case("a window at its chosen size", {}, {0, 0, 640, 480}),
    window_place_case("--fullscreen on a bare X server", {"--fullscreen"}, {0, 0, 800, 600}),
    window_place_case("--window 800x480", {"--window=800x480"}, {0, 60, 800, 480}),
    // Under the sanitizers as a person runs the program, without the
    // suite's suppression file (a name alone: putenv takes it out): the
    // tori kept by design, and the window with the renderer SDL picks by
    // itself (Mesa's OpenGL under Xvfb, unloaded before the leak check),
    // not only its software one.
    {
        .name = "the torus part without the suite's leak suppressions",
        .prepare = copy_all_data,
        .args = {"--headless", "--part", "torus", "--key-at", "900"},
        .status = 1,
        .check = [](const std::string&, const program_run& r) { EXPECT_EQ(r.err, ""); },
        .environment = {"LSAN_OPTIONS"},
    },
    {
        .name = "a window with the default renderer, without the suite's leak suppressions",
        .prepare = copy_all_data,
        .args = {"--part", "tunnel"},
        .status = 1,
        .check = [](const std::string&, const program_run& r) { EXPECT_EQ(r.err, ""); },
        .xvfb_depth = 24,
        .environment = {"SDL_RENDER_DRIVER", "LSAN_OPTIONS"},
    },
    // Ctrl-C in the tunnel stops the music at full level: the window plays
    // it out down a ramp of a few milliseconds, not with a click.
    {
        .name = "Ctrl-C in the tunnel in a window, its sound written to a file",
        .prepare = copy_all_data,
        .args = {"--part", "tunnel"},
        .status = 0,
        .says = "stopped by SIGINT",
        .meanwhile =
            [](const child_process& c, const std::string& dir) {
              wait_for_handler(c.pid, SIGINT);
              wait_for_bytes(dir + "/sound.raw", 2 * 48000 * 4);
              kill(c.pid, SIGINT);
            },
        .check = [](const std::string& dir,
                    const program_run&) { expect_sound_fades_into_silence(dir + "/sound.raw"); },
        .xvfb_depth = 24,
        .environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=@/sound.raw"},
    },
};

// gtest names a case by its name, not its bytes.
void PrintTo(const fault_case& c, std::ostream* os) { *os << c.name; }

class Fault : public ::testing::TestWithParam<fault_case> {};

TEST_P(Fault, EndsAsItShould) {
  const fault_case& c = GetParam();
  if (c.memory_headroom > 0 && sanitized_build)
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
  if (c.xvfb_depth > 0) {
    if (!xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    running_xvfb = xvfb_start(c.xvfb_depth);
    ASSERT_FALSE(running_xvfb.display.empty()) << "Xvfb did not start";
  }
  const std::string dir = temp_dir();
  c.prepare(dir);
  const long memory = c.memory_headroom > 0 ? least_memory_to_load() + c.memory_headroom : 0;
  std::vector<std::string> environment;
  for (std::string setting : c.environment) {
    if (const size_t at = setting.find('@'); at != std::string::npos) setting.replace(at, 1, dir);
    environment.push_back(setting);
  }
  const std::string program = c.program.empty() ? "" : dir + "/" + c.program;
  const child_process child = start_kelvar(c.args, dir, c.file_limit, memory, running_xvfb.display,
                                           environment, program, c.in_child);
  if (c.meanwhile) c.meanwhile(child, dir);
  const program_run r = finish_child(child);
  xvfb_stop(&running_xvfb);
  running_xvfb = {};
  if (c.status == ends_by_itself) {
    EXPECT_TRUE(r.status == 0 || r.status == 1) << c.name << "\n" << r.err;
  } else {
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
  }
  EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
  if (*c.says) {
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << "\n" << r.err;
  }
  if (c.check) c.check(dir, r);
}

INSTANTIATE_TEST_SUITE_P(Table, Fault, ::testing::ValuesIn(cases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

}  // namespace
