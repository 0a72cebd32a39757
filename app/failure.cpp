#include "failure.hpp"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace rod_cutting::app {

// The line is put together on the stack and written whole: one write cannot be
// split by another process's output, and it needs no memory when there is none.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the words in the order they print
int report_failure(std::ostream& err, std::string_view program, std::string_view message,
                   int reason) {
  constexpr std::size_t longest_program = 20;
  constexpr std::size_t reason_room = 80;
  constexpr std::size_t separators = 5;  // ": " twice, and the line feed
  text<longest_program + longest_message + reason_room + separators> line;
  line << program << ": " << message;
  if (reason != 0) {
    const std::string_view why = std::strerror(reason);
    line << ": " << why.substr(0, reason_room);
  }
  line << "\n";
  err.write(line.view().data(), static_cast<std::streamsize>(line.view().size())).flush();
  return 1;
}

int cannot_write(std::ostream& err, std::string_view program) {
  return report_failure(err, program, "cannot write to standard output", errno);
}

}  // namespace rod_cutting::app
