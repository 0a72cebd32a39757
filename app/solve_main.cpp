#include <cstdio>
#include <iostream>
#include <span>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "solve.hpp"

namespace {

// Standard input through the C library, whose error flag tells a failed read
// from the end of the input.
class standard_input final : public rod_cutting::app::byte_source {
 public:
  std::ptrdiff_t read(std::span<char> into) override {
    const std::size_t got = std::fread(into.data(), 1, into.size(), stdin);
    return std::ferror(stdin) != 0 ? -1 : static_cast<std::ptrdiff_t>(got);
  }
};

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The input's bytes as they are: a CR is a separator, not half a line end.
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  standard_input in;
  return rod_cutting::app::solve(std::span(argv + 1, argv + argc), in, std::cout, std::cerr);
}
