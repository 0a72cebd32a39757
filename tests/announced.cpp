// What the compiler announces that code built with a variant's flags may use,
// by its predefined macros; compiled once for each variant into the namespace
// ANNOUNCED_BY names (tests/CMakeLists.txt), apart from the variants' lists.
#include "rod_cutting/bottom_up.hpp"

namespace announced::ANNOUNCED_BY {

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one #ifdef a feature
rod_cutting::detail::feature_set features() {
  using enum rod_cutting::detail::feature;
  rod_cutting::detail::feature_set announced = 0;
#ifdef __SSE3__
  announced |= sse3;
#endif
#ifdef __SSSE3__
  announced |= ssse3;
#endif
#ifdef __SSE4_1__
  announced |= sse4_1;
#endif
#ifdef __SSE4_2__
  announced |= sse4_2;
#endif
#ifdef __POPCNT__
  announced |= popcnt;
#endif
#ifdef __XSAVE__
  announced |= xsave;
#endif
#ifdef __FMA__
  announced |= fma;
#endif
#ifdef __F16C__
  announced |= f16c;
#endif
  // AVX and AVX-512 need the system to save their registers (Intel's SDM, 13.3).
#ifdef __AVX__
  announced |= avx | sse_state | avx_state;
#endif
#ifdef __AVX2__
  announced |= avx2;
#endif
#ifdef __AVX512F__
  announced |= avx512f | opmask_state | zmm_hi256_state | hi16_zmm_state;
#endif
  // Extensions no feature stands for, which no variant can say it needs.
#if defined(__BMI__) || defined(__BMI2__) || defined(__LZCNT__) || defined(__MOVBE__) ||        \
    defined(__AVX512CD__) || defined(__AVX512VL__) || defined(__AVX512BW__) ||                  \
    defined(__AVX512DQ__) || defined(__AVXVNNI__) || defined(__SSE4A__) || defined(__FMA4__) || \
    defined(__XOP__) || defined(__XSAVEOPT__) || defined(__PCLMUL__) || defined(__AES__)
  announced |= 1U << 31U;
#endif
  return announced;
}

}  // namespace announced::ANNOUNCED_BY
