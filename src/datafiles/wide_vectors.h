#pragma once

// The loops that decode floating-point values and find the channels of a block and the cells of
// the gates are written for any processor, and the compiler does them four events at a time with
// the instructions that every x86-64 processor has. Where the processor has AVX2, a second copy of
// them does eight at a time, with three operands and comparisons of unsigned numbers: the same
// operations on each value, so the same results, in far fewer instructions. Some steps have only
// a wide copy, written with the processor's own instructions where the compiler finds none: the
// lookups of eight events in a gate's table at once, the floats of eight events turned into a
// register for each value, and the cells of the events that passed moved together; without AVX2
// they are done as before. The copy is chosen at each block.

#if defined(__x86_64__) && defined(__GNUC__)

#define DRAVEX_WIDE_VECTORS [[gnu::target("avx2")]]
#define DRAVEX_HAS_WIDE_VECTORS 1

namespace dravex {

inline bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace dravex

#else

#define DRAVEX_WIDE_VECTORS

namespace dravex {

inline bool HasWideVectors() { return false; }

}  // namespace dravex

#endif
