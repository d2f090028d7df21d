#include "host/window/audio_sdl.h"

#include <SDL.h>

#include "framework/soundkit_mix.h"

namespace {

SDL_AudioDeviceID device = 0;
host_audio::render_fn render = nullptr;

void fill(void*, Uint8* stream, int len) {
  render(reinterpret_cast<int16_t*>(stream), len / (2 * static_cast<int>(sizeof(int16_t))));
}

bool audio_up() { return SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

SDL_AudioSpec wanted() {
  SDL_AudioSpec s{};
  s.freq = soundkit_mix::sample_rate;
  s.format = AUDIO_S16SYS;
  s.channels = soundkit_mix::channels;
  // 42.7 ms a buffer: 23 requests a second, each a wake-up of the
  // device's thread, and still under the 50 ms a sound may lag its picture
  // (the kit starts a module's first buffer where the picture is).
  s.samples = 2048;
  s.callback = fill;
  return s;
}

bool device_available() {
  if (!audio_up()) return false;
  // A device that opens is a device that plays.
  SDL_AudioSpec want = wanted(), have;
  const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (probe == 0) return false;
  SDL_CloseAudioDevice(probe);
  return true;
}

int device_count() { return audio_up() ? SDL_GetNumAudioDevices(0) : 0; }

std::string device_name(int index) {
  const char* n = SDL_GetAudioDeviceName(index, 0);
  return n ? n : "Audio device";
}

void device_close() {
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
}

bool device_open(int index, host_audio::render_fn fn) {
  if (!audio_up()) return false;
  device_close();
  render = fn;
  SDL_AudioSpec want = wanted(), have;
  const char* name = index >= 0 ? SDL_GetAudioDeviceName(index, 0) : nullptr;
  device = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
  if (device == 0) return false;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

}  // namespace

const host_audio sdl_audio = {device_available, device_count, device_name, device_open,
                              device_close};
