// Names the step a test is on when it hangs or crashes, where a loop over many
// inputs would otherwise end with its test's name alone: a step that takes
// longer than its limit ends the test, and a crash says first which step it was.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#ifdef SA_RESTART  // POSIX signals; elsewhere a crash goes unnamed
#include <unistd.h>
#endif

class step_guard {
 public:
  explicit step_guard(std::chrono::seconds limit) {
#ifdef SA_RESTART
    struct sigaction noting {};
    noting.sa_handler = note_crash;
    for (std::size_t i = 0; i < fatal.size(); ++i) {
      sigaction(fatal.at(i), &noting, &earlier().at(i));
    }
#endif
    watcher_ = std::thread([this, limit] {
      std::unique_lock lock(mutex_);
      for (auto seen = steps_; !done_; seen = steps_) {
        if (!changed_.wait_for(lock, limit, [&] { return done_ || steps_ != seen; })) {
          std::cerr << "hung: " << note().data() << ", for more than " << limit.count() << " s"
                    << std::endl;
          std::_Exit(EXIT_FAILURE);
        }
      }
    });
  }
  step_guard(const step_guard&) = delete;
  step_guard& operator=(const step_guard&) = delete;
  step_guard(step_guard&&) = delete;
  step_guard& operator=(step_guard&&) = delete;
  ~step_guard() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_one();
    watcher_.join();
#ifdef SA_RESTART
    for (std::size_t i = 0; i < fatal.size(); ++i) {
      sigaction(fatal.at(i), &earlier().at(i), nullptr);
    }
#endif
  }

  // A step begins, named, with the whole limit before it.
  void step(const std::string& name) {
    {
      const std::lock_guard lock(mutex_);
      name.copy(note().data(), note().size() - 1);
      note().at(std::min(name.size(), note().size() - 1)) = '\0';
      ++steps_;
    }
    changed_.notify_one();
  }

 private:
  // The step's name, where a signal handler can read it.
  static std::array<char, 512>& note() {
    static std::array<char, 512> text{};
    return text;
  }
#ifdef SA_RESTART
  static constexpr std::array fatal{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
  static std::array<struct sigaction, fatal.size()>& earlier() {
    static std::array<struct sigaction, fatal.size()> actions{};
    return actions;
  }
  // Says which step crashed, then hands the signal on: a fault happens again
  // on return, and abort() raises its signal again, to the earlier handler.
  static void note_crash(int signal) {
    constexpr std::string_view crashed = "crashed: ";
    [[maybe_unused]] const bool written =
        write(STDERR_FILENO, crashed.data(), crashed.size()) >= 0 &&
        write(STDERR_FILENO, note().data(), std::strlen(note().data())) >= 0 &&
        write(STDERR_FILENO, "\n", 1) >= 0;
    for (std::size_t i = 0; i < fatal.size(); ++i) {
      if (fatal.at(i) == signal) {
        sigaction(signal, &earlier().at(i), nullptr);
      }
    }
  }
#endif

  std::mutex mutex_;
  std::condition_variable changed_;
  unsigned long steps_ = 0;
  bool done_ = false;
  std::thread watcher_;
};
