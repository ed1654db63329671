#include <nlohmann/json.hpp>

#include "exercise/Report.h"

namespace tavrin::exercise {

std::string jsonReport(const Exercise& exercise, std::string_view exerciseName,
                       const std::vector<ProgramResult>& results) {
  using nlohmann::json;
  json programs = json::array();
  bool allPassed = true;
  for (const ProgramResult& r : results) {
    allPassed = allPassed && r.allPassed();
    json cases = json::array();
    for (const CaseResult& c : r.cases) {
      cases.push_back({
          {"name", c.name},
          {"passed", c.passed},
          {"end", c.end ? json(runEndName(*c.end)) : json(nullptr)},
          {"steps", c.steps},
          {"cycles", c.cycles},
          {"differences", c.differences},
      });
    }
    programs.push_back({
        {"program", r.name},
        {"passed", r.passed()},
        {"total", r.cases.size()},
        {"error", r.error.empty() ? json(nullptr) : json(r.error)},
        {"warnings", r.warnings},
        {"cases", std::move(cases)},
    });
  }
  const json report = {
      {"exercise", exerciseName},
      {"title", exercise.title},
      {"passed", allPassed},
      {"programs", std::move(programs)},
  };
  // Names and quoted source may hold bytes that are no UTF-8: they become U+FFFD.
  return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace tavrin::exercise
