// `tavrin-cli check`, run as a grader runs it: exercise files and programs on disk, the
// table on standard output, the messages on standard error, the reports in files and
// the exit status. The JUnit report is read back by libxml2's xmllint.

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/Process.h"
#include "tests/exercise/MiniXml.h"
#include "tests/support/TempFolder.h"

using tavrin::test::ProcessResult;
using tavrin::test::runProcess;

namespace {

namespace fs = std::filesystem;

ProcessResult check(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"check"};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess(TAVRIN_CLI_PATH, all);
}

// A folder of its own for each test, removed with everything in it.
class Folder : public tavrin::test::TempFolder {
 public:
  Folder() : TempFolder("tavrin-check") {}
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string example(const std::string& name) { return std::string(TAVRIN_EXAMPLES) + "/exercises/" + name; }

// Leaves A = $0E, X = $1234, $0050 = $0E and "S=14" on the top row, and runs off its
// end after 13 instructions. MC68HC11 cycles: five LDAA imm (2) and STAA ext (4) pairs,
// LDX imm 3, LDAA imm 2, STAA dir 3: 38.
constexpr const char* kWrong = R"(
        .setw $FFFE,start
        .org $0100
start   ldaa #'S
        staa $FB00
        ldaa #'=
        staa $FB01
        ldaa #'1
        staa $FB02
        ldaa #'4
        staa $FB03
        ldaa #13
        staa $FB04
        ldx #$1234
        ldaa #$0E
        staa $50
)";

constexpr const char* kEveryKind = R"(
title = "Every kind of difference"
[[case]]
name = "all wrong"
  [case.expect]
  end = "loop"
  registers = { A = 15, X = "$0040" }
  memory = { "$0050" = 15 }
  display = { 0 = "S=15" }
  max_steps = 10
  max_cycles = 30
[[case]]
name = "all right"
  [case.expect]
  end = "end"
  registers = { A = 14, X = "$1234" }
  memory = { "$0050" = 14 }
  display = { 0 = "S=14" }
  max_steps = 13
  max_cycles = 38
)";

TEST(Check, AllPass) {
  const ProcessResult p = check({example("sum.toml"), example("sum_correct.asm")});
  EXPECT_EQ(p.status, 0) << p.out << p.err;
  EXPECT_EQ(p.err, "");
  const std::string program = example("sum_correct.asm");
  std::string header = "program";
  header.resize(program.size() + 2, ' ');
  std::string row = program + "  4/4\n";
  EXPECT_EQ(p.out, "Sum of a table: 4 cases\n" + header + "passed  first failure\n" + row +
                       "1 of 1 program passes every case\n");
}

TEST(Check, EveryKindOfDifferenceIsWrittenOut) {
  Folder f;
  const std::string exercise = f.file("kinds.toml", kEveryKind);
  const std::string program = f.file("wrong.asm", kWrong);
  const ProcessResult p = check({"--verbose", exercise, program});
  EXPECT_EQ(p.status, 1) << p.err;
  const char* lines[] = {
      "    FAIL all wrong\n"
      "        ended at the end address, expected loop\n"
      "        A: expected $0F, got $0E\n"
      "        X: expected $0040, got $1234\n"
      "        memory $0050: expected $0F, got $0E\n"
      "        display row 0: expected 'S=15', got 'S=14'\n"
      "        took 13 steps, at most 10\n"
      "        took 38 cycles, at most 30\n"
      "    PASS all right\n",
      "1/2     all wrong: ended at the end address, expected loop\n",
      "0 of 1 program passes every case\n",
  };
  for (const char* line : lines) EXPECT_NE(p.out.find(line), std::string::npos) << line << "\nin:\n" << p.out;

  // Without --verbose only the table.
  const ProcessResult brief = check({exercise, program});
  EXPECT_EQ(brief.status, 1);
  EXPECT_EQ(brief.out.find("FAIL"), std::string::npos) << brief.out;
}

TEST(Check, AProgramThatDoesNotAssembleFailsEveryCase) {
  Folder f;
  const std::string bad = f.file("bad.asm", "; sums\n        ldaa #1\n        frob 5\n");
  const std::string warned = f.file("warned.asm", "        .setw $FFFE,start\n        .org $0100\nstart   nop 5\n");
  const ProcessResult p = check({"--verbose", example("echo.toml"), bad, warned});
  EXPECT_EQ(p.status, 1);
  const std::size_t row = p.out.find("\n" + bad + " ");
  ASSERT_NE(row, std::string::npos) << p.out;
  const std::string line = p.out.substr(row + 1, p.out.find('\n', row + 1) - row - 1);
  const std::string failure = "0/4     Syntax Error at line 3: Invalid Opcode: 'frob'";
  EXPECT_EQ(line.substr(line.size() - failure.size()), failure) << line;
  // Assembler warnings are listed with the results.
  EXPECT_NE(p.out.find("    warning: Warning at line 3: Data ignored: Inherent instruction 'nop'\n"), std::string::npos)
      << p.out;
}

TEST(Check, AnEndlessLoopIsStoppedByMaxSteps) {
  Folder f;
  const std::string exercise = f.file("loop.toml", "max_steps = 5000\n[[case]]\nname = \"stops\"\n");
  const std::string program =
      f.file("loop.asm", "        .setw $FFFE,start\n        .org $0100\nstart   inca\n        bra start\n");
  const ProcessResult p = check({exercise, program});
  EXPECT_EQ(p.status, 1);
  EXPECT_NE(p.out.find("0/1     stops: ended by the step limit, expected finished\n"), std::string::npos) << p.out;
}

TEST(Check, DoneBraDoneIsFinished) {
  Folder f;
  const std::string exercise =
      f.file("done.toml", "[[case]]\n[case.expect]\nend = \"finished\"\nregisters = { A = 3 }\nmax_steps = 3\n");
  const std::string program =
      f.file("done.asm", "        .setw $FFFE,start\n        .org $0100\nstart   ldaa #3\ndone    bra done\n");
  const ProcessResult p = check({exercise, program});
  EXPECT_EQ(p.status, 0) << p.out;
}

TEST(Check, AStrictModelCannotBeChangedByTheProgram) {
  Folder f;
  const std::string exercise = f.file("strict.toml", "cpu = \"6800\"\ncpu_strict = true\n[[case]]\n[[case]]\n");
  const std::string program = f.file("model.asm", "        .cpu 6811\n        ldy #1\n");
  const ProcessResult p = check({exercise, program});
  EXPECT_EQ(p.status, 1);
  EXPECT_NE(p.out.find("0/2     Syntax Error at line 1: CPU model fixed at M6800: '6811'\n"), std::string::npos)
      << p.out;
  // The same program may choose its model when the exercise is not strict.
  const std::string free = f.file("free.toml", "cpu = \"6800\"\n[[case]]\n");
  EXPECT_EQ(check({free, program}).status, 0);
}

TEST(Check, AMalformedExerciseRunsNothing) {
  Folder f;
  const std::string program = f.file("p.asm", "        nop\n");
  struct Row {
    const char* toml;
    const char* error;  // after "tavrin-cli: FILE:"
  };
  const Row rows[] = {
      {"title = \"unterminated\n[[case]]\n", "1:"},
      {"[[case]]\nnmae = \"typo\"\n", "2:1: case 1: unknown key 'nmae'"},
      {"[[case]]\nmemory = { \"$10000\" = 1 }\n", "2:12: case 1: key 'memory.$10000': $10000 is out of range (0 to $FFFF)"},
      {"cpu = \"6800\"\n[[case]]\n  [case.expect]\n  registers = { Y = 1 }\n",
       "4:17: case 1: key 'expect.registers.Y': the M6800 has no Y register"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.toml);
    const std::string exercise = f.file("bad.toml", r.toml);
    const ProcessResult p = check({"--junit", f.path("never.xml"), exercise, program});
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err.rfind("tavrin-cli: " + exercise + ":" + r.error, 0), 0u) << p.err;
    EXPECT_FALSE(fs::exists(f.path("never.xml")));
  }
  const ProcessResult missing = check({f.path("none.toml"), program});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.toml"), std::string::npos) << missing.err;
}

TEST(Check, AMemoryImageIsNoProgram) {
  Folder f;
  const std::string image = f.file("image.bin", std::string("\x86\x05\x00\x00", 4));
  const ProcessResult p = check({example("sum.toml"), image});
  EXPECT_EQ(p.status, 1);
  EXPECT_NE(p.out.find("holds a zero byte"), std::string::npos) << p.out;
}

// The results come in the order of the arguments, whatever the threads and however long
// each program runs.
TEST(Check, OutputFollowsTheArgumentsWhateverTheJobs) {
  Folder f;
  std::vector<std::string> args = {example("sum.toml")};
  for (int i = 0; i < 24; ++i) {
    // Every third program spends a while in a loop before it sums; every fourth misses
    // the empty table.
    std::string source = "        .setw $FFFE,start\n        .org $0100\nstart   stx $60\n";
    if (i % 3 == 0) source += "        ldx #30000\nhold    dex\n        bne hold\n";
    source += "        ldx $60\n        clra\n";
    if (i % 4 != 0) source += "        tstb\n        beq store\n";
    source += "next    adda 0,x\n        inx\n        decb\n        bne next\nstore   staa $0050\n";
    args.push_back(f.file("p" + std::to_string(i) + ".asm", source));
  }
  std::vector<std::string> one = args;
  one.insert(one.begin(), {"-j", "1"});
  const ProcessResult serial = check(one);
  EXPECT_EQ(serial.status, 1);
  for (const char* jobs : {"2", "8", "64"}) {
    std::vector<std::string> many = args;
    many.insert(many.begin(), {"-j", jobs});
    const ProcessResult parallel = check(many);
    EXPECT_EQ(parallel.status, 1);
    EXPECT_EQ(parallel.out, serial.out) << "-j " << jobs;
  }
  // The rows in argument order.
  std::size_t at = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::size_t row = serial.out.find(args[i] + " ", at);
    ASSERT_NE(row, std::string::npos) << args[i];
    at = row;
  }
}

std::string xmllint(const std::vector<std::string>& args) {
  const ProcessResult p = runProcess(TAVRIN_XMLLINT, args);
  EXPECT_EQ(p.status, 0) << p.err;
  // The value, without the line break xmllint ends it with.
  return p.out.empty() || p.out.back() != '\n' ? p.out : p.out.substr(0, p.out.size() - 1);
}

TEST(Check, JunitReportReadsBackWithTheRightCounts) {
  Folder f;
  const std::string junit = f.path("report.xml");
  const std::string json = f.path("report.json");
  // A name XML must escape, and a program that does not assemble.
  const std::string odd = f.file("a&b <\"c\">.asm", readAll(example("echo_faulty.asm")));
  const std::string broken = f.file("broken.asm", "        frob\n");
  const ProcessResult p = check({"--junit", junit, "--json", json, example("echo.toml"), example("echo_correct.asm"),
                                 odd, broken});
  EXPECT_EQ(p.status, 1) << p.err;

  const std::string xml = readAll(junit);
  EXPECT_EQ(xmllint({"--xpath", "count(//testsuite)", junit}), "3");
  EXPECT_EQ(xmllint({"--xpath", "count(//testcase)", junit}), "12");
  EXPECT_EQ(xmllint({"--xpath", "count(//testcase/failure)", junit}), "7");
  EXPECT_EQ(xmllint({"--xpath", "string(/testsuites/@failures)", junit}), "7");
  EXPECT_EQ(xmllint({"--xpath", "string(//testsuite[2]/@name)", junit}), odd);
  EXPECT_EQ(xmllint({"--xpath", "string(//testsuite[2]/@failures)", junit}), "3");
  EXPECT_EQ(xmllint({"--xpath", "string(//testsuite[2]/testcase[1]/failure/@message)", junit}),
            "memory $FB05: expected $0D, got $30");
  EXPECT_EQ(xmllint({"--xpath", "string(//testsuite[3]/testcase[4]/failure)", junit}),
            "Syntax Error at line 1: Invalid Opcode: 'frob'");
  // The strict reader of the core's tests agrees.
  std::string error;
  EXPECT_TRUE(tavrin::test::MiniXml::parse(xml, &error)) << error;

  const nlohmann::json report = nlohmann::json::parse(readAll(json));
  EXPECT_EQ(report["passed"], false);
  ASSERT_EQ(report["programs"].size(), 3u);
  EXPECT_EQ(report["programs"][0]["passed"], 4);
  EXPECT_EQ(report["programs"][1]["program"], odd);
  EXPECT_EQ(report["programs"][1]["passed"], 1);
  EXPECT_EQ(report["programs"][2]["error"], "Syntax Error at line 1: Invalid Opcode: 'frob'");
}

TEST(Check, AReportThatCannotBeWrittenExits2) {
  const ProcessResult p = check({"--json", "/nonexistent/folder/report.json", example("sum.toml"), example("sum_correct.asm")});
  EXPECT_EQ(p.status, 2);
  EXPECT_NE(p.err.find("/nonexistent/folder/report.json"), std::string::npos) << p.err;
}

// Keys and lists deep enough to use up the TOML parser's stack: refused before parsing,
// with the line, and nothing runs.
TEST(Check, AHostileExerciseFileRunsNothingAndNamesTheLine) {
  Folder f;
  const std::string program = f.file("p.asm", "        nop\n");
  auto repeat = [](const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
  };
  struct Row {
    std::string toml;
    std::string error;  // after "tavrin-cli: FILE:"
  };
  const Row rows[] = {
      {"title = \"deep\"\n" + repeat("a.", 31000) + "a = 1\n[[case]]\n", "2:128: a dotted key of more than 64 parts"},
      {"[[case]]\n[case.expect]\n[" + repeat("a.", 31000) + "a]\n", "3:129: a dotted key of more than 64 parts"},
      {"[[case]]\nirq_at = " + repeat("[", 31000) + repeat("]", 31000) + "\n", "2:74: lists and tables nested more than 64"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.error);
    const std::string exercise = f.file("deep.toml", r.toml);
    const ProcessResult p = check({"--junit", f.path("never.xml"), exercise, program});
    EXPECT_EQ(p.status, 2) << p.err;
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err.rfind("tavrin-cli: " + exercise + ":" + r.error, 0), 0u) << p.err;
    EXPECT_FALSE(fs::exists(f.path("never.xml")));
  }
}

// The cases are read, run and reported one after another, so a check's memory does not
// grow with the exercise file: 200,000 cases with every report fit in an address space of
// 128 MiB, which keeping them all would take several times over. Every case is still in
// every report, in order.
TEST(Check, AnExerciseOfManyCasesFitsInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
#endif
  Folder f;
  constexpr int kCases = 200000;
  std::string toml = "title = \"Many\"\n";
  for (int i = 0; i < kCases; ++i) toml += "[[case]]\n";
  const std::string exercise = f.file("many.toml", toml);
  const std::string program =
      f.file("p.asm", "        .setw $FFFE,start\n        .org $0100\nstart   nop\ndone    bra done\n");
  const std::string junit = f.path("many.xml");
  const std::string json = f.path("many.json");
  const std::string command = "ulimit -v 131072 && exec '" + std::string(TAVRIN_CLI_PATH) + "' check -j 1 --verbose --junit '" +
                              junit + "' --json '" + json + "' '" + exercise + "' '" + program + "'";
  const ProcessResult p = runProcess("/bin/sh", {"-c", command});
  ASSERT_EQ(p.status, 0) << p.err;

  const std::string row = program + "  200000/200000\n";
  EXPECT_EQ(p.out.rfind("Many: 200000 cases\n", 0), 0u);
  EXPECT_NE(p.out.find(row + "    PASS case 1\n    PASS case 2\n"), std::string::npos);
  EXPECT_NE(p.out.find("    PASS case 199999\n    PASS case 200000\n1 of 1 program passes every case\n"),
            std::string::npos);
  EXPECT_EQ(xmllint({"--xpath", "count(//testcase)", junit}), "200000");
  EXPECT_EQ(xmllint({"--xpath", "string(/testsuites/@tests)", junit}), "200000");
  EXPECT_EQ(xmllint({"--xpath", "string(//testcase[200000]/@name)", junit}), "case 200000");
  const nlohmann::json report = nlohmann::json::parse(readAll(json));
  EXPECT_EQ(report["passed"], true);
  ASSERT_EQ(report["programs"][0]["cases"].size(), std::size_t{kCases});
  EXPECT_EQ(report["programs"][0]["cases"][kCases - 1]["name"], "case 200000");
  EXPECT_EQ(report["programs"][0]["total"], kCases);
}

}  // namespace
