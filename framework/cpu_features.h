#pragma once
// What the machine's processor offers beyond the build's baseline (on
// x86-64, SSE2), for the few loops that have a faster version for it. Asked
// once, at the first call; false on every other platform. The loops choose
// by these rather than by the compiler's function versions, whose resolvers
// run while the program is being loaded, before a sanitizer's runtime is up.

inline bool cpu_has_sse41() {
#if defined(__x86_64__)
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("sse4.1"));
  return has;
#else
  return false;
#endif
}

inline bool cpu_has_avx2() {
#if defined(__x86_64__)
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return has;
#else
  return false;
#endif
}
