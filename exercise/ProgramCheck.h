#pragma once

// Every case of an exercise for one program or many. Each case runs on a fresh machine;
// the cases of all programs are shared out over a pool of threads, and the results come
// back in the order of the programs and of the cases.

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "exercise/CaseRun.h"
#include "exercise/Exercise.h"

namespace tavrin::exercise {

struct ProgramSource {
  std::string name;   // how the results name the program (its path)
  std::string text;   // the assembly source
  std::string error;  // why the program could not be read; every case fails with it
};

struct ProgramResult {
  std::string name;
  // What failed every case before any ran: the program could not be read, does not
  // assemble (the assembler's report), or chose another model under cpu_strict.
  std::string error;
  std::vector<std::string> warnings;  // the assembler's
  std::vector<CaseResult> cases;      // in the exercise's order

  [[nodiscard]] std::size_t passed() const;
  [[nodiscard]] bool allPassed() const { return passed() == cases.size(); }
};

// What a program's results come to: the counts, and what the table shows of them.
struct ProgramSummary {
  std::size_t passed = 0;
  std::size_t total = 0;
  std::string firstFailure;  // the program's error, or "CASE: first difference" of the first failure
  [[nodiscard]] bool allPassed() const { return passed == total; }
};

// Told the results of a check as they come, in the order of the programs and, within a
// program, of the cases; the program's name, error and warnings come with each call
// (its `cases` stay empty).
class CheckListener {
 public:
  virtual ~CheckListener() = default;
  virtual void programStarts(const ProgramResult& program) = 0;
  virtual void caseDone(const ProgramResult& program, const CaseResult& result) = 0;
  virtual void programDone(const ProgramResult& program, const ProgramSummary& summary) = 0;
};

// The cases of an exercise in their order, from the first again for each program.
class CaseFeed {
 public:
  virtual ~CaseFeed() = default;
  // Back to the first case. False with the cause in `error`.
  virtual bool restart(std::string& error) = 0;
  // The next case; false at the end, and on a fault with its cause in `error`.
  virtual bool next(ExerciseCase& c, std::string& error) = 0;
};

// The cases of an exercise held in memory.
class ExerciseFeed final : public CaseFeed {
 public:
  explicit ExerciseFeed(const Exercise& exercise) : exercise_(exercise) {}
  bool restart(std::string&) override {
    next_ = 0;
    return true;
  }
  bool next(ExerciseCase& c, std::string&) override {
    if (next_ >= exercise_.cases.size()) return false;
    c = exercise_.cases[next_++];
    return true;
  }

 private:
  const Exercise& exercise_;
  std::size_t next_ = 0;
};

// Every case of `feed` for each program in turn, with the exercise's model and step limit
// from `exercise` (its own cases are not looked at). The cases run on `jobs` threads
// (0: one for each core) with a bounded number read ahead, so memory stays the same
// however many cases there are. Returns "" or, when the feed fails, its cause (the
// results told until then stand).
std::string checkEach(const Exercise& exercise, CaseFeed& feed, const std::vector<ProgramSource>& programs,
                      CheckListener& listener, unsigned jobs = 0, const std::atomic<bool>* cancel = nullptr);

// `jobs` threads at most (0: one for each core). A `cancel` flag that another thread sets
// gives the check up: it returns within a few milliseconds, its results meaningless.
std::vector<ProgramResult> checkPrograms(const Exercise& exercise, const std::vector<ProgramSource>& programs,
                                         unsigned jobs = 0, const std::atomic<bool>* cancel = nullptr);

ProgramResult checkProgram(const Exercise& exercise, const ProgramSource& program, unsigned jobs = 0,
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace tavrin::exercise
