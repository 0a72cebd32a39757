// Which bottom-up variant a machine runs: only one whose every feature it has,
// and of those the fastest; each variant needs all its code may use, as the
// compiler says; the processors' registers decoded by the vendors' layouts;
// and this machine's features as its processor and system report them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rod_cutting/bottom_up.hpp"

// What the compiler announces for each variant's flags, as each copy of
// tests/announced.cpp adds it before main().
namespace announced {
using features = rod_cutting::detail::feature_set (*)();
std::vector<std::pair<std::string_view, features>>& all() {
  static std::vector<std::pair<std::string_view, features>> announcers;
  return announcers;
}
bool add(const char* variant, features announced) {
  all().emplace_back(variant, announced);
  return true;
}
}  // namespace announced

namespace {

namespace detail = rod_cutting::detail;
using detail::feature_set;

constexpr feature_set everything = ~feature_set{0};
// A Zen 3: AVX2 and FMA, no AVX-512.
constexpr feature_set zen3 = detail::sse3 | detail::ssse3 | detail::sse4_1 | detail::sse4_2 |
                             detail::popcnt | detail::xsave | detail::avx | detail::avx2 |
                             detail::fma | detail::f16c | detail::sse_state | detail::avx_state;
constexpr feature_set avx512 = zen3 | detail::avx512f | detail::opmask_state |
                               detail::zmm_hi256_state | detail::hi16_zmm_state;

// What the machines run first where the build has the x86-64 variants, as one
// by GCC or Clang has; other builds have the baseline alone.
struct machine {
  const char* name;
  feature_set features;
  const char* first;
};
const std::vector<machine> machines{
    {"none", 0, "baseline"}, {"zen3", zen3, "avx2"}, {"all", everything, "avx512"}};

TEST(Choice, OffersOnlyWhatAMachineHasFastestFirst) {
  const auto variants = detail::bottom_up_variants();
  const bool x86_variants = variants.size() > 1;
  // Each variant needs less than the one before it, and the last needs nothing.
  for (std::size_t i = 1; i < variants.size(); ++i) {
    EXPECT_TRUE((variants[i].needs & ~variants[i - 1].needs) == 0 &&
                variants[i].needs != variants[i - 1].needs)
        << variants[i].name << " after " << variants[i - 1].name;
  }
  EXPECT_EQ(variants.back().needs, 0U) << variants.back().name;

  for (const auto& [name, features, first] : machines) {
    EXPECT_STREQ(detail::runnable_variants(features).front().name,
                 x86_variants ? first : "baseline")
        << name;
  }
  // A machine that lacks any one feature runs the first variant that does not
  // need it, and may run only those after it, which need less still.
  for (feature_set missing = 1; missing != 0; missing <<= 1U) {
    const auto* first = &*std::find_if(variants.begin(), variants.end(), [&](const auto& variant) {
      return (variant.needs & missing) == 0;
    });
    EXPECT_EQ(detail::runnable_variants(everything & ~missing).data(), first)
        << "without feature " << std::hex << missing;
  }
}

TEST(Choice, EachVariantNeedsAllTheCompilerMayUse) {
  const std::map<std::string_view, announced::features> announcers(announced::all().begin(),
                                                                   announced::all().end());
  ASSERT_EQ(announcers.size(), detail::bottom_up_variants().size());
  // What the build's own flags let all its code use, as -march=native does, is no variant's need.
  const feature_set everywhere = announcers.at("baseline")();
  for (const auto& variant : detail::bottom_up_variants()) {
    EXPECT_EQ(announcers.at(variant.name)() & ~everywhere & ~variant.needs, 0U)
        << variant.name << "'s flags let the compiler use features it does not need; "
        << "bit 31: one no feature stands for";
  }
}

// CPUID and XCR0 as these processors and their systems report them, and the
// features those mean, by Intel's and AMD's bit layouts.
struct processor {
  const char* name;
  detail::x86_registers registers;  // highest leaf, leaf 1's ECX, leaf 7's EBX, XCR0
  feature_set features;
};
const std::vector<processor> processors{
    // AVX-512F, CD, ER and PF, without DQ (leaf 7's bit 17).
    {"Knights Landing (Xeon Phi 7250)", {0xD, 0x7FF8F3BF, 0x1C8D03AB, 0xE7}, avx512},
    {"Zen 3 (EPYC 7763)", {0x10, 0x7ED8320B, 0x219C97A9, 0x207}, zen3},
    {"Emerald Rapids (Xeon, family 6 model 207) under KVM",
     {0x20, 0xFFFA3203, 0xF1BF27EB, 0x602E7},
     avx512},
    {"the same, its system saving no AVX-512 state",
     {0x20, 0xFFFA3203, 0xF1BF27EB, 0x7},
     zen3 | detail::avx512f},
    // OSXSAVE clear: XCR0 cannot be read, whatever the value passed.
    {"the same, its system without XSAVE",
     {0x20, 0xF7FA3203, 0xF1BF27EB, 0x602E7},
     (zen3 & ~detail::sse_state & ~detail::avx_state) | detail::avx512f},
};

TEST(Choice, DecodesWhatProcessorsReport) {
  for (const auto& [name, registers, features] : processors) {
    EXPECT_EQ(detail::decode_features(registers), features) << name;
  }
}

// A variant that answers with its place in the list, so that the answer names it.
template <std::int32_t place>
std::int32_t answers_place(const std::int32_t* /*prices*/, std::int32_t* /*revenue*/,
                           std::int32_t* /*first_piece*/, std::int32_t /*n*/) {
  return place;
}

TEST(Choice, RunsTheFirstRunnable) {
  const std::vector<detail::bottom_up_variant> variants{{"wide", avx512, answers_place<0>},
                                                        {"narrow", zen3, answers_place<1>},
                                                        {"plain", 0, answers_place<2>}};
  for (const auto& [features, place] :
       {std::pair{everything, 0}, {avx512, 0}, {zen3, 1}, {0U, 2}}) {
    EXPECT_EQ(detail::solve_by_first_runnable(variants, features, nullptr, nullptr, nullptr, 0),
              place)
        << "features " << std::hex << features;
  }
}

#if defined(__x86_64__)
// The flags Linux reports for each feature: it lists none that it does not let programs use.
struct flag {
  feature_set feature;
  const char* name;
};
const std::vector<flag> flags{
    {detail::sse3, "pni"},      {detail::ssse3, "ssse3"},    {detail::sse4_1, "sse4_1"},
    {detail::sse4_2, "sse4_2"}, {detail::popcnt, "popcnt"},  {detail::xsave, "xsave"},
    {detail::avx, "avx"},       {detail::avx2, "avx2"},      {detail::fma, "fma"},
    {detail::f16c, "f16c"},     {detail::avx512f, "avx512f"}};

TEST(Choice, ReadsThisMachineAsLinuxDoes) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line) && line.rfind("flags", 0) != 0) {
  }
  if (line.empty()) {
    GTEST_SKIP() << "no /proc/cpuinfo to check the machine's features against";
  }
  std::istringstream words(line);
  const std::vector<std::string> reported{std::istream_iterator<std::string>(words), {}};
  feature_set expected = 0;
  for (const auto& [feature, name] : flags) {
    expected |= std::ranges::count(reported, name) != 0 ? feature : 0U;
  }
  if ((expected & detail::xsave) != 0) {  // Linux turns OSXSAVE on with XSAVE
    unsigned int low = 0;
    unsigned int high = 0;
    asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    // The register states XCR0 reports, as the decoding tested above reads them.
    constexpr unsigned int osxsave = 1U << 27U;
    expected |= detail::decode_features({0, osxsave, 0, low});
  }
  EXPECT_EQ(detail::machine_features(), expected) << line;
}
#endif

}  // namespace
