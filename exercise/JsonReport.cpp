#include <nlohmann/json.hpp>


#include "exercise/Report.h"

namespace tavrin::exercise {

namespace {

using nlohmann::json;

// Names and quoted source may hold bytes that are no UTF-8: they become U+FFFD.
std::string dumped(const json& value) { return value.dump(2, ' ', false, json::error_handler_t::replace); }

// The text with each line after the first moved right by `spaces`, and the first too when
// `first`: a value dumped on its own, placed where the whole report would have it.
std::string indented(const std::string& text, std::size_t spaces, bool first) {
  const std::string pad(spaces, ' ');
  std::string out = first ? pad : std::string();
  for (char c : text) {
    out += c;
    if (c == '\n') out += pad;
  }
  return out;
}

}  // namespace

// The report is the one nlohmann-json writes for the whole document, indented by two with
// the keys in order, written a case at a time.
JsonWriter::JsonWriter(const Exercise& exercise, std::string_view exerciseName)
    : exerciseName_(exerciseName), title_(exercise.title) {}

void JsonWriter::programStarts(const ProgramResult&) {
  body_.add(programs_ == 0 ? "\n    {\n      \"cases\": [" : ",\n    {\n      \"cases\": [");
  ++programs_;
  casesOfProgram_ = 0;
}

void JsonWriter::caseDone(const ProgramResult&, const CaseResult& c) {
  const json value = {
      {"name", c.name},
      {"passed", c.passed},
      {"end", c.end ? json(runEndName(*c.end)) : json(nullptr)},
      {"steps", c.steps},
      {"cycles", c.cycles},
      {"differences", c.differences},
  };
  body_.add((casesOfProgram_++ == 0 ? "\n" : ",\n") + indented(dumped(value), 8, true));
}

void JsonWriter::programDone(const ProgramResult& program, const ProgramSummary& summary) {
  allPassed_ = allPassed_ && summary.allPassed();
  body_.add(casesOfProgram_ == 0 ? "]" : "\n      ]");
  body_.add(",\n      \"error\": " + dumped(program.error.empty() ? json(nullptr) : json(program.error)) +
            ",\n      \"passed\": " + std::to_string(summary.passed) + ",\n      \"program\": " + dumped(program.name) +
            ",\n      \"total\": " + std::to_string(summary.total) +
            ",\n      \"warnings\": " + indented(dumped(program.warnings), 6, false) + "\n    }");
}

void JsonWriter::finish(std::ostream& out) {
  out << "{\n  \"exercise\": " << dumped(exerciseName_) << ",\n  \"passed\": " << (allPassed_ ? "true" : "false")
      << ",\n  \"programs\": [";
  body_.copyTo(out);
  out << (programs_ == 0 ? "]" : "\n  ]") << ",\n  \"title\": " << dumped(title_) << "\n}\n";
}

std::string jsonReport(const Exercise& exercise, std::string_view exerciseName,
                       const std::vector<ProgramResult>& results) {
  return reportOf(JsonWriter(exercise, exerciseName), results);
}

}  // namespace tavrin::exercise
