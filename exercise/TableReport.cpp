#include <algorithm>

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

std::string firstFailure(const ProgramResult& program) {
  if (!program.error.empty()) return program.error;
  for (const CaseResult& c : program.cases) {
    if (!c.passed && !c.differences.empty()) return c.name + ": " + c.differences.front();
  }
  return {};
}

void pad(std::string& line, std::size_t width) {
  if (line.size() < width) line.append(width - line.size(), ' ');
}

}  // namespace

std::string tableReport(const Exercise& exercise, std::string_view exerciseName,
                        const std::vector<ProgramResult>& results, bool verbose) {
  const std::string_view title = exercise.title.empty() ? exerciseName : std::string_view(exercise.title);
  std::string out(title);
  out += ": " + std::to_string(exercise.cases.size()) + (exercise.cases.size() == 1 ? " case" : " cases") + "\n";

  std::size_t nameWidth = std::string_view("program").size();
  for (const ProgramResult& r : results) nameWidth = std::max(nameWidth, r.name.size());
  nameWidth += 2;
  const std::size_t countWidth = 2 * std::to_string(exercise.cases.size()).size() + 1 + 2;

  std::string header = "program";
  pad(header, nameWidth);
  header += "passed";
  pad(header, nameWidth + std::max<std::size_t>(countWidth, 8));
  out += header + "first failure\n";

  std::size_t passedAll = 0;
  for (const ProgramResult& r : results) {
    if (r.allPassed()) ++passedAll;
    std::string line = r.name;
    pad(line, nameWidth);
    line += std::to_string(r.passed()) + "/" + std::to_string(r.cases.size());
    const std::string failure = firstFailure(r);
    if (!failure.empty()) {
      pad(line, nameWidth + std::max<std::size_t>(countWidth, 8));
      line += verbose ? failure : cut(failure, kFirstFailureLimit);
    }
    out += line + "\n";
    for (const std::string& w : r.warnings) out += "    warning: " + w + "\n";
    if (!verbose || !r.error.empty()) continue;
    for (const CaseResult& c : r.cases) {
      out += std::string(c.passed ? "    PASS " : "    FAIL ") + c.name + "\n";
      for (const std::string& d : c.differences) out += "        " + d + "\n";
    }
  }
  out += std::to_string(passedAll) + " of " + std::to_string(results.size()) +
         (results.size() == 1 ? " program passes" : " programs pass") + " every case\n";
  return out;
}

}  // namespace tavrin::exercise
