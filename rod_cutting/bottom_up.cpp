#include "rod_cutting/bottom_up.hpp"

#include <array>
#include <type_traits>

#if ROD_CUTTING_X86_VARIANTS
#include <cpuid.h>
#endif

namespace rod_cutting::detail {

// Each instruction set's kernel, compiled from bottom_up_kernel.cpp.
namespace kernels {
using kernel = std::remove_pointer_t<bottom_up_function>;
namespace baseline {
kernel solve;
}  // namespace baseline
#if ROD_CUTTING_X86_VARIANTS
namespace avx2 {
kernel solve;
}  // namespace avx2
namespace avx512 {
kernel solve;
}  // namespace avx512
#endif
}  // namespace kernels

namespace {

#if ROD_CUTTING_X86_VARIANTS
// -mavx2 brings AVX and the SSE sets below it, with XSAVE by GCC and POPCNT by
// GCC's SSE4.2; -mavx512f brings FMA and F16C by Clang.
constexpr feature_set avx2_needs =
    sse3 | ssse3 | sse4_1 | sse4_2 | popcnt | xsave | avx | avx2 | sse_state | avx_state;
constexpr feature_set avx512_needs =
    avx2_needs | fma | f16c | avx512f | opmask_state | zmm_hi256_state | hi16_zmm_state;
#endif

constexpr std::array this_build {
#if ROD_CUTTING_X86_VARIANTS
  bottom_up_variant{"avx512", avx512_needs, kernels::avx512::solve},
      bottom_up_variant{"avx2", avx2_needs, kernels::avx2::solve},
#endif
      bottom_up_variant{"baseline", 0, kernels::baseline::solve},
};

struct cpuid_bit {
  unsigned int bit;
  feature_set feature;
};
// CPUID leaf 1's ECX, and leaf 7's EBX.
constexpr std::array leaf1_ecx{cpuid_bit{0, sse3},    cpuid_bit{9, ssse3},   cpuid_bit{12, fma},
                               cpuid_bit{19, sse4_1}, cpuid_bit{20, sse4_2}, cpuid_bit{23, popcnt},
                               cpuid_bit{26, xsave},  cpuid_bit{28, avx},    cpuid_bit{29, f16c}};
constexpr std::array leaf7_ebx{cpuid_bit{5, avx2}, cpuid_bit{16, avx512f}};
constexpr std::array xcr0_bits{cpuid_bit{1, sse_state}, cpuid_bit{2, avx_state},
                               cpuid_bit{5, opmask_state}, cpuid_bit{6, zmm_hi256_state},
                               cpuid_bit{7, hi16_zmm_state}};
constexpr unsigned int osxsave_bit = 27;  // in leaf 1's ECX
constexpr unsigned int leaf7 = 7;

// No branch but the loop's, so that one machine's tests reach every branch.
feature_set features_in(unsigned int reg, std::span<const cpuid_bit> bits) {
  feature_set features = 0;
  for (const auto& [bit, feature] : bits) {
    features |= ((reg >> bit) & 1U) * feature;
  }
  return features;
}

#if ROD_CUTTING_X86_VARIANTS
// The processor's own report (CPUID), and which register states the operating
// system saves (XCR0, readable where OSXSAVE says so).
feature_set read_features() {
  x86_registers registers{static_cast<unsigned int>(__get_cpuid_max(0U, nullptr)), 0, 0, 0};
  unsigned int eax = 0;
  unsigned int ebx = 0;
  unsigned int edx = 0;
  __cpuid(1, eax, ebx, registers.leaf1_ecx, edx);
  const bool osxsave = ((registers.leaf1_ecx >> osxsave_bit) & 1U) != 0;
  if (osxsave) {  // GCOVR_EXCL_BR_LINE: set on every machine tested
    unsigned int high = 0;
    asm volatile("xgetbv" : "=a"(registers.xcr0), "=d"(high) : "c"(0));
  }
  unsigned int ecx = 0;
  __cpuid_count(leaf7, 0, eax, registers.leaf7_ebx, ecx, edx);
  return decode_features(registers);
}
#else
feature_set read_features() { return 0; }
#endif

// Read as the library loads. A static initializer that runs first sees no
// feature yet, and so the baseline, which runs anywhere.
const feature_set this_machine = read_features();

}  // namespace

std::span<const bottom_up_variant> bottom_up_variants() { return this_build; }

feature_set machine_features() { return this_machine; }

feature_set decode_features(const x86_registers& registers) {
  // A leaf past the highest reads as another, and XCR0 as nothing.
  const bool has_leaf7 = registers.highest_leaf >= leaf7;
  const bool has_xcr0 = ((registers.leaf1_ecx >> osxsave_bit) & 1U) != 0;
  return features_in(registers.leaf1_ecx, leaf1_ecx) |
         features_in(registers.leaf7_ebx * static_cast<unsigned int>(has_leaf7), leaf7_ebx) |
         features_in(registers.xcr0 * static_cast<unsigned int>(has_xcr0), xcr0_bits);
}

std::span<const bottom_up_variant> runnable_variants(feature_set machine,
                                                     std::span<const bottom_up_variant> variants) {
  while ((variants.front().needs & ~machine) != 0) {
    variants = variants.subspan(1);
  }
  return variants;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): bottom_up_revenue()'s order
std::int32_t solve_by_first_runnable(std::span<const bottom_up_variant> variants,
                                     feature_set machine, const std::int32_t* prices,
                                     std::int32_t* revenue, std::int32_t* first_piece,
                                     std::int32_t n) {
  return runnable_variants(machine, variants).front().solve(prices, revenue, first_piece, n);
}

}  // namespace rod_cutting::detail
