// What the processor the program runs on can do beyond the build's baseline,
// asked once: the few loops written for SSSE3 take their plain form without
// it, and the screen's pixel conversion picks the widest form there is.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
inline bool CpuHasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// The 64-byte registers' byte permutes; the check also asks whether the
// system saves those registers (a kernel may leave them off).
inline bool CpuHasAvx512Vbmi() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}
#endif
