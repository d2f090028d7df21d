#pragma once
// A loaded music module, made from its file's bytes on a thread of its own.
// The first module a process makes costs some 20 ms (libopenmpt builds its
// resampling tables then; later ones take a fraction of a millisecond),
// which would otherwise stand between start-up and the show's first frame;
// a headless run without a sound sink never renders its music at all. So
// the load only reads the file and starts the making, and every use of the
// module (a render, a seek, its release, the kit's close and the program's
// quit) waits for it first.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

struct openmpt_module;

struct soundkit_module {
  std::vector<char> file;  // the file's bytes, until the module is made
  std::string name;        // the file's name, for the line that says it failed
  std::thread maker;
  std::atomic<bool> made{false};  // the making has ended, well or not
  bool waited = false;            // the maker has been joined
  openmpt_module* mod = nullptr;  // null once made: the file is no playable module
  // The mixing settings go on just before the first render rather than at
  // load: choosing the interpolation makes libopenmpt rebuild a filter
  // table, some milliseconds that a show which never renders its music
  // never needs.
  bool mixing_set = false;
  soundkit_module* next_loaded = nullptr;  // the kit's list of loaded modules
};

// Starts making m's module from m->file: on a thread of its own, or here
// and now when the program runs on one core or no thread can be had (then
// m->made is true on return). A module that cannot be made is said, once,
// on standard error as the making ends.
void soundkit_module_start(soundkit_module* m);

// m's module, waiting for its making to end if need be; null when the file
// is no playable module. Callers take turns (the kit calls it under its
// lock).
openmpt_module* soundkit_module_wait(soundkit_module* m);

// Whether soundkit_module_wait would return at once.
inline bool soundkit_module_ready(const soundkit_module* m) {
  return m->made.load(std::memory_order_acquire);
}
