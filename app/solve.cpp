#include "solve.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "failure.hpp"
#include "rod_cutting/revenue.hpp"
#include "solve_help.hpp"

namespace rod_cutting::app {
namespace {

constexpr std::string_view program = "rod_cutting_solve";
constexpr int refused = 2;
constexpr std::int64_t longest = 1000000;
constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t decimal = 10;
constexpr std::size_t block_bytes = 65536;  // read at a time
// What some editors put at the start of a file saved as UTF-8.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Untrusted bytes as they may be shown: the first 20, and each that is not
// printable ASCII as \xHH, so that input never writes raw bytes to a terminal.
constexpr std::size_t shown_bytes = 20;
constexpr std::size_t longest_shown = 2 + 4 * shown_bytes + 3;  // quoted, all \xHH, "..."
text<longest_shown> shown(std::string_view bytes) {
  constexpr std::string_view hex = "0123456789ABCDEF";
  text<longest_shown> quoted;
  quoted << "'";
  for (const char c : bytes.substr(0, shown_bytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte > '~' || byte == '\\') {
      quoted << std::string_view{"\\x"} << hex.substr(byte / hex.size(), 1)
             << hex.substr(byte % hex.size(), 1);
    } else {
      quoted << std::string_view(&c, 1);
    }
  }
  quoted << (bytes.size() > shown_bytes ? "'..." : "'");
  return quoted;
}

// The longest refusals: a bad token on a line past any count, and two LENGTHs;
// the others are shorter.
constexpr std::string_view longest_line_number = "line -9223372036854775808";
constexpr std::string_view not_a_price = ": not a price: ";
constexpr std::string_view what_a_price_is =
    " (prices are whole numbers, separated by blanks or line ends)";
constexpr std::string_view two_lengths = "more than one LENGTH: ";
constexpr std::string_view and_then = " and ";
constexpr std::size_t longest_refusal = std::max(
    longest_line_number.size() + not_a_price.size() + longest_shown + what_a_price_is.size(),
    two_lengths.size() + longest_shown + and_then.size() + longest_shown);
static_assert(longest_refusal <= longest_message);

// A refusal's message, after the program's name.
using refusal = std::optional<text<longest_refusal>>;
refusal refuse(const auto... parts) {  // by value: an array is a pointer
  text<longest_refusal> message;
  (message << ... << parts);
  return message;
}

// A whole number of digits alone, up to `ceiling`; none past it.
std::optional<std::int64_t> digits(std::string_view number, std::int64_t ceiling) {
  if (number.empty()) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = std::min(value * decimal + (c - '0'), ceiling + 1);
  }
  return value;
}

struct request {
  bool table = false;
  std::optional<std::int64_t> length;
};

// The arguments: --help or --version anywhere before "--" answers at once.
refusal read_args(std::span<const char* const> args, request& asked, std::ostream& out,
                  bool& answered) {
  const auto operands =
      std::find_if(args.begin(), args.end(), [](std::string_view arg) { return arg == "--"; });
  for (auto each = args.begin(); each != operands; ++each) {
    const std::string_view arg = *each;
    if (arg == "--help" || arg == "--version") {
      answered = true;
      if (arg == "--help") {
        out << help;
      } else {
        out << program << ' ' << ROD_CUTTING_VERSION_MAJOR << '.' << ROD_CUTTING_VERSION_MINOR
            << '.' << ROD_CUTTING_VERSION_PATCH << '\n';
      }
      return std::nullopt;
    }
  }
  std::optional<std::string_view> length;
  for (auto each = args.begin(); each != args.end(); ++each) {
    const std::string_view arg = *each;
    const bool option = each < operands;
    if (option && arg == "--table") {
      asked.table = true;
    } else if (option && arg.size() > 1 && arg.front() == '-' && !digits(arg.substr(1), longest)) {
      return refuse("unknown option ", shown(arg), " (see --help)");
    } else if (each != operands && length) {
      return refuse(two_lengths, shown(*length), and_then, shown(arg));
    } else if (each != operands) {
      length = arg;
    }
  }
  if (length) {
    asked.length = digits(*length, longest);
    if (!asked.length || *asked.length > longest) {
      return refuse("LENGTH must be a whole number from 0 to 1000000, not ", shown(*length));
    }
  }
  return std::nullopt;
}

// Reads the input a block at a time, and keeps the first error.
class bytes {
 public:
  bytes(byte_source& in, std::span<char> block) : in_(in), block_(block) {}

  // Passes over `prefix` where the input starts with it; before next() alone.
  void skip_start(std::string_view prefix) {
    while (end_ < prefix.size() && more()) {
    }
    if (std::string_view(block_.data(), end_).starts_with(prefix)) {
      at_ = prefix.size();
    }
  }

  // The next line feed: a comment is passed over.
  std::optional<char> line_end() {
    std::optional<char> c = next();
    while (c && *c != '\n') {
      c = next();
    }
    return c;
  }

  // The next byte, or none at the end of the input or after an error.
  std::optional<char> next() {
    if (at_ == end_) {
      at_ = end_ = 0;
      if (!more()) {
        return std::nullopt;
      }
    }
    return block_[at_++];
  }

  // Whether reading failed, and why: errno's value, or 0 where the source gave none.
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] int reason() const { return reason_; }

 private:
  // Reads on past what the block holds; false at the end or after an error.
  bool more() {
    if (over_) {
      return false;
    }
    errno = 0;
    const std::ptrdiff_t got = in_.read(block_.subspan(end_));
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    over_ = true;
    failed_ = got < 0;
    reason_ = failed_ ? errno : 0;
    return false;
  }

  byte_source& in_;
  std::span<char> block_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  bool over_ = false;
  bool failed_ = false;
  int reason_ = 0;
};

bool separates(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A token: enough of it to show, and its value where it is an optional minus
// and digits, held just past the 32-bit edges however long.
struct token {
  std::array<char, shown_bytes + 1> kept{};
  std::size_t size = 0;
  std::optional<std::int64_t> value;

  [[nodiscard]] std::string_view shown_part() const { return {kept.data(), size}; }
};

token read_token(bytes& input, std::optional<char>& c) {
  token read;
  const bool negative = *c == '-';
  bool number = true;
  bool any_digit = false;
  std::int64_t magnitude = 0;
  for (bool first = true; c && !separates(*c) && *c != '#'; c = input.next(), first = false) {
    if (read.size < read.kept.size()) {
      read.kept.at(read.size++) = *c;
    }
    if (*c >= '0' && *c <= '9') {
      any_digit = true;
      magnitude = std::min(magnitude * decimal + (*c - '0'), highest + 2);
    } else if (!first || *c != '-') {
      number = false;
    }
  }
  if (number && any_digit) {
    read.value = negative ? -magnitude : magnitude;
  }
  return read;
}

// The prices, one a token, into prices[1] on, as many as `length` keeps (all,
// up to the longest rod, where it is not given); those past it are checked
// all the same.
refusal read_prices(bytes& input, const std::optional<std::int64_t>& length, std::int32_t* prices,
                    std::int64_t& count) {
  std::int64_t line = 1;
  input.skip_start(byte_order_mark);
  std::optional<char> c = input.next();
  while (c) {
    if (*c == '#') {
      c = input.line_end();
    } else if (separates(*c)) {
      line += *c == '\n' ? 1 : 0;
      c = input.next();
    } else {
      const token read = read_token(input, c);
      if (!read.value) {
        return refuse("line ", line, not_a_price, shown(read.shown_part()), what_a_price_is);
      }
      if (*read.value < lowest || *read.value > highest) {
        return refuse("line ", line, ": price out of 32-bit range: ", shown(read.shown_part()));
      }
      if (!length && count == longest) {
        return refuse("more than 1000000 prices: give a LENGTH");
      }
      ++count;
      if (count <= length.value_or(longest)) {
        prices[count] = static_cast<std::int32_t>(*read.value);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

int solve(std::span<const char* const> args, byte_source& in, std::ostream& out,
          std::ostream& err) {
  request asked;
  bool answered = false;
  refusal refused_for = read_args(args, asked, out, answered);
  if (answered) {
    errno = 0;
    return out.flush() ? 0 : cannot_write(err, program);
  }
  // Room for every price there may be, whose lengths past the list fetch 0, as
  // scrap, and for the best revenues, the first pieces and the pieces, and the
  // block the input is read into: one table, had before the read.
  const auto room = static_cast<std::size_t>(asked.length.value_or(longest)) + 1;
  const std::size_t block_entries = block_bytes / sizeof(std::int32_t);
  const memory tables = allocate(4 * room + block_entries);
  if (!tables) {
    return report_failure(err, program, "out of memory");
  }
  std::int32_t* const prices = tables.get();
  std::fill_n(prices, room, 0);
  std::int64_t count = 0;
  if (!refused_for) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): bytes may alias any table
    bytes input(in, {reinterpret_cast<char*>(prices + 4 * room), block_bytes});
    refused_for = read_prices(input, asked.length, prices, count);
    // What was read is not the whole input: no answer, nor a refusal, holds.
    if (input.failed()) {
      return report_failure(err, program, "cannot read standard input", input.reason());
    }
  }
  if (!refused_for && !asked.length && count == 0) {
    refused_for = refuse("no prices on standard input, and no LENGTH");
  }
  const std::int64_t n = asked.length.value_or(count);
  // Every cutting of every length up to n then sums within 32 bits.
  for (std::int64_t i = 1; !refused_for && i <= std::min(count, n); ++i) {
    const std::int64_t price = prices[static_cast<std::size_t>(i)];
    if (std::max(price, -price) > highest * i / n) {
      refused_for =
          refuse("the price of length ", i, ", ", price, ", is too large to add up for a rod of ",
                 n, ": at most ", highest * i / n);
    }
  }
  if (refused_for) {
    report_failure(err, program, refused_for->view());
    return refused;
  }

  const auto size = static_cast<std::size_t>(n) + 1;
  std::int32_t* const revenue = prices + room;
  std::int32_t* const first_piece = revenue + room;
  std::int32_t* const pieces = first_piece + room;
  const auto length = static_cast<std::int32_t>(n);
  bottom_up_revenue(prices, revenue, first_piece, length);
  errno = 0;
  if (asked.table) {
    out << "length revenue first_piece\n";
    for (std::size_t k = 1; k < size; ++k) {
      out << k << ' ' << revenue[k] << ' ' << first_piece[k] << '\n';
    }
  } else {
    const std::int32_t number = cut_pieces(first_piece, length, pieces);
    out << "revenue " << revenue[size - 1] << "\npieces";
    for (std::size_t k = 0; k < static_cast<std::size_t>(number); ++k) {
      out << ' ' << pieces[k];
    }
    out << '\n';
  }
  return out.flush() ? 0 : cannot_write(err, program);
}

}  // namespace rod_cutting::app
