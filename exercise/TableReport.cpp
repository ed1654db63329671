#include <algorithm>
#include <sstream>

#include "exercise/Report.h"

namespace tavrin::exercise {

namespace {

// A first failure longer than this is cut in the table (--verbose shows all of it).
constexpr std::size_t kFirstFailureLimit = 160;

std::string cut(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t end = limit;
  // Not inside a UTF-8 sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

void pad(std::string& line, std::size_t width) {
  if (line.size() < width) line.append(width - line.size(), ' ');
}

}  // namespace

void tellResults(const std::vector<ProgramResult>& results, CheckListener& listener) {
  for (const ProgramResult& r : results) {
    ProgramResult head{r.name, r.error, r.warnings, {}};
    listener.programStarts(head);
    ProgramSummary summary;
    summary.total = r.cases.size();
    summary.passed = r.passed();
    summary.firstFailure = r.error;
    for (const CaseResult& c : r.cases) {
      listener.caseDone(head, c);
      if (summary.firstFailure.empty() && !c.passed && !c.differences.empty()) {
        summary.firstFailure = c.name + ": " + c.differences.front();
      }
    }
    listener.programDone(head, summary);
  }
}

TableWriter::TableWriter(std::ostream& out, const Exercise& exercise, std::string_view exerciseName,
                         std::size_t cases, const std::vector<std::string>& programNames, bool verbose)
    : out_(out), verbose_(verbose) {
  const std::string_view title = exercise.title.empty() ? exerciseName : std::string_view(exercise.title);
  out_ << title << ": " << cases << (cases == 1 ? " case" : " cases") << "\n";
  nameWidth_ = std::string_view("program").size();
  for (const std::string& name : programNames) nameWidth_ = std::max(nameWidth_, name.size());
  nameWidth_ += 2;
  const std::size_t countWidth = 2 * std::to_string(cases).size() + 1 + 2;
  failureColumn_ = nameWidth_ + std::max<std::size_t>(countWidth, 8);
  std::string header = "program";
  pad(header, nameWidth_);
  header += "passed";
  pad(header, failureColumn_);
  out_ << header << "first failure\n";
}

void TableWriter::programStarts(const ProgramResult&) { caseLines_.clear(); }

void TableWriter::caseDone(const ProgramResult& program, const CaseResult& c) {
  if (!verbose_ || !program.error.empty()) return;
  std::string lines = std::string(c.passed ? "    PASS " : "    FAIL ") + c.name + "\n";
  for (const std::string& d : c.differences) lines += "        " + d + "\n";
  caseLines_.add(lines);
}

void TableWriter::programDone(const ProgramResult& program, const ProgramSummary& summary) {
  ++programs_;
  if (summary.allPassed()) ++passedAll_;
  std::string line = program.name;
  pad(line, nameWidth_);
  line += std::to_string(summary.passed) + "/" + std::to_string(summary.total);
  if (!summary.firstFailure.empty()) {
    pad(line, failureColumn_);
    line += verbose_ ? summary.firstFailure : cut(summary.firstFailure, kFirstFailureLimit);
  }
  out_ << line << "\n";
  for (const std::string& w : program.warnings) out_ << "    warning: " << w << "\n";
  caseLines_.copyTo(out_);
  caseLines_.clear();
}

void TableWriter::finish() {
  out_ << passedAll_ << " of " << programs_ << (programs_ == 1 ? " program passes" : " programs pass")
       << " every case\n";
}

std::string tableReport(const Exercise& exercise, std::string_view exerciseName,
                        const std::vector<ProgramResult>& results, bool verbose) {
  std::ostringstream out;
  std::vector<std::string> names;
  for (const ProgramResult& r : results) names.push_back(r.name);
  TableWriter writer(out, exercise, exerciseName, exercise.cases.size(), names, verbose);
  tellResults(results, writer);
  writer.finish();
  return out.str();
}

}  // namespace tavrin::exercise
