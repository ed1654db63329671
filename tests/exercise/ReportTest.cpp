// The reports of a check: the table, JUnit XML read back by a strict reader, and JSON
// read back by nlohmann-json, for results made by hand.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "exercise/Report.h"
#include "tests/exercise/MiniXml.h"

using namespace tavrin;
using namespace tavrin::exercise;
using tavrin::test::MiniXml;
using tavrin::test::XmlElement;

namespace {

CaseResult pass(const std::string& name) {
  CaseResult c;
  c.name = name;
  c.passed = true;
  c.end = RunEnd::ProgramEnd;
  c.steps = 23;
  c.cycles = 87;
  return c;
}

CaseResult fail(const std::string& name, std::vector<std::string> differences) {
  CaseResult c;
  c.name = name;
  c.differences = std::move(differences);
  c.end = RunEnd::StepLimit;
  c.steps = 100000;
  return c;
}

struct Fixture {
  Exercise exercise;
  std::vector<ProgramResult> results;
};

// Three programs: one passes, one fails two of its three cases, one does not assemble.
Fixture threePrograms() {
  Fixture f;
  f.exercise.title = "Sum of a table";
  f.exercise.cases.resize(3);
  ProgramResult good{"good.asm", "", {}, {pass("five"), pass("one"), pass("empty")}};
  ProgramResult bad{"students/bad.asm",
                    "",
                    {"Warning at line 4: Data ignored: Inherent instruction 'nop'"},
                    {fail("five", {"A: expected $0F, got $0E", "memory $0050: expected $0F, got $00"}), pass("one"),
                     fail("empty", {"ended by the step limit, expected finished"})}};
  const std::string error = "Syntax Error at line 2: Invalid Opcode: 'bogus'";
  ProgramResult broken{"broken.asm", error, {}, {fail("five", {error}), fail("one", {error}), fail("empty", {error})}};
  for (CaseResult& c : broken.cases) c.end.reset();
  f.results = {good, bad, broken};
  return f;
}

TEST(Report, TheTable) {
  const Fixture f = threePrograms();
  const std::string expected =
      "Sum of a table: 3 cases\n"
      "program           passed  first failure\n"
      "good.asm          3/3\n"
      "students/bad.asm  1/3     five: A: expected $0F, got $0E\n"
      "    warning: Warning at line 4: Data ignored: Inherent instruction 'nop'\n"
      "broken.asm        0/3     Syntax Error at line 2: Invalid Opcode: 'bogus'\n"
      "1 of 3 programs pass every case\n";
  EXPECT_EQ(tableReport(f.exercise, "sum.toml", f.results, false), expected);
}

TEST(Report, TheVerboseTableListsEveryCase) {
  const Fixture f = threePrograms();
  const std::string expected =
      "Sum of a table: 3 cases\n"
      "program           passed  first failure\n"
      "good.asm          3/3\n"
      "    PASS five\n"
      "    PASS one\n"
      "    PASS empty\n"
      "students/bad.asm  1/3     five: A: expected $0F, got $0E\n"
      "    warning: Warning at line 4: Data ignored: Inherent instruction 'nop'\n"
      "    FAIL five\n"
      "        A: expected $0F, got $0E\n"
      "        memory $0050: expected $0F, got $00\n"
      "    PASS one\n"
      "    FAIL empty\n"
      "        ended by the step limit, expected finished\n"
      "broken.asm        0/3     Syntax Error at line 2: Invalid Opcode: 'bogus'\n"
      "1 of 3 programs pass every case\n";
  EXPECT_EQ(tableReport(f.exercise, "sum.toml", f.results, true), expected);
}

TEST(Report, TheTableCutsALongFirstFailureAndNamesAnUntitledExercise) {
  Exercise e;
  e.cases.resize(1);
  const std::string longError = "Syntax Error at line 1: Invalid Character: '" + std::string(300, 'x') + "'";
  const std::vector<ProgramResult> results = {{"p.asm", longError, {}, {fail("case 1", {longError})}}};
  const std::string table = tableReport(e, "ex.toml", results, false);
  EXPECT_EQ(table.rfind("ex.toml: 1 case\n", 0), 0u) << table;
  EXPECT_NE(table.find("'" + std::string(160 - 44, 'x') + "...\n"), std::string::npos) << table;
  EXPECT_NE(tableReport(e, "ex.toml", results, true).find(longError + "\n"), std::string::npos);
  EXPECT_NE(table.find("0 of 1 program passes every case\n"), std::string::npos);
}

XmlElement readXml(const std::string& text) {
  std::string error;
  const auto root = MiniXml::parse(text, &error);
  EXPECT_TRUE(root) << error << "\n" << text;
  return root ? *root : XmlElement{};
}

TEST(Report, JunitXmlHasASuiteForEachProgramAndACaseForEachCase) {
  const Fixture f = threePrograms();
  const XmlElement root = readXml(junitReport(f.exercise, "sum.toml", f.results));
  EXPECT_EQ(root.name, "testsuites");
  EXPECT_EQ(root.attribute("name"), "Sum of a table");
  EXPECT_EQ(root.attribute("tests"), "9");
  EXPECT_EQ(root.attribute("failures"), "5");
  const auto suites = root.all("testsuite");
  ASSERT_EQ(suites.size(), 3u);
  const char* names[] = {"good.asm", "students/bad.asm", "broken.asm"};
  const char* failures[] = {"0", "2", "3"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(suites[i]->attribute("name"), names[i]);
    EXPECT_EQ(suites[i]->attribute("tests"), "3");
    EXPECT_EQ(suites[i]->attribute("failures"), failures[i]);
    EXPECT_EQ(suites[i]->all("testcase").size(), 3u);
  }
  const auto badCases = suites[1]->all("testcase");
  EXPECT_EQ(badCases[0]->attribute("name"), "five");
  EXPECT_EQ(badCases[0]->attribute("classname"), "students/bad.asm");
  const auto failure = badCases[0]->all("failure");
  ASSERT_EQ(failure.size(), 1u);
  EXPECT_EQ(failure[0]->attribute("message"), "A: expected $0F, got $0E");
  EXPECT_EQ(failure[0]->text, "A: expected $0F, got $0E\nmemory $0050: expected $0F, got $00");
  EXPECT_TRUE(badCases[1]->all("failure").empty());
  ASSERT_EQ(suites[1]->all("system-err").size(), 1u);
  EXPECT_EQ(suites[1]->all("system-err")[0]->text,
            "warning: Warning at line 4: Data ignored: Inherent instruction 'nop'\n");
  EXPECT_EQ(suites[2]->all("testcase")[0]->all("failure")[0]->attribute("message"),
            "Syntax Error at line 2: Invalid Opcode: 'bogus'");
}

TEST(Report, JunitXmlStaysWellFormedWhateverTheNames) {
  Exercise e;
  e.title = "<\"Sums\" & 'tables'>";
  e.cases.resize(1);
  // Markup, a control character, bytes that are no UTF-8, a line break and UTF-8 text.
  const std::string hostile = std::string("a<b>&c\"d'e\x01\xFF\xC3(\n\xC3\xA9") + "]]>";
  const std::vector<ProgramResult> results = {
      {hostile + ".asm", "", {hostile}, {fail(hostile, {hostile, "x < y && y > z"})}}};
  const XmlElement root = readXml(junitReport(e, "ex.toml", results));
  EXPECT_EQ(root.attribute("name"), "<\"Sums\" & 'tables'>");
  const XmlElement& suite = root.children.at(0);
  const std::string expectedName = "a<b>&c\"d'e\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD(\n\xC3\xA9]]>";
  EXPECT_EQ(suite.attribute("name"), expectedName + ".asm");
  const XmlElement& failure = suite.children.at(0).children.at(0);
  EXPECT_EQ(failure.text, expectedName + "\nx < y && y > z");
}

TEST(Report, JsonHoldsEveryProgramAndCase) {
  const Fixture f = threePrograms();
  const nlohmann::json j = nlohmann::json::parse(jsonReport(f.exercise, "sum.toml", f.results));
  EXPECT_EQ(j["exercise"], "sum.toml");
  EXPECT_EQ(j["title"], "Sum of a table");
  EXPECT_EQ(j["passed"], false);
  ASSERT_EQ(j["programs"].size(), 3u);
  const nlohmann::json& bad = j["programs"][1];
  EXPECT_EQ(bad["program"], "students/bad.asm");
  EXPECT_EQ(bad["passed"], 1);
  EXPECT_EQ(bad["total"], 3);
  EXPECT_TRUE(bad["error"].is_null());
  EXPECT_EQ(bad["warnings"], nlohmann::json({"Warning at line 4: Data ignored: Inherent instruction 'nop'"}));
  ASSERT_EQ(bad["cases"].size(), 3u);
  EXPECT_EQ(bad["cases"][0]["name"], "five");
  EXPECT_EQ(bad["cases"][0]["passed"], false);
  EXPECT_EQ(bad["cases"][0]["end"], "limit");
  EXPECT_EQ(bad["cases"][0]["differences"].size(), 2u);
  EXPECT_EQ(bad["cases"][1]["end"], "end");
  EXPECT_EQ(bad["cases"][1]["steps"], 23);
  EXPECT_EQ(bad["cases"][1]["cycles"], 87);
  EXPECT_EQ(j["programs"][2]["error"], "Syntax Error at line 2: Invalid Opcode: 'bogus'");
  EXPECT_TRUE(j["programs"][2]["cases"][0]["end"].is_null());
  EXPECT_EQ(j["programs"][0]["passed"], 3);
}

TEST(Report, JsonReplacesBytesThatAreNoUtf8) {
  Exercise e;
  e.cases.resize(1);
  const std::vector<ProgramResult> results = {{"caf\xE9.asm", "", {}, {pass("x")}}};
  const nlohmann::json j = nlohmann::json::parse(jsonReport(e, "ex.toml", results));
  EXPECT_EQ(j["programs"][0]["program"], "caf\xEF\xBF\xBD.asm");
  EXPECT_EQ(j["passed"], true);
}

// The JSON report is written a case at a time; it is the very text nlohmann-json writes
// for the whole document, indented by two, keys in order, bytes that are no UTF-8 replaced.
TEST(Report, JsonIsTheWholeDocumentsDump) {
  using nlohmann::json;
  Fixture f = threePrograms();
  f.results.push_back({"caf\xE9.asm", "", {"one", "two"}, {}});  // no case at all
  json programs = json::array();
  for (const ProgramResult& r : f.results) {
    json cases = json::array();
    for (const CaseResult& c : r.cases) {
      cases.push_back({{"name", c.name},
                       {"passed", c.passed},
                       {"end", c.end ? json(runEndName(*c.end)) : json(nullptr)},
                       {"steps", c.steps},
                       {"cycles", c.cycles},
                       {"differences", c.differences}});
    }
    programs.push_back({{"program", r.name},
                        {"passed", r.passed()},
                        {"total", r.cases.size()},
                        {"error", r.error.empty() ? json(nullptr) : json(r.error)},
                        {"warnings", r.warnings},
                        {"cases", cases}});
  }
  const json whole = {{"exercise", "sum.toml"}, {"title", f.exercise.title}, {"passed", false}, {"programs", programs}};
  EXPECT_EQ(jsonReport(f.exercise, "sum.toml", f.results),
            whole.dump(2, ' ', false, json::error_handler_t::replace) + "\n");

  const json none = {{"exercise", "x.toml"}, {"title", ""}, {"passed", true}, {"programs", json::array()}};
  EXPECT_EQ(jsonReport(Exercise{}, "x.toml", {}), none.dump(2) + "\n");
}

// Reports of more cases than are kept in memory go through temporary files: every case
// of every program comes out once, in order, the counts before them right.
TEST(Report, TheWritersKeepEveryCaseOfALongCheckInOrder) {
  constexpr std::size_t kCases = 50000;  // megabytes of each report
  Exercise e;
  e.title = "Long";
  const std::vector<std::string> names = {"first.asm", "second.asm", "third.asm"};
  std::ostringstream table;
  TableWriter tableWriter(table, e, "long.toml", kCases, names, true);
  JunitWriter junitWriter(e, "long.toml");
  JsonWriter jsonWriter(e, "long.toml");
  std::vector<CheckListener*> writers = {&tableWriter, &junitWriter, &jsonWriter};
  for (std::size_t p = 0; p < names.size(); ++p) {
    const ProgramResult program{names[p], "", {}, {}};
    for (CheckListener* w : writers) w->programStarts(program);
    ProgramSummary summary;
    for (std::size_t i = 0; i < kCases; ++i) {
      // The second program fails every thousandth case.
      const std::string name = names[p] + " case " + std::to_string(i + 1);
      const CaseResult c = p == 1 && i % 1000 == 0 ? fail(name, {"A: expected $01, got $02"}) : pass(name);
      for (CheckListener* w : writers) w->caseDone(program, c);
      ++summary.total;
      if (c.passed) ++summary.passed;
      if (!c.passed && summary.firstFailure.empty()) summary.firstFailure = c.name + ": " + c.differences.front();
    }
    for (CheckListener* w : writers) w->programDone(program, summary);
  }
  tableWriter.finish();

  const std::string text = table.str();
  std::size_t at = 0;
  for (std::size_t p = 0; p < names.size(); ++p) {
    for (std::size_t i = 0; i < kCases; ++i) {
      const std::string line = "    PASS " + names[p] + " case " + std::to_string(i + 1) + "\n";
      const std::string failed = "    FAIL " + names[p] + " case " + std::to_string(i + 1) + "\n";
      const std::size_t next = text.find(p == 1 && i % 1000 == 0 ? failed : line, at);
      ASSERT_NE(next, std::string::npos) << line;
      at = next + 1;
    }
  }
  EXPECT_NE(text.find("second.asm  49950/50000  second.asm case 1: A: expected $01, got $02\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 32), "2 of 3 programs pass every case\n");

  std::ostringstream xml;
  junitWriter.finish(xml);
  const XmlElement root = readXml(xml.str());
  EXPECT_EQ(root.attribute("tests"), "150000");
  EXPECT_EQ(root.attribute("failures"), "50");
  const auto suites = root.all("testsuite");
  ASSERT_EQ(suites.size(), 3u);
  for (std::size_t p = 0; p < names.size(); ++p) {
    const auto cases = suites[p]->all("testcase");
    ASSERT_EQ(cases.size(), kCases);
    EXPECT_EQ(suites[p]->attribute("failures"), p == 1 ? "50" : "0");
    EXPECT_EQ(cases[0]->attribute("name"), names[p] + " case 1");
    EXPECT_EQ(cases[kCases - 1]->attribute("name"), names[p] + " case 50000");
  }

  std::ostringstream json;
  jsonWriter.finish(json);
  const nlohmann::json j = nlohmann::json::parse(json.str());
  EXPECT_EQ(j["passed"], false);
  ASSERT_EQ(j["programs"].size(), 3u);
  for (std::size_t p = 0; p < names.size(); ++p) {
    const nlohmann::json& program = j["programs"][p];
    ASSERT_EQ(program["cases"].size(), kCases);
    EXPECT_EQ(program["cases"][kCases - 1]["name"], names[p] + " case 50000");
    EXPECT_EQ(program["passed"], p == 1 ? kCases - 50 : kCases);
  }
}

}  // namespace
