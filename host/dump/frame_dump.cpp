#include "host/dump/frame_dump.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "framework/quit.h"
#include "framework/scanout.h"
#include "framework/vga.h"
#include "host/dump/dump_encoders.h"

namespace {

std::string dump_dir;
int name_digits = frame_dump_digits;
std::FILE* tsv = nullptr;
uint64_t frames_written = 0;
// The last frame handed to the encoders, to see an unchanged one.
uint8_t last_pixels[vga_bytes];
uint8_t last_palette[768];
std::shared_ptr<dump_png> last_png;

[[noreturn]] void give_up(const std::string& what, const std::string& why) {
  quit(0, "kelvar: cannot write " + what + ": " + why);
}

// mkdir -p: every missing folder on the way, then dir itself.
bool make_folders(const std::string& dir) {
  for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1)) {
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

// Held until the process ends (the lock goes with its descriptor), so a
// second run dumping into the same folder cannot interleave its frames.
bool lock_folder(const std::string& dir) {
  const std::string path = dir + "/.kelvar-dump.lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    std::fprintf(stderr, "kelvar: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    std::fprintf(stderr, "kelvar: %s is being written by another kelvar; not dumping there\n",
                 dir.c_str());
    close(fd);
    return false;
  }
  return true;
}

// The digits at the start of name, up to the tail given; -1 when name is
// not digits then exactly that tail.
int digits_before(const char* name, const char* tail) {
  int n = 0;
  while (name[n] >= '0' && name[n] <= '9') ++n;
  return std::strcmp(name + n, tail) == 0 ? n : -1;
}

// A frame of ours, of any dump's width: five digits or more and ".png"; or
// a temporary one left by a dump that was killed: "." then such a name and
// ".part".
bool is_frame_name(const char* name) {
  return digits_before(name, ".png") >= frame_dump_digits ||
         (name[0] == '.' && digits_before(name + 1, ".png.part") >= frame_dump_digits);
}

// An earlier dump's frames, its temporaries and its list go, so the folder
// holds one dump only; anything else in it stays. The folder is locked, so
// no temporary here is another run's.
bool remove_earlier_dump(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) {
    std::fprintf(stderr, "kelvar: cannot read %s: %s\n", dir.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = true;
  while (const dirent* e = readdir(d)) {
    if (!is_frame_name(e->d_name) && std::strcmp(e->d_name, "frames.tsv") != 0) continue;
    const std::string path = dir + "/" + e->d_name;
    if (unlink(path.c_str()) != 0) {
      std::fprintf(stderr, "kelvar: cannot remove %s: %s\n", path.c_str(), std::strerror(errno));
      ok = false;
      break;
    }
  }
  closedir(d);
  return ok;
}

// Renames a written frame to its name and lists it. On failure, why (and
// in *what the file that could not be written); "" when listed.
std::string list_frame(const dump_frame& f, std::string* what) {
  const std::string path = dump_dir + "/" + f.name;
  *what = path;
  if (!f.error.empty()) return f.error;
  if (rename(f.temp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    unlink(f.temp.c_str());
    return why;
  }
  // Each row after its frame and flushed, so the list names exactly the
  // frames on disk whenever the run ends.
  if (std::fprintf(tsv, "%llu\t%s\t%u\t%s\n", static_cast<unsigned long long>(f.tick), f.part,
                   f.step, f.name.c_str()) < 0 ||
      std::fflush(tsv) != 0) {
    const std::string why = std::strerror(errno);
    unlink(path.c_str());
    *what = dump_dir + "/frames.tsv";
    return why;
  }
  ++frames_written;
  return "";
}

// Every frame still in flight goes, once its encoder is done with it, and
// its temporary file with it (one that failed left none).
void discard_in_flight() {
  while (dump_frame* f = dump_encoders_oldest(true)) {
    if (f->error.empty()) unlink(f->temp.c_str());
    dump_encoders_release();
  }
}

// Lists a frame handed back; when it cannot be, no later frame is and the
// program ends with the one line.
void hand_back(dump_frame* f) {
  std::string what;
  const std::string why = list_frame(*f, &what);
  dump_encoders_release();
  if (!why.empty()) {
    discard_in_flight();
    give_up(what, why);
  }
}

// The frames written by now, in order (with wait: all those in flight).
void hand_back_written(bool wait) {
  while (dump_frame* f = dump_encoders_oldest(wait)) hand_back(f);
}

// A quit step: when the program ends by another way (a part running out of
// memory), the frames in flight are still listed, up to one that cannot
// be, so the dump holds what was drawn.
void list_in_flight_at_quit() {
  while (dump_frame* f = dump_encoders_oldest(true)) {
    std::string what;
    const bool listed = list_frame(*f, &what).empty();
    dump_encoders_release();
    if (!listed) {
      discard_in_flight();
      return;
    }
  }
}

}  // namespace

bool frame_dump_start(const std::string& dir, int digits, pc_host* host) {
  dump_dir = dir;
  name_digits = digits;
  if (!make_folders(dir)) {
    std::fprintf(stderr, "kelvar: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
    return false;
  }
  if (!lock_folder(dir) || !remove_earlier_dump(dir)) return false;
  const std::string path = dir + "/frames.tsv";
  tsv = std::fopen(path.c_str(), "w");
  if (!tsv) {
    std::fprintf(stderr, "kelvar: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  if (std::fputs("refresh\tpart\tstep\tfile\n", tsv) < 0 || std::fflush(tsv) != 0)
    give_up(path, std::strerror(errno));
  // Encoding is nearly all of a dump's time: a few threads share it, the
  // rest of the machine left to the show's thread and to others.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  dump_encoders_start(std::clamp(cores - 1, 1, 4));
  quit_register(list_in_flight_at_quit);
  *host = {.scanout = frame_dump_scanout, .finish = [](bool) { return frame_dump_finish(); }};
  return true;
}

void frame_dump_scanout(uint64_t tick) {
  if (quit_signal_pending()) {
    // The frames in flight are finished and listed first, so the count is
    // that of the list.
    hand_back_written(true);
    quit_if_stopped("; the dump stopped after " + std::to_string(frames_written) + " frames");
  }
  hand_back_written(false);
  dump_frame* f = dump_encoders_claim();
  while (!f) {
    hand_back(dump_encoders_oldest(true));
    f = dump_encoders_claim();
  }
  scanout_indexed(f->pixels, f->palette);
  f->tick = tick;
  f->part = vga_label_part();
  f->step = vga_label_step();
  char name[32];
  std::snprintf(name, sizeof name, "%0*llu.png", name_digits,
                static_cast<unsigned long long>(tick));
  f->name = name;
  // Written under a temporary name and renamed when whole: a frame's name
  // only ever holds a complete file.
  f->temp = dump_dir + "/." + name + ".part";
  // An unchanged frame is the same PNG: its bytes are written again
  // rather than encoded again.
  f->encode = !last_png || std::memcmp(f->pixels, last_pixels, vga_bytes) != 0 ||
              std::memcmp(f->palette, last_palette, sizeof last_palette) != 0;
  if (f->encode) {
    std::memcpy(last_pixels, f->pixels, vga_bytes);
    std::memcpy(last_palette, f->palette, sizeof last_palette);
    last_png = std::make_shared<dump_png>();
  }
  f->png = last_png;
  dump_encoders_submit(f);
}

bool frame_dump_finish() {
  if (!tsv) return true;
  hand_back_written(true);
  dump_encoders_stop();
  const bool ok = std::fclose(tsv) == 0;
  tsv = nullptr;
  if (!ok) std::fprintf(stderr, "kelvar: cannot write %s/frames.tsv\n", dump_dir.c_str());
  return ok;
}
