#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>

namespace rod_cutting::app {

// A source of bytes that tells an error from the end, as std::istream cannot:
// the program reads standard input through one, the fuzzer memory.
class byte_source {
 public:
  virtual ~byte_source() = default;

  // read()
  //
  // Puts the next bytes at the front of `into`, which is not empty: returns
  // their count, 0 at the end of the input, or -1 after an error, with errno
  // set to its reason.
  virtual std::ptrdiff_t read(std::span<char> into) = 0;

 protected:
  byte_source() = default;
  byte_source(const byte_source&) = default;
  byte_source(byte_source&&) = default;
  byte_source& operator=(const byte_source&) = default;
  byte_source& operator=(byte_source&&) = default;
};

// solve()
//
// The whole rod_cutting_solve program: reads prices from `in`, which it trusts
// in nothing, solves the rod that `args` (the arguments after the program's
// name) ask for, and writes the answer to `out`. Returns the exit status: 0
// after an answer, or `--help` or `--version`; 2 after one line on `err` for
// bad input or usage, with nothing on `out`; 1 after one line on `err` when
// `in` cannot be read, `out` cannot be written or memory runs out.
//
// `main` passes its own arguments, standard input read as bytes, `std::cout`
// and `std::cerr`; the fuzzer passes its input and streams it watches. It
// allocates nothing before `solve`, which needs no memory to report that
// allocating its tables failed, and throws nothing.
[[nodiscard]] int solve(std::span<const char* const> args, byte_source& in, std::ostream& out,
                        std::ostream& err);

}  // namespace rod_cutting::app
