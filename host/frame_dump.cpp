#include "host/frame_dump.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/quit.h"
#include "framework/vga.h"
#include "host/png_write.h"
#include "host/scanout.h"

namespace {

std::string dump_dir;
std::FILE* tsv = nullptr;
uint64_t frames_written = 0;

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

// A frame of ours: five digits and ".png".
bool is_frame_name(const char* name) {
  for (int i = 0; i < 5; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return std::strcmp(name + 5, ".png") == 0;
}

// An earlier dump's frames and list go, so the folder holds one dump only;
// anything else in it stays.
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

}  // namespace

bool frame_dump_start(const std::string& dir) {
  dump_dir = dir;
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
  return true;
}

void frame_dump_scanout(uint64_t tick) {
  if (quit_signal_pending())
    quit_if_stopped("; the dump stopped after " + std::to_string(frames_written) + " frames");
  static uint8_t pixels[vga_bytes];
  static uint8_t palette[768];
  scanout_indexed(pixels, palette);
  char name[32];
  std::snprintf(name, sizeof name, "%05llu.png", static_cast<unsigned long long>(tick));
  // Written under a temporary name and renamed when whole: a frame's name
  // only ever holds a complete file.
  const std::string path = dump_dir + "/" + name;
  const std::string temp = dump_dir + "/." + name + ".part";
  std::string error;
  if (!png_write_indexed(temp, pixels, vga_width, vga_height, palette, &error)) {
    unlink(temp.c_str());
    give_up(path, error);
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    unlink(temp.c_str());
    give_up(path, why);
  }
  // Each row after its frame and flushed, so the list names exactly the
  // frames on disk whenever the run ends.
  if (std::fprintf(tsv, "%llu\t%s\t%u\t%s\n", static_cast<unsigned long long>(tick),
                   vga_label_part(), vga_label_step(), name) < 0 ||
      std::fflush(tsv) != 0) {
    const std::string why = std::strerror(errno);
    unlink(path.c_str());
    give_up(dump_dir + "/frames.tsv", why);
  }
  ++frames_written;
}

bool frame_dump_finish() {
  if (!tsv) return true;
  const bool ok = std::fclose(tsv) == 0;
  tsv = nullptr;
  if (!ok) std::fprintf(stderr, "kelvar: cannot write %s/frames.tsv\n", dump_dir.c_str());
  return ok;
}
