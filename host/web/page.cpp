#include "host/web/page.h"

#include <emscripten.h>

// The page's side of each call is in page.js, as window.kelvar_page.

EM_JS(double, page_display_millihertz_js, (), { return kelvar_present.display_millihertz(); });
EM_JS(double, page_display_vsync_js, (), { return kelvar_present.display_vsync(); });
EM_JS(void, page_start_js, (double start_ms, double display_ms),
      { kelvar_page.start(start_ms, display_ms); });
EM_JS(void, page_show_frame_js, (const uint8_t* pixels, const uint8_t* palette, double at_ms), {
  kelvar_page.show_frame(HEAPU8.subarray(pixels, pixels + 64000),
                         HEAPU8.subarray(palette, palette + 768), at_ms);
});
EM_JS(void, page_play_sound_js, (const int16_t* samples, int frames, double at_ms, double rate), {
  kelvar_page.play_sound(HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2), frames,
                         at_ms, rate);
});
EM_JS(int, page_take_key_js, (), { return kelvar_page.take_key(); });
EM_JS(int, page_stop_wanted_js, (), { return kelvar_page.stop_wanted() ? 1 : 0; });
EM_JS(int, page_holds_js, (double tick), { return kelvar_page.holds(tick) ? 1 : 0; });
EM_JS(void, page_trace_js, (const char* row), { kelvar_page.trace(UTF8ToString(row)); });
EM_JS(void, page_show_study_frame_js,
      (const uint8_t* pixels, const uint8_t* palette, double at_ms, int at_once, double number,
       const char* part, int step, const char* trace),
      {
        kelvar_page.show_frame(HEAPU8.subarray(pixels, pixels + 64000),
                               HEAPU8.subarray(palette, palette + 768), at_once ? null : at_ms, {
                                 refresh : number,
                                 part : UTF8ToString(part),
                                 step : step,
                                 palette : HEAPU8.slice(palette, palette + 768),
                                 trace : trace ? UTF8ToString(trace) : null
                               });
      });
EM_JS(void, page_study_begin_js, (double pictures, double torus, double tunnel), {
  kelvar_study.begin([ pictures, torus, tunnel ]);
});
EM_JS(void, page_study_mode_js, (int paused, int num, int den),
      { kelvar_study.mode(paused ? true : false, num, den); });
EM_JS(int, page_take_study_command_js, (int* value), {
  const c = kelvar_study.take_command();
  HEAP32[value >> 2] = c.value;
  return c.kind;
});

page_display page_display_now() {
  return {static_cast<uint32_t>(page_display_millihertz_js()), page_display_vsync_js()};
}

void page_start(double start_ms, double display_ms) { page_start_js(start_ms, display_ms); }

void page_show_frame(const uint8_t* pixels, const uint8_t* palette, double at_ms) {
  page_show_frame_js(pixels, palette, at_ms);
}

void page_play_sound(const int16_t* samples, int frames, double at_ms, double rate) {
  page_play_sound_js(samples, frames, at_ms, rate);
}

int page_take_key() { return page_take_key_js(); }

bool page_stop_wanted() { return page_stop_wanted_js() != 0; }

bool page_holds(uint64_t tick) { return page_holds_js(static_cast<double>(tick)) != 0; }

void page_trace(const char* row) { page_trace_js(row); }

void page_show_study_frame(const uint8_t* pixels, const uint8_t* palette, double at_ms,
                           bool at_once, const page_frame_label& label) {
  page_show_study_frame_js(pixels, palette, at_ms, at_once ? 1 : 0,
                           static_cast<double>(label.refresh), label.part,
                           static_cast<int>(label.step), label.trace);
}

void page_study_begin(uint64_t pictures, uint64_t torus, uint64_t tunnel) {
  page_study_begin_js(static_cast<double>(pictures), static_cast<double>(torus),
                      static_cast<double>(tunnel));
}

void page_study_mode(bool paused, int num, int den) {
  page_study_mode_js(paused ? 1 : 0, num, den);
}

page_study_command page_take_study_command(int* value) {
  *value = 0;
  return static_cast<page_study_command>(page_take_study_command_js(value));
}
