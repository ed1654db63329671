#include "cli/Check.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <utility>

#include "cli/FileIo.h"
#include "exercise/ExerciseReader.h"
#include "exercise/ProgramCheck.h"
#include "exercise/Report.h"
#include "io/OutputCheck.h"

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

// The cases of the exercise file, read again for each program. The first reading counted
// them; a file that reads otherwise now was changed during the check.
class FileFeed final : public exercise::CaseFeed {
 public:
  FileFeed(exercise::ExerciseStream& stream, const exercise::Exercise& first, std::size_t cases, std::string name)
      : stream_(stream), first_(first), cases_(cases), name_(std::move(name)) {}

  bool restart(std::string& error) override {
    read_ = 0;
    if (!stream_.start()) {
      error = stream_.error();
      return false;
    }
    const exercise::Exercise& now = stream_.exercise();
    if (now.title != first_.title || now.cpu != first_.cpu || now.cpuStrict != first_.cpuStrict ||
        now.maxSteps != first_.maxSteps) {
      return changed(error);
    }
    return true;
  }

  bool next(exercise::ExerciseCase& c, std::string& error) override {
    if (stream_.next(c)) return ++read_ <= cases_ || changed(error);
    error = stream_.error();
    if (error.empty() && read_ != cases_) changed(error);
    return false;
  }

 private:
  bool changed(std::string& error) const {
    error = name_ + ": the file changed while the programs were checked";
    return false;
  }

  exercise::ExerciseStream& stream_;
  const exercise::Exercise& first_;
  std::size_t cases_;
  std::string name_;
  std::size_t read_ = 0;
};

// The table on standard output and the reports, each told every result as it comes.
class Reports final : public exercise::CheckListener {
 public:
  explicit Reports(std::vector<exercise::CheckListener*> listeners) : listeners_(std::move(listeners)) {}
  void programStarts(const exercise::ProgramResult& program) override {
    for (auto* l : listeners_) l->programStarts(program);
  }
  void caseDone(const exercise::ProgramResult& program, const exercise::CaseResult& result) override {
    for (auto* l : listeners_) l->caseDone(program, result);
  }
  void programDone(const exercise::ProgramResult& program, const exercise::ProgramSummary& summary) override {
    allPassed = allPassed && summary.allPassed();
    for (auto* l : listeners_) l->programDone(program, summary);
  }
  bool allPassed = true;

 private:
  std::vector<exercise::CheckListener*> listeners_;
};

// Writes a report straight into its file, replacing it.
template <typename Writer>
bool writeReport(const std::string& path, Writer& writer, std::ostream& err) {
  if (const std::string cause = io::whyWritingWouldWait(path); !cause.empty()) {
    err << "tavrin-cli: cannot write " << path << ": " << cause << "\n";
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) {
    writer.finish(file);
    file.close();
    if (file) return true;
  }
  err << "tavrin-cli: cannot write " << path << ": " << std::strerror(errno != 0 ? errno : EIO) << "\n";
  return false;
}

}  // namespace

int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  if (options.programs.empty()) {
    err << "tavrin-cli: check needs at least one PROGRAM after the EXERCISE\n";
    return kCannotCheck;
  }
  // The whole file first, a case at a time and keeping none: a fault anywhere in it, and
  // nothing runs. The cases are read again for each program as they run, so that the
  // memory a check takes does not grow with the file.
  const auto input = exercise::fileInput(options.exercise);
  exercise::ExerciseStream stream(*input, options.exercise);
  std::size_t cases = 0;
  if (stream.start()) {
    exercise::ExerciseCase c;
    while (stream.next(c)) ++cases;
  }
  if (!stream.error().empty()) {
    err << "tavrin-cli: " << stream.error() << "\n";
    return kCannotCheck;
  }
  const exercise::Exercise ex = stream.exercise();

  std::vector<exercise::ProgramSource> programs;
  programs.reserve(options.programs.size());
  for (const std::string& path : options.programs) programs.push_back(programSource(path));

  exercise::TableWriter table(out, ex, options.exercise, cases, options.programs, options.verbose);
  exercise::JunitWriter junit(ex, options.exercise);
  exercise::JsonWriter json(ex, options.exercise);
  std::vector<exercise::CheckListener*> listeners = {&table};
  if (!options.junit.empty()) listeners.push_back(&junit);
  if (!options.json.empty()) listeners.push_back(&json);
  Reports reports(std::move(listeners));
  FileFeed feed(stream, ex, cases, options.exercise);
  const std::string fault = exercise::checkEach(ex, feed, programs, reports, options.jobs);
  if (!fault.empty()) {
    err << "tavrin-cli: " << fault << "\n";
    return kCannotCheck;
  }
  table.finish();
  if (!options.junit.empty() && !writeReport(options.junit, junit, err)) return kCannotCheck;
  if (!options.json.empty() && !writeReport(options.json, json, err)) return kCannotCheck;
  return reports.allPassed ? kAllPassed : kSomeFailed;
}

}  // namespace tavrin::cli
