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

// `jobs` threads at most (0: one for each core). A `cancel` flag that another thread sets
// gives the check up: it returns within a few milliseconds, its results meaningless.
std::vector<ProgramResult> checkPrograms(const Exercise& exercise, const std::vector<ProgramSource>& programs,
                                         unsigned jobs = 0, const std::atomic<bool>* cancel = nullptr);

ProgramResult checkProgram(const Exercise& exercise, const ProgramSource& program, unsigned jobs = 0,
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace tavrin::exercise
