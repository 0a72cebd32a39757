// The recursive solvers' calls, reported as each begins and ends in a build
// that defines ROD_CUTTING_TRACE and the two functions (the page's, which
// draws them); in every other build they compile to nothing. Internal.
#pragma once

#include <cstdint>

namespace rod_cutting::detail {

enum class recursion : std::int32_t { exhaustive, memoized };

#if ROD_CUTTING_TRACE
void call_begins(recursion solver, std::int32_t n);
void call_ends(recursion solver, std::int32_t n, bool memo_hit, std::int32_t result);
#else
inline void call_begins(recursion /*solver*/, std::int32_t /*n*/) {}
inline void call_ends(recursion /*solver*/, std::int32_t /*n*/, bool /*memo_hit*/,
                      std::int32_t /*result*/) {}
#endif

// A call from its beginning to the result it returns.
class traced_call {
 public:
  traced_call(recursion solver, std::int32_t n) : solver_(solver), n_(n) { call_begins(solver, n); }
  [[nodiscard]] std::int32_t returns(std::int32_t result, bool memo_hit = false) const {
    call_ends(solver_, n_, memo_hit, result);
    return result;
  }

 private:
  recursion solver_;
  std::int32_t n_;
};

}  // namespace rod_cutting::detail
