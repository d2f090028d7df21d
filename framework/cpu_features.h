#pragma once
// What the machine's processor offers beyond the build's baseline (on
// x86-64, SSE2), for the few loops that have a faster version for it. Asked
// once, at the first call; false on every other platform. The loops choose
// by these rather than by the compiler's function versions, whose resolvers
// run while the program is being loaded, before a sanitizer's runtime is up.
// Built with KELVAR_BASELINE_CPU (the tests of the baseline versions), the
// processor offers nothing more (each file that asks has its own copy of
// these, so such a file may sit beside the others in one program).

#if defined(__x86_64__) && !defined(KELVAR_BASELINE_CPU)
#define KELVAR_CPU_CHECKS 1
#endif

static inline bool cpu_has_sse41() {
#if KELVAR_CPU_CHECKS
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("sse4.1"));
  return has;
#else
  return false;
#endif
}

static inline bool cpu_has_avx2() {
#if KELVAR_CPU_CHECKS
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return has;
#else
  return false;
#endif
}
