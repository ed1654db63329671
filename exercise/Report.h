#pragma once

// The results of a check, written out: a table for a terminal, JUnit XML and JSON for
// the tools that collect them. `exerciseName` is the exercise file as the grader named it.

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/Exercise.h"
#include "exercise/ProgramCheck.h"
#include "exercise/Spool.h"

namespace tavrin::exercise {

// One row per program: its name, passed/total and its first failure, the assembler's
// warnings under it, and a last line that counts the programs that passed every case.
// With `verbose`, every case under its program, a failing one with all its differences.
std::string tableReport(const Exercise& exercise, std::string_view exerciseName,
                        const std::vector<ProgramResult>& results, bool verbose);

// One testsuite per program, one testcase per case, the differences in the failure text;
// the warnings in the testsuite's system-err.
std::string junitReport(const Exercise& exercise, std::string_view exerciseName,
                        const std::vector<ProgramResult>& results);

// The same as JSON: the exercise, then each program with its cases.
std::string jsonReport(const Exercise& exercise, std::string_view exerciseName,
                       const std::vector<ProgramResult>& results);

// The same reports written as the results come (CheckListener), for a check of any size:
// each keeps one program's counts, and spools the text that must wait for counts that
// come after it.

class TableWriter final : public CheckListener {
 public:
  // Writes the title and the header to `out` at once; `cases` is the exercise's number
  // of cases.
  TableWriter(std::ostream& out, const Exercise& exercise, std::string_view exerciseName, std::size_t cases,
              const std::vector<std::string>& programNames, bool verbose);
  void programStarts(const ProgramResult& program) override;
  void caseDone(const ProgramResult& program, const CaseResult& result) override;
  void programDone(const ProgramResult& program, const ProgramSummary& summary) override;
  // The last line, which counts the programs that passed every case.
  void finish();

 private:
  std::ostream& out_;
  bool verbose_;
  std::size_t nameWidth_ = 0;
  std::size_t failureColumn_ = 0;
  std::size_t programs_ = 0;
  std::size_t passedAll_ = 0;
  Spool caseLines_;
};

class JunitWriter final : public CheckListener {
 public:
  JunitWriter(const Exercise& exercise, std::string_view exerciseName);
  void programStarts(const ProgramResult& program) override;
  void caseDone(const ProgramResult& program, const CaseResult& result) override;
  void programDone(const ProgramResult& program, const ProgramSummary& summary) override;
  // The whole report.
  void finish(std::ostream& out);

 private:
  std::string title_;
  std::size_t tests_ = 0;
  std::size_t failures_ = 0;
  Spool program_;  // the test cases of the program being checked
  Spool body_;     // the test suites of the programs checked
};

class JsonWriter final : public CheckListener {
 public:
  JsonWriter(const Exercise& exercise, std::string_view exerciseName);
  void programStarts(const ProgramResult& program) override;
  void caseDone(const ProgramResult& program, const CaseResult& result) override;
  void programDone(const ProgramResult& program, const ProgramSummary& summary) override;
  // The whole report.
  void finish(std::ostream& out);

 private:
  std::string exerciseName_;
  std::string title_;
  bool allPassed_ = true;
  std::size_t programs_ = 0;
  std::size_t casesOfProgram_ = 0;
  Spool body_;  // the programs checked
};

// Tells results kept in memory to a listener as a check would have told them.
void tellResults(const std::vector<ProgramResult>& results, CheckListener& listener);

// The whole report of results kept in memory, as `writer` (JunitWriter, JsonWriter) writes it.
template <typename Writer>
std::string reportOf(Writer&& writer, const std::vector<ProgramResult>& results) {
  tellResults(results, writer);
  std::ostringstream out;
  writer.finish(out);
  return out.str();
}

}  // namespace tavrin::exercise
