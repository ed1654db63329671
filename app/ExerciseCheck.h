#pragma once

// "Check Exercise..." of the window: the editor's program checked against every case of
// an exercise file, each case on a fresh machine of its own (the window's machine and
// editor are not touched), the way the runner's `check` grades it. The cases run on a
// thread of their own, so that the window stays usable while they do; the window asks
// for the result once it is there. The last result is kept, so that "Load Failing Case"
// can put a failing case's presets into the window's machine.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "exercise/Exercise.h"
#include "exercise/ProgramCheck.h"

namespace tavrin {

// Files larger than this are not exercises; they are refused unread.
inline constexpr std::size_t kMostExerciseBytes = std::size_t{4} << 20;

// The output pane's report of a finished check, CR LF line breaks: the assembler's
// warnings, one line per case (PASS or FAIL and its name), under each failing case its
// differences, and a last line that counts the cases that pass. An exercise of a great
// many cases, or a case of a great many differences, is listed up to these limits and
// the rest counted, so that the pane stays readable and quick.
inline constexpr std::size_t kMostListedCases = 1000;
inline constexpr std::size_t kMostListedDifferences = 50;
std::string checkReport(const exercise::ProgramResult& result);

// Load Failing Case offers at most this many cases, the first that fail.
inline constexpr std::size_t kMostFailingCases = 50;

class ExerciseCheck {
 public:
  ExerciseCheck() = default;
  // A check still running when the window goes is given up, and its thread joined.
  ~ExerciseCheck();
  ExerciseCheck(const ExerciseCheck&) = delete;
  ExerciseCheck& operator=(const ExerciseCheck&) = delete;

  // Starts checking `program` against the exercise. A check that is still running is
  // given up first: its result will not be taken.
  void start(exercise::Exercise exercise, std::string exerciseName, exercise::ProgramSource program);
  [[nodiscard]] bool running() const;
  // Once, when the check has finished: its report (checkReport). The result is kept.
  std::optional<std::string> takeReport();

  // The cases that failed in the last finished check, in the exercise's order, at most
  // kMostFailingCases of them. None when the program could not be checked at all (it did
  // not assemble, say): there is no input of a case to step through then.
  [[nodiscard]] std::vector<std::size_t> failingCases() const;
  [[nodiscard]] const exercise::Exercise* exercise() const;  // of the last finished check
  [[nodiscard]] const std::string& exerciseName() const { return doneName_; }

 private:
  struct Job {
    exercise::Exercise exercise;
    exercise::ProgramSource program;
    exercise::ProgramResult result;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
  };
  void letGo();

  std::shared_ptr<Job> job_;  // the running check
  std::string jobName_;
  std::thread worker_;
  std::shared_ptr<Job> done_;  // the last finished check
  std::string doneName_;
};

}  // namespace tavrin
