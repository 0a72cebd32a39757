#include "rod_cutting/revenue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "reference.hpp"
#include "rod_cutting/bottom_up.hpp"
#include "step_guard.hpp"

#ifndef __wasi__
#include <pthread.h>
#endif

namespace {

using rod_cutting::bottom_up_revenue;
using rod_cutting::brute_force_revenue;
using rod_cutting::cut_pieces;
using rod_cutting::max_length;
using rod_cutting::memoized_revenue;
using rod_cutting::neg_infinity;
using rod_cutting::detail::machine_features;
using rod_cutting::detail::runnable_variants;
using table = std::vector<std::int32_t>;

constexpr std::array<std::int32_t, max_length + 1> prices{0, 1, 5, 8, 9, 10, 17, 17, 20, 24, 30};
const table best{0, 1, 5, 8, 10, 13, 17, 18, 22, 25, 30};

// What a table holds where nothing may be written.
constexpr std::int32_t untouched = 12345;

// NOLINTNEXTLINE(modernize-return-braced-init-list): braces would make a list of two
table fresh_memo(std::size_t entries) { return table(entries, neg_infinity); }

// A table as a failure shows it: its prices from 1, whole or their ends.
std::string brief(const table& p) {
  constexpr std::size_t ends = 5;
  std::string text = std::to_string(p.size() - 1) + " prices:";
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (p.size() > 3 * ends && i == ends + 1) {
      text += " ...";
      i = p.size() - ends;
    }
    text.append(" ").append(std::to_string(p[i]));
  }
  return text;
}

// Whether two tables are equal; where not, the first entry that differs.
testing::AssertionResult same(const char* what, const auto& got, const auto& want) {
  const auto [at, wanted] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  if (at == got.end() && wanted == want.end()) {
    return testing::AssertionSuccess();
  }
  auto failure = testing::AssertionFailure()
                 << what << " has " << got.size() << " entries, " << want.size() << " expected";
  if (at != got.end() && wanted != want.end()) {
    failure << "; entry " << at - got.begin() << " is " << *at << ", not " << *wanted;
  }
  return failure;
}

// What cut_pieces returns, then writes, into room for every entry of `first`
// and one more; what it leaves is -untouched.
table cut(const table& first, std::int32_t n) {
  table got(first.size() + 1, -untouched);
  got[0] = cut_pieces(first.data(), n, got.data() + 1);
  return got;
}

// A parameter's name in the test's name: its input, in words.
const auto by_name = [](const auto& param) { return std::string(param.param.name); };

// A call at a length that reads no table: what it returns, then writes.
struct edge {
  const char* name;
  table want;
  table (*call)();
};

void PrintTo(const edge& param, std::ostream* out) { *out << param.name; }

class EdgeLengths : public testing::TestWithParam<edge> {};

// A null table would crash any read.
TEST_P(EdgeLengths, ReadNoTable) { EXPECT_EQ(GetParam().call(), GetParam().want); }

const std::vector<edge> edges{
    {"brute_force_0", {0}, [] { return table{brute_force_revenue(nullptr, 0)}; }},
    {"brute_force_minus_1", {neg_infinity}, [] { return table{brute_force_revenue(nullptr, -1)}; }},
    {"brute_force_minus_2147483648",
     {neg_infinity},
     [] { return table{brute_force_revenue(nullptr, neg_infinity)}; }},
    {"memoized_minus_1",
     {neg_infinity},
     [] { return table{memoized_revenue(nullptr, nullptr, -1)}; }},
    {"memoized_0",
     {0, 0, 0},  // the call, the entry, a second call
     [] {
       auto memo = fresh_memo(1);
       const auto first = memoized_revenue(nullptr, memo.data(), 0);
       return table{first, memo[0], memoized_revenue(nullptr, memo.data(), 0)};
     }},
    {"bottom_up_minus_1",
     {neg_infinity},
     [] { return table{bottom_up_revenue(nullptr, nullptr, nullptr, -1)}; }},
    {"bottom_up_0",
     {0, 0},  // the call, the entry
     [] {
       std::int32_t revenue = neg_infinity;
       return table{bottom_up_revenue(nullptr, &revenue, nullptr, 0), revenue};
     }},
    {"cut_pieces_0", {0}, [] { return table{cut_pieces(nullptr, 0, nullptr)}; }},
    {"reference_built_in", best,
     [] {
       const auto bests = reference::best_revenues(prices, max_length);
       return table(bests.begin(), bests.end());
     }},
    {"cut_pieces_minus_1", {-1}, [] { return table{cut_pieces(nullptr, -1, nullptr)}; }}};
INSTANTIATE_TEST_SUITE_P(Solvers, EdgeLengths, testing::ValuesIn(edges), by_name);

TEST(Memoized, TrustsKnownEntries) {
  for (const auto& [n, stored] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{10, 99}}) {
    auto memo = fresh_memo(prices.size());
    memo[static_cast<std::size_t>(n)] = stored;
    EXPECT_EQ(memoized_revenue(prices.data(), memo.data(), n), stored) << "n=" << n;
  }

  // A filled table answers without touching prices.
  auto memo = fresh_memo(prices.size());
  ASSERT_EQ(memoized_revenue(prices.data(), memo.data(), max_length), best.back());
  EXPECT_EQ(memoized_revenue(nullptr, memo.data(), max_length), best.back());
}

TEST(Memoized, NegativeBestIsStoredButRecomputed) {
  const table losses{0, -3, -5, -4, -20};
  auto memo = fresh_memo(losses.size());
  ASSERT_EQ(memoized_revenue(losses.data(), memo.data(), 4), -7);
  EXPECT_EQ(memo, (table{0, -3, -5, -4, -7}));

  // Any negative entry counts as unknown, so a wrong one is not believed.
  memo[4] = -1;
  memo[2] = -1;
  EXPECT_EQ(memoized_revenue(losses.data(), memo.data(), 4), -7);
  EXPECT_EQ(memo[2], -5);
  EXPECT_EQ(brute_force_revenue(losses.data(), 4), -7);
}

// A price table and, for a hang's last line, what it is.
struct priced_table {
  std::string name;
  table prices;
};

// Short enough for the exhaustive solver: the built-in table, bests at exactly
// the 32-bit edges (at minus infinity all tie, and 1 is the shortest first
// piece), ties, random ones. Then rods long enough that the bottom-up
// solver's splits take several whole blocks of candidates: the best first
// piece on either side of a block edge, the best in the last block, the 32-bit
// edges, and so on. A call fills every length up to its n, so the long
// ones are solved at their longest n, and one less.
constexpr std::size_t short_rod = 16;
constexpr std::int32_t long_rod = 1100;
std::vector<priced_table> reference_tables() {
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  std::vector<priced_table> tables{
      {"built-in", {prices.begin(), prices.end()}},
      {"minus infinity", {0, neg_infinity}},
      {"minus infinity in two", {0, -(1 << 30), neg_infinity}},
      {"highest", {0, highest}},
      {"highest in two", {0, 1, highest - 1, 0}},
      {"i", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}};
  std::mt19937 rng(20261208);
  const auto priced = [&](std::string name, std::size_t size, auto price) {
    table p(size + 1, 0);
    for (std::size_t i = 1; i < p.size(); ++i) {
      p[i] = price(static_cast<std::int32_t>(i), std::uniform_int_distribution(-1000, 1000)(rng));
    }
    tables.push_back({std::move(name), p});
  };
  while (tables.size() < 200) {
    // Even at the largest bound a sum of 16 prices is far from overflow.
    const std::int32_t bound = std::array{10, 1000, 100000, 1, 0}.at(rng() % 5);
    priced("random within " + std::to_string(bound), short_rod,
           [&](auto, auto) { return std::uniform_int_distribution(-bound, bound)(rng); });
  }
  for (const std::int32_t edge : {0, 255, 256, 257, 300, 512, 513}) {
    priced("the best first piece at " + std::to_string(edge), long_rod,
           [&](auto i, auto) { return i < edge ? i - 1 : i; });
  }
  priced("squares", long_rod, [](auto i, auto) { return i * i; });
  priced("highest, less noise", long_rod,
         [](auto i, auto noise) { return i * (highest / long_rod) - noise % 4 - 3; });
  priced("lowest, with noise", long_rod,
         [](auto i, auto noise) { return i * (neg_infinity / long_rod) + noise % 4 + 3; });
  priced("all negative", long_rod, [](auto, auto noise) { return -1 - noise % 1000 - 1000; });
  priced("-1, 0 and 1", long_rod, [](auto, auto noise) { return noise % 2; });
  priced("random", long_rod, [](auto, auto noise) { return noise + 1000; });
  // A best piece of 97 and scraps: long first pieces, and splits that beat them.
  priced("long best pieces", long_rod,
         [](auto i, auto noise) { return i % 97 == 0 ? 1000 * (i / 97) + 5 : noise % 5; });
  // At 1028 the one best split is 257 + 771: the first candidate of its second block.
  priced("-1 but for 257 and 771", long_rod, [](auto i, auto) {
    return i == 257 ? 1000 : i == 771 ? 3001 : -1;
  });
  return tables;
}

// A solver as the tests call it, and which of the two tables it fills: the
// memoized one, the first as its memo; the bottom-up ones, both.
struct solver {
  const char* name;
  rod_cutting::detail::bottom_up_function solve;
  enum { revenue_only, memo, both } fills;
  // The exhaustive solver's time doubles with each length, and so does the
  // memoized one's where bests are negative, as it recomputes them.
  bool short_only = false;
  bool keeps_tables = false;  // the tables from one n stay for the next
};
void PrintTo(const solver& param, std::ostream* out) { *out << param.name; }

// Each solver, and each bottom-up variant this machine runs.
std::vector<solver> solvers() {
  const auto exhaustive = [](const std::int32_t* p, std::int32_t*, std::int32_t*, std::int32_t n) {
    return brute_force_revenue(p, n);
  };
  const auto memoized = [](const std::int32_t* p, std::int32_t* memo, std::int32_t*,
                           std::int32_t n) { return memoized_revenue(p, memo, n); };
  std::vector<solver> all{{"brute_force_revenue", exhaustive, solver::revenue_only, true},
                          {"memoized_revenue", memoized, solver::memo, true},
                          {"memoized_revenue_reused", memoized, solver::memo, true, true},
                          {"bottom_up_revenue", bottom_up_revenue, solver::both}};
  const auto variants = runnable_variants(machine_features());
  std::transform(variants.begin(), variants.end(), std::back_inserter(all),
                 [](const auto& variant) {
                   return solver{variant.name, variant.solve, solver::both};
                 });
  return all;
}

class AgreeWithReference : public testing::TestWithParam<solver> {};

// Every length of the short tables, the longest two of the long ones. A step
// that hangs or crashes is named, as a failure's trace names it.
TEST_P(AgreeWithReference, AtEveryLength) {
  const auto& [solver_name, solve, fills, short_only, keeps_tables] = GetParam();
  const auto tables = reference_tables();
  step_guard guard(std::chrono::seconds(10));
  for (std::size_t round = 0; round < tables.size(); ++round) {
    const auto& [name, p] = tables[round];
    if (short_only && p.size() > short_rod + 1) {
      continue;
    }
    const auto longest = static_cast<std::int32_t>(p.size() - 1);
    const auto want = reference::best_revenues(p, longest);
    const auto shortest = reference::shortest_first_pieces(p, want);
    table revenue(p.size() + 1, neg_infinity);
    table first(p.size() + 1, untouched);
    for (std::int32_t n = p.size() > short_rod + 1 ? longest - 1 : 0; n <= longest; ++n) {
      const std::string step = std::string(solver_name) + ", table " + std::to_string(round) +
                               " (" + name + "; " + brief(p) + "), n=" + std::to_string(n);
      SCOPED_TRACE(step);
      guard.step(step);
      if (!keeps_tables) {
        std::fill(revenue.begin(), revenue.end(), neg_infinity);
        std::fill(first.begin(), first.end(), untouched);
      }
      ASSERT_EQ(solve(p.data(), revenue.data(), first.data(), n),
                want[static_cast<std::size_t>(n)]);
      // Lengths 0 to n alone, with the shortest first pieces.
      std::vector<std::int64_t> revenue_want(revenue.size(), neg_infinity);
      table first_want(first.size(), untouched);
      for (std::size_t k = 0; k <= static_cast<std::size_t>(n) && fills != solver::revenue_only;
           ++k) {
        revenue_want[k] = want[k];
        first_want[k] = k > 0 && fills == solver::both ? shortest[k] : untouched;
      }
      ASSERT_TRUE(same("revenue", revenue, revenue_want));
      ASSERT_TRUE(same("first_piece", first, first_want));
      if (fills != solver::both) {
        continue;
      }
      // cut_pieces lists the walk over the shortest first pieces, which ends at 0,
      // so they make up the rod, and their prices the revenue.
      table walk{0};
      std::int64_t total = 0;
      for (auto left = static_cast<std::size_t>(n); left > 0;
           left -= static_cast<std::size_t>(walk.back())) {
        walk.push_back(shortest[left]);
        total += p[static_cast<std::size_t>(walk.back())];
      }
      walk[0] = static_cast<std::int32_t>(walk.size() - 1);
      walk.resize(first.size() + 1, -untouched);
      ASSERT_EQ(total, want[static_cast<std::size_t>(n)]);
      ASSERT_TRUE(same("cut_pieces' count, then pieces", cut(first, n), walk));
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Solvers, AgreeWithReference, testing::ValuesIn(solvers()), by_name);

// A table that describes no cutting of n, named with n.
struct refusal {
  const char* name;
  table first_piece;
  std::int32_t n;
};

void PrintTo(const refusal& param, std::ostream* out) { *out << param.name; }

class Refuses : public testing::TestWithParam<refusal> {};

TEST_P(Refuses, ATableOfNoCutting) {
  table want(GetParam().first_piece.size() + 1, -untouched);
  want[0] = -1;
  EXPECT_TRUE(
      same("cut_pieces' count, then pieces", cut(GetParam().first_piece, GetParam().n), want));
}

INSTANTIATE_TEST_SUITE_P(
    CutPieces, Refuses,
    testing::Values(refusal{"zero_n2", {0, 1, 0}, 2},
                    refusal{"negative_n2", {0, 1, neg_infinity}, 2},
                    refusal{"longer_than_the_rod_n2", {0, 1, 3}, 2},
                    refusal{"longer_than_what_is_left_n3", {0, 2, 1, 1}, 3},
                    refusal{"filled_for_2_n10", {0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}, max_length}),
    by_name);

#ifdef __wasi__
TEST(BottomUp, LongRodOnASmallStack) {
  GTEST_SKIP() << "wasm32-wasi has no threads, nor their stacks";
}
#else
// On a stack of 64 KiB, or the platform's least, where the memoized solver's
// n + 1 calls would not fit, nor anything that grows with n by four bytes a
// length: n outgrows a larger stack.
TEST(BottomUp, LongRodOnASmallStack) {
#ifdef PTHREAD_STACK_MIN
  static const auto least = static_cast<std::size_t>(PTHREAD_STACK_MIN);
#else
  static const std::size_t least = 0;  // MinGW's threads set none
#endif
  static const std::size_t stack = std::max(std::size_t{64} * 1024, least);
  static const auto n = static_cast<std::int32_t>(std::max<std::size_t>(20000, stack / 4 + 1000));
  // Pieces of 1 sell for 1 and longer ones for nothing: the best is n pieces of 1.
  const std::string step = "bottom_up_revenue on a stack of " + std::to_string(stack) +
                           " bytes, n=" + std::to_string(n) +
                           ", prices 1 for a piece of 1 and 0 for longer ones";
  SCOPED_TRACE(step);
  step_guard guard(std::chrono::seconds(10));
  guard.step(step);
  static table p(static_cast<std::size_t>(n) + 1, 0);
  static table revenue(p.size());
  static table first(p.size());
  p[1] = 1;
  const auto solve = [](void* /*unused*/) -> void* {
    bottom_up_revenue(p.data(), revenue.data(), first.data(), n);
    return nullptr;
  };
  pthread_attr_t small_stack{};
  pthread_t thread{};
  ASSERT_TRUE(pthread_attr_init(&small_stack) == 0 &&
              pthread_attr_setstacksize(&small_stack, stack) == 0 &&
              pthread_create(&thread, &small_stack, solve, nullptr) == 0 &&
              pthread_join(thread, nullptr) == 0);
  EXPECT_EQ(revenue.back(), n);
  EXPECT_EQ(first.back(), 1);
}
#endif

}  // namespace
