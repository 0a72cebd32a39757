#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string_view>

namespace rod_cutting::app {

// text
//
// A line of at most `room` bytes, put together without memory: a part that
// does not fit is left off whole, so that no escape or number is cut.
template <std::size_t room>
class text {
 public:
  text& operator<<(std::string_view part) {
    if (part.size() <= room - used_) {
      used_ += part.copy(bytes_.data() + used_, part.size());
    }
    return *this;
  }
  text& operator<<(std::int64_t number) {
    // The longest, -9223372036854775808: 19 digits and the sign.
    std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2> digits{};
    auto* const end = std::to_chars(digits.begin(), digits.end(), number).ptr;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
  }
  template <std::size_t other>
  text& operator<<(const text<other>& part) {
    return *this << part.view();
  }
  [[nodiscard]] std::string_view view() const { return {bytes_.data(), used_}; }

 private:
  std::array<char, room> bytes_{};
  std::size_t used_ = 0;
};

// The longest message report_failure() writes whole: a refusal of
// rod_cutting_solve's, which its code checks against this.
inline constexpr std::size_t longest_message = 200;

// report_failure()
//
// Writes "PROGRAM: MESSAGE" to `err`, then ": " and the system's text for
// `reason` where it is not 0, and a line feed, in one write that needs no
// memory; returns 1, the exit status of a run that could not finish. A program
// name of 20 bytes or less and a message of `longest_message` or less are
// written whole; a reason as far as 80 bytes more allow.
int report_failure(std::ostream& err, std::string_view program, std::string_view message,
                   int reason = 0);

// cannot_write()
//
// report_failure() for standard output, with errno's reason.
int cannot_write(std::ostream& err, std::string_view program);

struct free_memory {
  void operator()(std::int32_t* entries) const noexcept {
    std::free(entries);  // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
  }
};
using memory = std::unique_ptr<std::int32_t, free_memory>;

// allocate()
//
// Returns a table of `entries` 32-bit entries, or null where memory has run
// out: exhausted, malloc returns null, where new would throw and might find no
// room for the exception.
inline memory allocate(std::size_t entries) {
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
  return memory(static_cast<std::int32_t*>(std::malloc(entries * sizeof(std::int32_t))));
}

}  // namespace rod_cutting::app
