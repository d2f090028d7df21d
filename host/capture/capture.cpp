#include "host/capture/capture.h"

extern "C" {
#include <libavutil/log.h>
}

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/pcclock.h"
#include "framework/quit.h"
#include "framework/scanout.h"
#include "framework/soundkit.h"
#include "framework/soundkit_fade.h"
#include "framework/study.h"
#include "framework/vga.h"
#include "host/capture/capture_audio.h"
#include "host/capture/capture_blend.h"
#include "host/capture/capture_format.h"
#include "host/capture/capture_output.h"
#include "host/capture/capture_picture.h"
#include "host/capture/capture_progress.h"
#include "host/capture/capture_stderr.h"
#include "host/capture/capture_timecode.h"
#include "host/capture/capture_timing.h"
#include "host/capture/capture_video.h"
#include "host/capture/capture_writer.h"
#include "host/gentle.h"

namespace {

constexpr unsigned most_workers = 16;

// Encoders for a format that codes frames alone: one a core, within reason,
// leaving one to the show's thread and one to the writer where there are
// cores enough (the show's thread drawing is what the encoders wait for).
int encoder_workers(unsigned cores) {
  const unsigned n = cores > 4 ? cores - 2 : cores == 0 ? 1 : cores;
  return static_cast<int>(n < most_workers ? n : most_workers);
}

capture_settings settings;
std::string temp_path;  // "" while the file being written is anonymous
int temp_fd = -1;
AVRational video_time_base;
capture_output output;
capture_video video;
capture_audio audio;
capture_timecode timecode;
capture_writer writer;
capture_progress progress;
capture_stderr library_lines;
bool active = false;
bool discards_at_quit = false;

// The capture starts at the tick before the first scan-out it is given (0,
// the refreshes of the parts a show started later skips, or a range's
// start): times and sound count from there.
uint64_t first_tick = 0;
uint64_t last_tick = 0;
uint64_t video_frames = 0;  // frames the capture holds so far
// With --capture-blend: the scan-outs a frame mixes, and the frames made
// (each waits for the last scan-out it covers).
std::unique_ptr<capture_blender> blender;
uint64_t blended_frames = 0;
std::vector<uint8_t> blended_rgb;
uint64_t sound_frames = 0;  // sound frames from the show's start, the held ones too
// The newest frames of the kit's sound, held back from the writer: where
// the music ends (the capture finishes, or silence takes over) they fade
// out, so a show cut short ends without a click. Every frame before them
// is written as the kit rendered it.
std::vector<int16_t> held_sound;

uint8_t pixels[vga_bytes];
uint8_t palette[768];

std::string cannot_write(const std::string& why) {
  return "kelvar: cannot write " + settings.path + ": " + why;
}

// x264 says it ran out of memory only in a line of its own, which the
// person does not see; its encoder's failure then says so, naming it.
std::string reason(const std::string& why) {
  if (!library_lines.library_out_of_memory()) return why;
  return std::string("the ") + capture_format_for(settings.path)->video_codec +
         " encoder ran out of memory";
}

void say_cannot_write(const std::string& why) {
  capture_progress_clear(&progress);
  std::fprintf(stderr, "%s\n", cannot_write(why).c_str());
}

void discard();
[[noreturn]] void give_up(const std::string& why);

// Why a frame could not be sent: a writer that failed cancels the video, so
// its own reason (a full disk, the file-size limit) comes first.
std::string send_failure() {
  std::string why;
  return capture_writer_failed(&writer, &why) ? why : video.error;
}

// Blended frames up to (not including) frame `end` go to the encoders:
// those whose scan-outs have all come, or all of them at the capture's end.
void send_blended(uint64_t end, bool at_end) {
  for (; blended_frames < end && (at_end || blender->covered(blended_frames)); ++blended_frames) {
    blender->draw(blended_frames, blended_rgb.data());
    if (!capture_video_send_rgb(&video, blended_rgb.data(), static_cast<int64_t>(blended_frames)))
      give_up(send_failure());
  }
}

// A failure while the show runs: nothing can go back to it, so the program
// ends here, leaving no file behind. The encoders are closed first, so
// what they said is known.
[[noreturn]] void give_up(const std::string& why) {
  capture_progress_clear(&progress);
  discard();
  quit(status_failed, cannot_write(reason(why)));
}

// A stop signal ends the capture at the next scan-out, or before a finished
// file gets its name. The line takes the place of the progress bar.
void stop_if_signalled() {
  const int sig = quit_signal_pending();
  if (sig == 0) return;
  quit(status_failed, std::string(progress.on_terminal ? "\r\033[K" : "") +
                          "kelvar: capture stopped by " + quit_signal_name(sig) + "; " +
                          settings.path + " not written");
}

// The held frames, faded out, go to the writer.
void fade_held_sound() {
  const int frames = static_cast<int>(held_sound.size() / 2);
  soundkit_fade_out(held_sound.data(), frames);
  if (frames > 0) capture_writer_sound(&writer, held_sound.data(), frames);
  held_sound.clear();
}

// Silence up to `frames` sound frames from the capture's start.
void sound_until(uint64_t frames) {
  if (sound_frames >= frames) return;
  fade_held_sound();
  capture_writer_sound(&writer, nullptr, static_cast<int>(frames - sound_frames));
  sound_frames = frames;
}

// The folder part of path, with its slash ("./" for a bare name).
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// A name for a moment's link beside path: short, so any name the file
// system takes for path works, and new each time it is asked for.
std::string short_name_beside(const std::string& path) {
  static std::random_device random;
  char tail[32];
  std::snprintf(tail, sizeof tail, ".kelvar-%08x", static_cast<unsigned>(random()));
  return folder_of(path) + tail;
}

// Held until the process ends (an abstract socket goes with its
// descriptor and leaves no file), so a second run capturing to the same
// file refuses instead of both saying they wrote it. Named by the folder's
// device and inode and a hash of the file's own name.
bool lock_capture(const std::string& path) {
  struct stat folder;
  if (stat(folder_of(path).c_str(), &folder) != 0) return true;  // creating the file says why
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : base) hash = (hash ^ c) * 1099511628211ull;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const int n = std::snprintf(
      address.sun_path + 1, sizeof address.sun_path - 1, "kelvar-capture:%llx:%llx:%016llx",
      static_cast<unsigned long long>(folder.st_dev),
      static_cast<unsigned long long>(folder.st_ino), static_cast<unsigned long long>(hash));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // no lock to be had; the capture still runs
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return true;
  const bool taken = errno == EADDRINUSE;
  close(fd);
  if (taken)
    std::fprintf(stderr, "kelvar: %s is being written by another kelvar; not capturing there\n",
                 path.c_str());
  return !taken;
}

// The file being written, in FILE's folder: an anonymous one where the file
// system has them (nothing to collide with, nothing left if the process is
// killed), linked in under FILE's name when whole; else a new file under a
// short hidden name, renamed then. Either way the muxer writes it through
// the descriptor's own link in /proc, so nothing at any name is followed.
bool make_temp_file(const std::string& path, std::string* error) {
  temp_path.clear();
  temp_fd = open(folder_of(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (temp_fd >= 0 && access(("/proc/self/fd/" + std::to_string(temp_fd)).c_str(), W_OK) != 0) {
    close(temp_fd);
    temp_fd = -1;
  }
  if (temp_fd < 0) {
    std::string name = folder_of(path) + ".kelvar-XXXXXX";
    temp_fd = mkostemp(name.data(), O_CLOEXEC);
    if (temp_fd < 0) {
      *error = std::strerror(errno);
      return false;
    }
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(temp_fd, 0666 & ~mask);
    temp_path = name;
  }
  return true;
}

// Where the muxer opens the file being written.
std::string temp_url() {
  return temp_path.empty() ? "file:/proc/self/fd/" + std::to_string(temp_fd) : "file:" + temp_path;
}

// Gives the whole file FILE's name, replacing what had it; false with errno
// set when it cannot.
bool publish_temp(const std::string& path) {
  if (!temp_path.empty()) return std::rename(temp_path.c_str(), path.c_str()) == 0;
  const std::string self = "/proc/self/fd/" + std::to_string(temp_fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != EEXIST) return false;
  // FILE exists: linked beside it under a new name, then renamed over it.
  for (int tries = 0; tries < 16; ++tries) {
    const std::string beside = short_name_beside(path);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, beside.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (std::rename(beside.c_str(), path.c_str()) == 0) return true;
    const int rename_errno = errno;
    unlink(beside.c_str());
    errno = rename_errno;
    return false;
  }
  return false;
}

// The file being written goes (an anonymous one with its descriptor).
void drop_temp() {
  if (temp_fd >= 0) close(temp_fd);
  temp_fd = -1;
  if (!temp_path.empty()) unlink(temp_path.c_str());
  temp_path.clear();
}

// Frees the encoders and the output, once no thread uses them, and removes
// the unfinished file.
void close_unfinished() {
  capture_video_close(&video);
  capture_audio_close(&audio);
  capture_timecode_close(&timecode);
  capture_output_close(&output);
  library_lines.stop();
  drop_temp();
}

// Stops and frees everything without finishing the file, and removes it.
void discard() {
  active = false;
  capture_video_cancel(&video, "stopped");
  capture_writer_join(&writer);
  close_unfinished();
}

// Whatever ends the program mid-show leaves no file behind, and no encoder
// or writer thread running while the other steps close the rest.
void discard_at_quit() {
  if (active) discard();
}

bool start_failed(const std::string& why) {
  close_unfinished();
  say_cannot_write(reason(why));
  return false;
}

}  // namespace

bool capture_start(const capture_settings& s, pc_host* host) {
  settings = s;
  const capture_format* format = capture_format_for(s.path);
  if (!format) {
    say_cannot_write(std::string("the name must end in ") + capture_extensions);
    return false;
  }
  struct stat st;
  if (stat(s.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    say_cannot_write("it is a directory");
    return false;
  }
  // Failures are reported here, in one line; libav's own log would add more.
  av_log_set_level(AV_LOG_QUIET);
  if (!lock_capture(s.path)) return false;
  std::string error;
  if (!make_temp_file(s.path, &error)) {
    say_cannot_write(error);
    return false;
  }

  // A dumb terminal cannot go back over the line: it gets no bar.
  const char* term = std::getenv("TERM");
  const bool bar = isatty(STDERR_FILENO) && !(term && std::strcmp(term, "dumb") == 0);
  library_lines.start();

  video_time_base =
      s.fps ? AVRational{1, s.fps} : AVRational{capture_refresh_num, capture_refresh_den};
  capture_video_config c;
  c.format = format;
  c.geometry = capture_geometry_for(s);
  c.time_base = video_time_base;
  c.workers = encoder_workers(std::thread::hardware_concurrency());
  c.global_header = capture_output_wants_global_header(*format);
  if (!capture_video_open(&video, c, &error)) return start_failed(error);
  if (!capture_audio_open(&audio, *format, c.global_header, &error)) return start_failed(error);
  if (s.timecode &&
      !capture_timecode_open(&timecode, *format, video_time_base, c.global_header, &error))
    return start_failed(error);
  if (!capture_output_open(&output, *format, temp_url(), capture_video_codec(&video), audio.codec,
                           timecode.codec, &error))
    return start_failed(error);

  writer.timecode = timecode.codec ? &timecode : nullptr;
  if (!capture_writer_start(&writer, &video, &audio, &output, video_time_base, &error))
    return start_failed(error);

  if (!discards_at_quit) quit_register(discard_at_quit);
  discards_at_quit = true;
  first_tick = last_tick = study_tick_before_shown();
  video_frames = sound_frames = 0;
  blender = s.blend ? std::make_unique<capture_blender>(s.fps) : nullptr;
  blended_frames = 0;
  blended_rgb.resize(s.blend ? vga_bytes * 3 : 0);
  held_sound.clear();
  active = true;
  capture_progress_start(&progress, bar);
  *host = {.scanout = capture_scanout, .sound = capture_sound, .finish = capture_finish};
  return true;
}

void capture_scanout(uint64_t tick) {
  stop_if_signalled();
  std::string why;
  if (capture_writer_failed(&writer, &why)) give_up(why);
  // The sound kit renders at each tick after its scan-out; until its timer
  // runs (and whenever nothing plays) the sound is silence.
  sound_until(capture_sound_frames_until(tick - 1) - capture_sound_frames_until(first_tick));
  last_tick = tick;
  scanout_indexed(pixels, palette);
  if (settings.gentle) gentle_soften(pixels, palette);
  const uint64_t end = capture_frames_before(tick - first_tick, settings.fps);
  const uint64_t begin = capture_frames_before(tick - 1 - first_tick, settings.fps);
  if (timecode.codec) {
    const std::string text = capture_timecode_text(tick, vga_label_part(), vga_label_step());
    for (uint64_t n = begin; n < end; ++n)
      capture_timecode_add(&timecode, static_cast<int64_t>(n), text);
  }
  if (blender) {
    blender->add(tick - first_tick, pixels, palette);
    send_blended(end, false);
  } else {
    for (uint64_t n = begin; n < end; ++n)
      if (!capture_video_send(&video, pixels, palette, static_cast<int64_t>(n)))
        give_up(send_failure());
  }
  video_frames = end;
  capture_progress_update(&progress, tick, tick - first_tick, vga_label_part());
}

void capture_sound(const int16_t* samples, int frames) {
  held_sound.insert(held_sound.end(), samples, samples + static_cast<ptrdiff_t>(frames) * 2);
  sound_frames += static_cast<uint64_t>(frames);
  const size_t keep = static_cast<size_t>(soundkit_fade_frames) * 2;
  if (held_sound.size() <= keep) return;
  const size_t out = held_sound.size() - keep;
  capture_writer_sound(&writer, held_sound.data(), static_cast<int>(out / 2));
  held_sound.erase(held_sound.begin(), held_sound.begin() + static_cast<ptrdiff_t>(out));
}

bool capture_finish(bool show_completed) {
  if (!active) return true;
  if (!show_completed) {
    discard();
    capture_progress_clear(&progress);
    std::fprintf(stderr, "kelvar: the show did not complete; %s not written\n",
                 settings.path.c_str());
    return false;
  }
  // The sound lasts as long as the pictures; the music's end fades out.
  fade_held_sound();
  sound_until(settings.fps
                  ? capture_sound_frames_for_video(video_frames, settings.fps)
                  : capture_sound_frames_until(last_tick) - capture_sound_frames_until(first_tick));
  if (blender) send_blended(video_frames, true);
  output.video_end = static_cast<int64_t>(video_frames);
  capture_video_end(&video);
  std::string error;
  const bool finished = capture_writer_finish(&writer, &error);
  stop_if_signalled();
  active = false;
  capture_video_close(&video);
  capture_audio_close(&audio);
  capture_timecode_close(&timecode);
  capture_output_close(&output);
  library_lines.stop();
  if (!finished) {
    drop_temp();
    say_cannot_write(reason(error));
    return false;
  }

  // A stop signal from here on comes too late to matter: the file is whole.
  const bool renamed = publish_temp(settings.path);
  const int rename_errno = errno;
  if (renamed) temp_path.clear();
  drop_temp();
  capture_progress_clear(&progress);
  if (!renamed) {
    say_cannot_write(std::strerror(rename_errno));
    return false;
  }
  struct stat st;
  const uint64_t bytes =
      stat(settings.path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  const double video_seconds = static_cast<double>(video_frames) * av_q2d(video_time_base);
  std::fprintf(
      stderr, "%s\n",
      capture_closing_line(settings.path, video_seconds, bytes, capture_progress_seconds(&progress))
          .c_str());
  return true;
}
