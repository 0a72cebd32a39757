// What the compiler announces that code built with a variant's flags may use,
// by its predefined macros, read apart from the variants' lists: compiled once
// for each variant, with its flags, by tests/CMakeLists.txt.
#include <array>
#include <string_view>
#include <utility>

#include "rod_cutting/bottom_up.hpp"

namespace announced {
bool add(const char* variant, rod_cutting::detail::feature_set (*features)());  // choice_test.cpp
}  // namespace announced

namespace {

// NOLINTBEGIN(cppcoreguidelines-macro-usage): a macro's name is "1" where it is defined
#define QUOTED(macro) #macro
#define ANNOUNCES(macro) std::string_view(QUOTED(macro)) == "1"
#define NAMED(variant) QUOTED(variant)
// NOLINTEND(cppcoreguidelines-macro-usage)

rod_cutting::detail::feature_set features() {
  using enum rod_cutting::detail::feature;
  // AVX and AVX-512 need the system to save their registers (Intel's SDM, 13.3);
  // bit 31: an extension no feature stands for, which no variant can need.
  // clang-format off
  const std::array<std::pair<bool, rod_cutting::detail::feature_set>, 12> announced{{
      {ANNOUNCES(__SSE3__), sse3}, {ANNOUNCES(__SSSE3__), ssse3}, {ANNOUNCES(__SSE4_1__), sse4_1},
      {ANNOUNCES(__SSE4_2__), sse4_2}, {ANNOUNCES(__POPCNT__), popcnt}, {ANNOUNCES(__XSAVE__), xsave},
      {ANNOUNCES(__FMA__), fma}, {ANNOUNCES(__F16C__), f16c}, {ANNOUNCES(__AVX2__), avx2},
      {ANNOUNCES(__AVX__), avx | sse_state | avx_state},
      {ANNOUNCES(__AVX512F__), avx512f | opmask_state | zmm_hi256_state | hi16_zmm_state},
      {ANNOUNCES(__BMI__) || ANNOUNCES(__BMI2__) || ANNOUNCES(__LZCNT__) || ANNOUNCES(__MOVBE__) ||
       ANNOUNCES(__PCLMUL__) || ANNOUNCES(__AES__) || ANNOUNCES(__AVX512CD__) ||
       ANNOUNCES(__AVX512VL__) || ANNOUNCES(__AVX512BW__) || ANNOUNCES(__AVX512DQ__) ||
       ANNOUNCES(__AVXVNNI__) || ANNOUNCES(__XSAVEOPT__) || ANNOUNCES(__SSE4A__) ||
       ANNOUNCES(__FMA4__) || ANNOUNCES(__XOP__), 1U << 31U}}};
  // clang-format on
  rod_cutting::detail::feature_set all = 0;
  for (const auto& [said, feature] : announced) {
    all |= said ? feature : 0U;
  }
  return all;
}

[[maybe_unused]] const bool added = announced::add(NAMED(ANNOUNCED_BY), features);

}  // namespace
