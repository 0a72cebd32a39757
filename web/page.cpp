// The page's modules: the library's solvers on tables of the page's own, for
// its figures. Built twice (web/CMakeLists.txt): with the library, for the
// times; and with revenue.cpp compiled in with ROD_CUTTING_TRACE, whose calls
// it records here, for the call trees. JavaScript fills the prices and reads
// the tables through the addresses it is given.
#include <algorithm>
#include <array>
#include <cstdint>

#include "rod_cutting/revenue.hpp"
#include "rod_cutting/trace.hpp"

namespace {

constexpr std::int32_t longest = 1000000;
using table = std::array<std::int32_t, longest + 1>;
table prices{};
table memo{};
table revenue{};
table first_piece{};

// A call's beginning or end, as the trace records it: five numbers.
struct event {
  std::int32_t ends;  // 0 as it begins, 1 as it returns
  std::int32_t solver;
  std::int32_t n;
  std::int32_t memo_hit;
  std::int32_t result;
};
constexpr std::size_t most_events = 1U << 16U;
std::array<event, most_events> events{};
std::size_t recorded = 0;

[[maybe_unused]] void record(const event& happened) {
  if (recorded < events.size()) {
    events.at(recorded++) = happened;
  }
}

}  // namespace

#if ROD_CUTTING_TRACE
namespace rod_cutting::detail {
void call_begins(recursion solver, std::int32_t n) {
  record({0, static_cast<std::int32_t>(solver), n, 0, 0});
}
void call_ends(recursion solver, std::int32_t n, bool memo_hit, std::int32_t result) {
  record({1, static_cast<std::int32_t>(solver), n, memo_hit ? 1 : 0, result});
}
}  // namespace rod_cutting::detail
#endif

// NOLINTBEGIN(readability-identifier-naming): the names JavaScript calls
extern "C" {

[[clang::export_name("prices")]] std::int32_t* page_prices() { return prices.data(); }
[[clang::export_name("memo")]] std::int32_t* page_memo() { return memo.data(); }
[[clang::export_name("revenue")]] std::int32_t* page_revenue() { return revenue.data(); }
[[clang::export_name("first_piece")]] std::int32_t* page_first_piece() {
  return first_piece.data();
}
[[clang::export_name("events")]] event* page_events() { return events.data(); }
[[clang::export_name("event_count")]] std::int32_t page_event_count() {
  return static_cast<std::int32_t>(recorded);
}

// Each solver at n, its trace started afresh; the memoized one on a fresh memo.
[[clang::export_name("exhaustive")]] std::int32_t page_exhaustive(std::int32_t n) {
  recorded = 0;
  return rod_cutting::brute_force_revenue(prices.data(), n);
}
[[clang::export_name("memoized")]] std::int32_t page_memoized(std::int32_t n) {
  recorded = 0;
  std::fill_n(memo.begin(), n + 1, rod_cutting::neg_infinity);
  return rod_cutting::memoized_revenue(prices.data(), memo.data(), n);
}
[[clang::export_name("bottom_up")]] std::int32_t page_bottom_up(std::int32_t n) {
  return rod_cutting::bottom_up_revenue(prices.data(), revenue.data(), first_piece.data(), n);
}
}
// NOLINTEND(readability-identifier-naming)
