// Names the step a test is on when it hangs or crashes, where a loop over many
// inputs would otherwise end with its test's name alone: a step that takes
// longer than its limit ends the test, and a crash says first which step it was.
#pragma once

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#ifndef __wasi__  // which has no signals
#include <csignal>
#endif
#ifdef SA_RESTART  // POSIX signals; elsewhere a crash goes unnamed
#include <unistd.h>
#endif

#ifndef _LIBCPP_HAS_NO_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#ifdef _LIBCPP_HAS_NO_THREADS  // no watch without threads: a hang waits out the test's limit
struct step_guard {
  explicit step_guard(std::chrono::seconds /*limit*/) {}
  void step(const std::string& /*name*/) {}
};
#else
// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): neither copied nor moved
class step_guard {  // cppcheck-suppress ctuOneDefinitionRuleViolation
 public:
  explicit step_guard(std::chrono::seconds limit)
      : watcher_([this, limit] {
          std::unique_lock lock(mutex_);
          for (auto seen = steps_; !done_; seen = steps_) {
            if (!changed_.wait_for(lock, limit, [&] { return done_ || steps_ != seen; })) {
              std::cerr << "hung: " << note.data() << ", for more than " << limit.count() << " s"
                        << std::endl;
              std::_Exit(EXIT_FAILURE);
            }
          }
        }) {
#ifdef SA_RESTART
    static const bool noting = [] {  // once: a second time, the earlier handler would be ours
      for (auto& [signal, earlier] : handled) {
        struct sigaction action {};
        action.sa_handler = note_crash;
        sigaction(signal, &action, &earlier);
      }
      return true;
    }();
    static_cast<void>(noting);
#endif
  }
  ~step_guard() {
    step("");  // so that a later crash names no step
    const std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_one();
  }

  // A step begins, named, with the whole limit before it.
  void step(const std::string& name) {
    const std::lock_guard lock(mutex_);
    note.at(name.copy(note.data(), note.size() - 1)) = '\0';
    ++steps_;
    changed_.notify_one();
  }

 private:
  // Where a signal handler can read them.
  // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
  static inline std::array<char, 512> note{};
#ifdef SA_RESTART
  struct handled_signal {
    int signal;  // cppcheck-suppress unusedStructMember
    struct sigaction earlier;
  };
  static inline std::array<handled_signal, 5> handled{
      {{SIGSEGV, {}}, {SIGBUS, {}}, {SIGILL, {}}, {SIGFPE, {}}, {SIGABRT, {}}}};

  // Says which step crashed, then hands the signal on: a fault happens again
  // on return, and abort() raises its signal again, to the earlier handler.
  static void note_crash(int signal) {
    const auto put = [](std::string_view text) {
      return write(STDERR_FILENO, text.data(), text.size()) >= 0;
    };
    [[maybe_unused]] const bool written =
        note[0] == '\0' || (put("crashed: ") && put(note.data()) && put("\n"));
    for (auto& [handled_one, earlier] : handled) {
      if (handled_one == signal) {
        sigaction(signal, &earlier, nullptr);
      }
    }
  }
#endif
  // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

  std::mutex mutex_;
  std::condition_variable changed_;
  unsigned long steps_ = 0;
  bool done_ = false;
  std::jthread watcher_;  // last: it starts once the rest is there, and is joined first
};
#endif
