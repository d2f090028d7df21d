#include "framework/soundkit_module.h"

#include <libopenmpt/libopenmpt.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <cstdio>
#include <new>
#include <system_error>

#include "framework/warn_once.h"

namespace {

void discard_log(const char*, void*) {}

// Says why there is no music: the file is no module, or there was not
// memory enough to make it. Too little memory even to remember the line
// says it all the same, unremembered (a thread has no one to hand the
// failure to).
void say_failed(const soundkit_module* m, int error) {
  const bool no_memory = error == OPENMPT_ERROR_OUT_OF_MEMORY;
  const char* before =
      no_memory ? "kelvar: not enough memory to load the music module " : "kelvar: ";
  const char* after = no_memory ? "; the show runs without music"
                                : " is not a playable music module; the show runs without music";
  try {
    warn_once(before + m->name + after);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s%s%s\n", before, m->name.c_str(), after);
  }
}

void make(soundkit_module* m) {
  int error = 0;
  m->mod = openmpt_module_create_from_memory2(m->file.data(), m->file.size(), discard_log, nullptr,
                                              nullptr, nullptr, &error, nullptr, nullptr);
  std::vector<char>().swap(m->file);
  if (!m->mod) say_failed(m, error);
  m->made.store(true, std::memory_order_release);
}

// Whether the program may run on more than one core. On one, the making
// takes its time whichever thread does it, and a thread of its own only
// adds its cost: its start, its memory, and the show and libopenmpt taking
// turns with each other's caches (some 2% of a headless show pinned to one
// core).
bool has_second_core() {
#if defined(__linux__)
  cpu_set_t cores;
  return sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) > 1;
#else
  return true;
#endif
}

}  // namespace

void soundkit_module_start(soundkit_module* m) {
  if (!has_second_core()) {
    make(m);
    return;
  }
  try {
    m->maker = std::thread(make, m);
  } catch (const std::system_error&) {
    make(m);
  } catch (const std::bad_alloc&) {
    make(m);
  }
}

openmpt_module* soundkit_module_wait(soundkit_module* m) {
  if (!m->waited) {
    if (m->maker.joinable()) m->maker.join();
    m->waited = true;
  }
  return m->mod;
}
