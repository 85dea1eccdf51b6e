#include "platform/vector_state.h"

namespace dravex {

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

[[gnu::target("avx")]] void ZeroUpper() { __builtin_ia32_vzeroupper(); }

}  // namespace

void ReleaseUpperVectorState() {
  // Without AVX, or without the system's support of it, the instruction does not exist.
  static const bool has_avx = __builtin_cpu_supports("avx");
  if (has_avx) ZeroUpper();
}

#else

void ReleaseUpperVectorState() {}

#endif

}  // namespace dravex
