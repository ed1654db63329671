#include "cli/Check.h"

#include <ostream>

#include "cli/FileIo.h"
#include "exercise/ExerciseReader.h"
#include "exercise/ProgramCheck.h"
#include "exercise/Report.h"

namespace tavrin::cli {

namespace {

constexpr int kAllPassed = 0;
constexpr int kSomeFailed = 1;
constexpr int kCannotCheck = 2;

// A program as the checker takes it; a file that cannot be read, or that holds a zero
// byte (a memory image or another binary file), fails every case with the reason.
exercise::ProgramSource programSource(const std::string& path) {
  exercise::ProgramSource program;
  program.name = path;
  std::string error;
  if (!readFile(path, io::kSourceLimit, program.text, error)) {
    program.error = "cannot read " + error;
  } else if (program.text.find('\0') != std::string::npos) {
    program.error = "holds a zero byte: a memory image or another binary file, not assembly source";
    program.text.clear();
  }
  return program;
}

bool writeReport(const std::string& path, const std::string& text, std::ostream& err) {
  std::string error;
  if (writeFile(path, text, error)) return true;
  err << "tavrin-cli: cannot write " << error << "\n";
  return false;
}

}  // namespace

int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  if (options.programs.empty()) {
    err << "tavrin-cli: check needs at least one PROGRAM after the EXERCISE\n";
    return kCannotCheck;
  }
  std::string text;
  std::string error;
  if (!readFile(options.exercise, io::kExerciseFileLimit, text, error)) {
    err << "tavrin-cli: cannot read " << error << "\n";
    return kCannotCheck;
  }
  const exercise::ReadResult read = exercise::readExercise(text, options.exercise);
  if (!read.exercise) {
    err << "tavrin-cli: " << read.error << "\n";
    return kCannotCheck;
  }
  const exercise::Exercise& ex = *read.exercise;

  std::vector<exercise::ProgramSource> programs;
  programs.reserve(options.programs.size());
  for (const std::string& path : options.programs) programs.push_back(programSource(path));
  const std::vector<exercise::ProgramResult> results = exercise::checkPrograms(ex, programs, options.jobs);

  out << exercise::tableReport(ex, options.exercise, results, options.verbose);
  if (!options.junit.empty() &&
      !writeReport(options.junit, exercise::junitReport(ex, options.exercise, results), err)) {
    return kCannotCheck;
  }
  if (!options.json.empty() &&
      !writeReport(options.json, exercise::jsonReport(ex, options.exercise, results), err)) {
    return kCannotCheck;
  }
  for (const exercise::ProgramResult& r : results) {
    if (!r.allPassed()) return kSomeFailed;
  }
  return kAllPassed;
}

}  // namespace tavrin::cli
