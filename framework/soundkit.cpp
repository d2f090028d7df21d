#include "framework/soundkit.h"

#include <libopenmpt/libopenmpt.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/quit.h"
#include "framework/regular_file.h"
#include "framework/soundkit_card.h"
#include "framework/soundkit_fade.h"
#include "framework/soundkit_faults.h"
#include "framework/soundkit_mix.h"
#include "framework/soundkit_module.h"
#include "framework/study.h"
#include "framework/vga.h"
#include "framework/warn_once.h"

namespace {

bool started = false;
// The last detection found no live output at all.
bool found_no_output = false;
bool initialised = false;
bool stops_at_quit = false;
kit_card card;

// The module being played; the live device's thread renders it, so every
// change and every render holds the lock.
std::mutex play_lock;
soundkit_module* playing = nullptr;
// Every module loaded and not yet freed, under play_lock: the ones that may
// still be being made.
soundkit_module* loaded = nullptr;

// On the live device a stopped module's next few milliseconds, faded out,
// are still played (mixed with whatever plays next), so the music never
// breaks off with a click. Under play_lock; the device's thread signals
// each buffer it fills, so that closing can wait until the tail is out.
std::vector<int16_t> fade_tail;
size_t fade_tail_played = 0;  // values of fade_tail already in a buffer
uint64_t buffers_filled = 0;
uint64_t buffers_at_tail_end = 0;
std::condition_variable buffer_filled;

// The live device asks for its first buffer of a module up to a buffer's
// time after the module started, and plays what it gets from then on: that
// buffer starts where the picture is, so that the sound keeps with the
// picture however late the request comes. Under play_lock: the dot where
// the module's first frame belongs (the start of the refresh it started
// in), and whether the device has yet to ask for it.
uint64_t live_start_dot = 0;
bool live_start_pending = false;

// The clock fires the timer at every tick, on the show's thread: under
// virtual time as it runs the tick (soundkit_virtual_tick), under real time
// in the show's waits (soundkit_timer_tick).
MIDAStimerCallback pre_retrace = nullptr;
bool timer_set = false;

std::vector<int16_t> tick_buffer;

// Study mode's music: the whole show's, rendered once (soundkit_score_music).
std::vector<int16_t> score;
// Slow motion renders the module at a lower tempo. The tick it rendered
// last (a tick that does not follow it puts the module where the clock is),
// and the rest of the frames a tick lasts at that rate, carried.
uint64_t slow_tick = 0;
study_speed slow_speed;
uint64_t slow_carry = 0;

// The live device's place in the score, under play_lock; it moves at the
// study's rate. Below 1 the module plays from there, put in place when the
// place or the rate changes.
uint64_t live_at = 0;
bool live_running = true;
study_speed live_speed;
bool live_module_placed = false;

// Module files beyond this size are not music for this show.
constexpr long max_module_bytes = 64L << 20;

// Renders the next frames of the module's music into out, interleaved
// stereo, on the kit's mixing settings; the frames it made (none from a
// file that is no playable module). Under play_lock.
size_t read_music(soundkit_module* m, size_t frames, int16_t* out) {
  if (!soundkit_module_wait(m)) return 0;
  if (!m->mixing_set) {
    soundkit_mix_apply(m->mod);
    m->mixing_set = true;
  }
  return openmpt_module_read_interleaved_stereo(m->mod, soundkit_mix::sample_rate, frames, out);
}

// Study mode: the score at the study's rate into out. Under play_lock.
void live_score(int16_t* out, int frames) {
  std::fill(out, out + frames * 2, int16_t{0});
  if (!live_running) return;
  const uint64_t n = static_cast<uint64_t>(frames);
  const uint64_t have = score.size() / 2;
  if (live_speed == study_speed{}) {
    if (live_at < have)
      std::copy_n(score.begin() + static_cast<long>(live_at * 2), std::min(n, have - live_at) * 2,
                  out);
    live_at += n;
    return;
  }
  if (live_speed.num < live_speed.den && playing && soundkit_module_wait(playing)) {
    if (!live_module_placed) {
      openmpt_module_set_position_seconds(playing->mod,
                                          static_cast<double>(live_at) / soundkit_mix::sample_rate);
      openmpt_module_ctl_set_floatingpoint(playing->mod, "play.tempo_factor",
                                           static_cast<double>(live_speed.num) / live_speed.den);
      live_module_placed = true;
    }
    read_music(playing, n, out);
  }
  live_at += n * static_cast<uint64_t>(live_speed.num) / static_cast<uint64_t>(live_speed.den);
}

// Renders and lets go the module's next `frames` frames. Under play_lock.
void drop_music(soundkit_module* m, uint64_t frames) {
  std::vector<int16_t> discard(4096 * 2);
  while (frames > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(frames, 4096));
    if (read_music(m, n, discard.data()) == 0) break;
    frames -= n;
  }
}

void render_live(int16_t* out, int frames) {
  std::lock_guard<std::mutex> g(play_lock);
  // A module still being made (moments after its load) is silence here
  // rather than a wait on the device's thread; its start then catches up
  // with the picture below, as a late first request does.
  soundkit_module* const ready = playing && soundkit_module_ready(playing) ? playing : nullptr;
  int done = 0;
  if (ready && live_start_pending && score.empty()) {
    live_start_pending = false;
    const uint64_t now = pc_now();
    if (now > live_start_dot)
      drop_music(ready, (now - live_start_dot) * soundkit_mix::sample_rate / pc_dot_clock_hz);
  }
  if (!score.empty()) {
    live_score(out, frames);
    done = frames;
  } else if (ready) {
    done = static_cast<int>(read_music(ready, static_cast<size_t>(frames), out));
  }
  for (int i = done * 2; i < frames * 2; ++i) out[i] = 0;
  if (fade_tail_played < fade_tail.size()) {
    for (int i = 0; i < frames * 2 && fade_tail_played < fade_tail.size(); ++i) {
      const int v = out[i] + fade_tail[fade_tail_played++];
      out[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
    if (fade_tail_played == fade_tail.size()) buffers_at_tail_end = buffers_filled + 1;
  }
  ++buffers_filled;
  buffer_filled.notify_all();
}

// Stops the music. On the live device the module's next frames are
// rendered now, faded, and left for the device to play. Under play_lock.
void stop_playing() {
  if (playing && card.kind == kit_card_kind::live) {
    fade_tail.assign(static_cast<size_t>(soundkit_fade_frames) * 2, 0);
    const size_t made = read_music(playing, soundkit_fade_frames, fade_tail.data());
    fade_tail.resize(made * 2);
    soundkit_fade_out(fade_tail.data(), static_cast<int>(made));
    fade_tail_played = 0;
  }
  playing = nullptr;
}

// Before the live device closes: waits until the device has filled the
// buffer that ends the fade and two more after it, so that the tail has
// reached the speakers and the close cuts only silence. A device that has
// stopped asking for sound is given a quarter of a second.
void let_fade_play_out() {
  std::unique_lock<std::mutex> g(play_lock);
  if (fade_tail.empty()) return;
  buffer_filled.wait_for(g, std::chrono::milliseconds(250), [] {
    return fade_tail_played == fade_tail.size() && buffers_filled >= buffers_at_tail_end + 2;
  });
  fade_tail.clear();
  fade_tail_played = 0;
}

// Frames of music that belong to the first `tick` refreshes.
uint64_t frames_until(uint64_t tick) {
  return tick * pc_dots_per_refresh * soundkit_mix::sample_rate / pc_dot_clock_hz;
}

// Study mode: what the host hears of tick `tick` at the study's rate, into
// tick_buffer: the score at the show's rate, the module at its tempo below
// it (as many frames as the tick lasts there), silence above it.
int score_tick(uint64_t tick) {
  const uint64_t from = frames_until(tick - 1);
  const uint64_t frames = frames_until(tick) - from;
  const study_speed s = study_music_speed();
  if (s == study_speed{}) {
    tick_buffer.assign(static_cast<size_t>(frames) * 2, 0);
    const uint64_t have = score.size() / 2;
    if (from < have)
      std::copy_n(score.begin() + static_cast<long>(from * 2), std::min(frames, have - from) * 2,
                  tick_buffer.begin());
    return static_cast<int>(frames);
  }
  const uint64_t lasting = frames * static_cast<uint64_t>(s.den) + slow_carry;
  const uint64_t heard = lasting / static_cast<uint64_t>(s.num);
  slow_carry = lasting % static_cast<uint64_t>(s.num);
  tick_buffer.assign(static_cast<size_t>(heard) * 2, 0);
  if (s.num < s.den && playing && soundkit_module_wait(playing)) {
    if (tick != slow_tick + 1)
      openmpt_module_set_position_seconds(playing->mod,
                                          static_cast<double>(from) / soundkit_mix::sample_rate);
    if (tick != slow_tick + 1 || !(s == slow_speed))
      openmpt_module_ctl_set_floatingpoint(playing->mod, "play.tempo_factor",
                                           static_cast<double>(s.num) / s.den);
    slow_speed = s;
    read_music(playing, static_cast<size_t>(heard), tick_buffer.data());
  }
  slow_tick = s.num < s.den ? tick : 0;
  return static_cast<int>(heard);
}

void stop_timer() {
  timer_set = false;
  pre_retrace = nullptr;
}

// Waits until no module is still being made, so that no thread is inside
// libopenmpt as the program or the kit ends. Under play_lock.
void wait_for_makers() {
  for (soundkit_module* m = loaded; m; m = m->next_loaded) soundkit_module_wait(m);
}

// However the program ends, the timer stops calling into the show and the
// music stops before the audio device and the window close under them.
void stop_at_quit() {
  stop_timer();
  {
    std::lock_guard<std::mutex> g(play_lock);
    stop_playing();
    wait_for_makers();
  }
  if (card.kind == kit_card_kind::live) let_fade_play_out();
}

enum class file_read { ok, unreadable, no_memory };

// Reads a whole regular file. Anything else (a directory, a FIFO nobody
// writes to, a device) is unreadable: it is opened without blocking and
// never read, so it cannot hang the program.
file_read read_file(const char* name, std::vector<char>* data) {
  std::string why;
  const int fd = open_regular_file(name, &why);
  if (fd < 0) return file_read::unreadable;
  struct stat st;
  file_read result = file_read::unreadable;
  if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= max_module_bytes) {
    try {
      data->resize(static_cast<size_t>(st.st_size));
      size_t got = 0;
      while (got < data->size()) {
        const ssize_t n = read(fd, data->data() + got, data->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      result = got == data->size() ? file_read::ok : file_read::unreadable;
    } catch (const std::bad_alloc&) {
      result = file_read::no_memory;
    }
  }
  close(fd);
  return result;
}

}  // namespace

uint32_t MIDASgetDisplayRefreshRate() {
  if (kit_fault_is(kit_fault::refresh_rate)) return 0;
  return vga_mode() == vga_mode_320x200 ? pc_refresh_millihertz : 0;
}

int MIDASstartup() {
  started = true;
  found_no_output = false;
  card = kit_card{};
  return 1;
}

int MIDASdetectSoundCard() {
  if (!started || kit_fault_is(kit_fault::detect)) return 0;
  if (pc_clock_is_virtual()) {
    card = {kit_card_kind::virtual_clock, -1};
    return 1;
  }
  const host_audio* audio = host_plugged().audio;
  if (!audio || !audio->available()) {
    found_no_output = true;
    return 0;
  }
  card = {kit_card_kind::live, -1};
  return 1;
}

int MIDASconfig() {
  if (!started) return 0;
  // The set-up that follows a detection that found no output, with nobody
  // at a terminal to answer it: the show plays without sound rather than
  // not at all. A set-up asked for on the command line still needs its
  // answer.
  if (found_no_output && !isatty(STDIN_FILENO)) {
    std::fputs("kelvar: no sound output found; the show plays without sound\n", stderr);
    card = {kit_card_kind::silent, -1};
    return 1;
  }
  kit_card chosen;
  if (!kit_ask_card(pc_clock_is_virtual(), &chosen)) return 0;
  card = chosen;
  return 1;
}

int MIDASinit() {
  if (!started || kit_fault_is(kit_fault::init)) return 0;
  if (card.kind == kit_card_kind::unset) card.kind = kit_card_kind::silent;
  if (card.kind == kit_card_kind::live) {
    const host_audio* audio = host_plugged().audio;
    if (!audio || !audio->open(card.device, render_live)) return 0;
  }
  initialised = true;
  // Registered after the host's steps (the device, the window, a capture),
  // so it runs before them.
  if (!stops_at_quit) quit_register(stop_at_quit);
  stops_at_quit = true;
  return 1;
}

int MIDASsetTimerCallbacks(uint32_t rate, int displaySync, MIDAStimerCallback preVR,
                           MIDAStimerCallback, MIDAStimerCallback) {
  // Only the display-synchronised timer exists here: it fires at every
  // refresh of the emulated display.
  if (!initialised || rate == 0 || !displaySync || kit_fault_is(kit_fault::timer)) return 0;
  pre_retrace = preVR;
  timer_set = true;
  return 1;
}

int MIDASremoveTimerCallbacks() {
  if (kit_fault_is(kit_fault::remove_timer)) return 0;
  stop_timer();
  return 1;
}

void soundkit_timer_tick(uint64_t) {
  if (timer_set && pre_retrace) pre_retrace();
}

void soundkit_virtual_tick(uint64_t tick) {
  // A seek's replay runs a real-time show on the virtual clock: its ticks
  // fire the timer here, as a virtual show's do.
  if (!timer_set) return;
  if (pre_retrace) pre_retrace();
  const auto sink = host_plugged().sound;
  if (!sink) return;
  const bool unseen = study_unseen(tick);
  if (!score.empty()) {
    if (unseen) return;
    int heard = 0;
    {
      std::lock_guard<std::mutex> g(play_lock);
      heard = score_tick(tick);
    }
    sink(tick_buffer.data(), heard);
    return;
  }
  const int frames = static_cast<int>(frames_until(tick) - frames_until(tick - 1));
  tick_buffer.assign(static_cast<size_t>(frames) * 2, 0);
  {
    std::lock_guard<std::mutex> g(play_lock);
    if (playing) read_music(playing, static_cast<size_t>(frames), tick_buffer.data());
  }
  // A range's unseen ticks still move the module on, a tick at a time as
  // the whole show reads it, so the first tick heard has the whole show's
  // samples.
  if (!unseen) sink(tick_buffer.data(), frames);
}

MIDASmodule MIDASloadModule(const char* fileName) {
  std::vector<char> data;
  const file_read read = read_file(fileName, &data);
  if (read != file_read::ok) {
    warn_once(std::string(read == file_read::no_memory
                              ? "kelvar: not enough memory to read the music module "
                              : "kelvar: cannot read the music module ") +
              fileName + "; the show runs without music");
    return nullptr;
  }
  soundkit_module* module = nullptr;
  try {
    module = new soundkit_module;
    module->name = fileName;
  } catch (const std::bad_alloc&) {
    delete module;
    warn_once(std::string("kelvar: not enough memory to load the music module ") + fileName +
              "; the show runs without music");
    return nullptr;
  }
  module->file = std::move(data);
  soundkit_module_start(module);
  // Made already (there was no thread for it) and no module: nothing to
  // hand back, as from a file that cannot be read.
  if (soundkit_module_ready(module) && !soundkit_module_wait(module)) {
    delete module;
    return nullptr;
  }
  std::lock_guard<std::mutex> g(play_lock);
  module->next_loaded = loaded;
  loaded = module;
  return module;
}

int MIDASplayModule(MIDASmodule module, int) {
  if (!initialised || !module) return 0;
  std::lock_guard<std::mutex> g(play_lock);
  playing = module;
  live_start_dot = pc_tick_index() * pc_dots_per_refresh;
  live_start_pending = card.kind == kit_card_kind::live;
  return 1;
}

int MIDASstopModule(MIDASmodule module) {
  if (kit_fault_is(kit_fault::stop_module)) return 0;
  std::lock_guard<std::mutex> g(play_lock);
  if (playing == module) stop_playing();
  return 1;
}

int MIDASfreeModule(MIDASmodule module) {
  if (!module || kit_fault_is(kit_fault::free_module)) return 0;
  {
    std::lock_guard<std::mutex> g(play_lock);
    if (playing == module) stop_playing();
    soundkit_module_wait(module);
    soundkit_module** at = &loaded;
    while (*at && *at != module) at = &(*at)->next_loaded;
    if (*at) *at = module->next_loaded;
  }
  if (module->mod) openmpt_module_destroy(module->mod);
  delete module;
  return 1;
}

int MIDASclose() {
  stop_timer();
  {
    std::lock_guard<std::mutex> g(play_lock);
    stop_playing();
    wait_for_makers();
  }
  if (card.kind == kit_card_kind::live && host_plugged().audio) {
    let_fade_play_out();
    host_plugged().audio->close();
  }
  initialised = false;
  started = false;
  if (kit_fault_is(kit_fault::close)) return 0;
  return 1;
}

void soundkit_score_music(uint64_t ticks) {
  std::lock_guard<std::mutex> g(play_lock);
  if (!playing || !score.empty()) return;
  score.assign(static_cast<size_t>(frames_until(ticks)) * 2, 0);
  live_at = frames_until(pc_tick_index());
  // A tick's frames at a time, as the clock renders them: libopenmpt's
  // samples depend on how the rendering is cut into reads.
  for (uint64_t tick = 1; tick <= ticks; ++tick) {
    const uint64_t from = frames_until(tick - 1);
    read_music(playing, static_cast<size_t>(frames_until(tick) - from), score.data() + from * 2);
  }
}

void soundkit_score_live(int64_t from_tick, bool running, const study_speed& speed) {
  std::lock_guard<std::mutex> g(play_lock);
  if (from_tick >= 1) live_at = frames_until(static_cast<uint64_t>(from_tick) - 1);
  live_running = running;
  live_speed = speed;
  live_module_placed = false;
}

void soundkit_skip_music(uint64_t ticks) {
  std::lock_guard<std::mutex> g(play_lock);
  if (!playing) return;
  drop_music(playing, frames_until(ticks));
  // The picture goes on from the refresh the clock has reached after the
  // skip, however long the skip took (seconds in a sanitizer's build): the
  // live device's music starts in step with that refresh, not with the one
  // the music was started at.
  live_start_dot = pc_tick_index() * pc_dots_per_refresh;
}
