#pragma once
// Loads a module in libxmp and keeps what the tests look at.

#include <xmp.h>

#include <cstdint>
#include <vector>

struct XmpModuleFacts {
  int load_result = -1;  // 0 when libxmp loaded it
  int channels = 0;
  int instruments = 0;
  int samples = 0;
  int duration_ms = 0;                // one pass of the order
  std::vector<int16_t> first_sample;  // frames of sample 0 when 16-bit
};

inline XmpModuleFacts xmp_facts(const std::vector<uint8_t>& bytes) {
  XmpModuleFacts f;
  xmp_context ctx = xmp_create_context();
  f.load_result = xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size()));
  if (f.load_result == 0) {
    xmp_module_info info;
    xmp_get_module_info(ctx, &info);
    f.channels = info.mod->chn;
    f.instruments = info.mod->ins;
    f.samples = info.mod->smp;
    f.duration_ms = info.seq_data[0].duration;
    if (f.samples > 0 && (info.mod->xxs[0].flg & XMP_SAMPLE_16BIT)) {
      const auto* d = reinterpret_cast<const int16_t*>(info.mod->xxs[0].data);
      f.first_sample.assign(d, d + info.mod->xxs[0].len);
    }
    xmp_release_module(ctx);
  }
  xmp_free_context(ctx);
  return f;
}
