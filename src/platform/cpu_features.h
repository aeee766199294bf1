// What the processor the program runs on can do beyond the build's baseline,
// asked once: the few loops written for SSSE3 take their plain form without it.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
inline bool CpuHasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif
