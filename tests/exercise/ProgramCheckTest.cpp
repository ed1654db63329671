// Checking programs: every case on a fresh machine, the faults of a program that fail
// every case, the assembler's warnings, and the results in order whatever the threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "exercise/ExerciseReader.h"
#include "exercise/ProgramCheck.h"

using namespace tavrin;
using namespace tavrin::exercise;

namespace {

using Lines = std::vector<std::string>;

Exercise exerciseOf(const std::string& toml) {
  const ReadResult r = readExercise(toml, "check.toml");
  EXPECT_TRUE(r.exercise) << r.error;
  return r.exercise ? *r.exercise : Exercise{};
}

// Adds 1 to the byte at $40 and leaves it in A.
constexpr const char* kIncrement = R"(
        .setw $FFFE,start
        .org $0100
start   ldaa $40
        inca
        staa $40
)";

TEST(ProgramCheck, EachCaseRunsOnAFreshMachine) {
  // If a case saw what the one before it left, the second would find 2 at $40.
  const Exercise e = exerciseOf(R"(
[[case]]
name = "first"
  [case.expect]
  memory = { "$40" = 1 }
[[case]]
name = "second"
  [case.expect]
  memory = { "$40" = 1 }
[[case]]
name = "preset"
memory = { "$40" = 41 }
  [case.expect]
  registers = { A = 42 }
)");
  const ProgramResult r = checkProgram(e, {"inc.asm", kIncrement, ""});
  EXPECT_EQ(r.name, "inc.asm");
  EXPECT_EQ(r.error, "");
  ASSERT_EQ(r.cases.size(), 3u);
  for (const CaseResult& c : r.cases) EXPECT_TRUE(c.passed) << c.name << ": " << c.differences.front();
  EXPECT_EQ(r.cases[2].name, "preset");
  EXPECT_TRUE(r.allPassed());
  EXPECT_EQ(r.passed(), 3u);
}

TEST(ProgramCheck, AFaultOfTheProgramFailsEveryCase) {
  const Exercise e = exerciseOf("[[case]]\nname = \"a\"\n[[case]]\nname = \"b\"\n");
  const Exercise strict = exerciseOf("cpu_strict = true\n[[case]]\nname = \"a\"\n[[case]]\nname = \"b\"\n");
  struct Row {
    const Exercise* exercise;
    ProgramSource program;
    const char* error;
  };
  const Row rows[] = {
      {&e, {"missing.asm", "", "cannot read missing.asm: No such file or directory"},
       "cannot read missing.asm: No such file or directory"},
      {&e, {"bad.asm", " ldaa #1\n bogus\n", ""}, "Syntax Error at line 2: Invalid Opcode: 'bogus'"},
      // Under cpu_strict the .cpu line is an error of its own line.
      {&strict, {"model.asm", " nop\n .cpu 6800\n", ""}, "Syntax Error at line 2: CPU model fixed at M6811: '6800'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.program.name);
    const ProgramResult r = checkProgram(*row.exercise, row.program);
    EXPECT_EQ(r.error, row.error);
    ASSERT_EQ(r.cases.size(), 2u);
    EXPECT_EQ(r.cases[0].name, "a");
    EXPECT_EQ(r.cases[1].name, "b");
    for (const CaseResult& c : r.cases) {
      EXPECT_FALSE(c.passed);
      EXPECT_EQ(c.differences, Lines{row.error});
      EXPECT_FALSE(c.end);
    }
    EXPECT_EQ(r.passed(), 0u);
  }
  // Without cpu_strict the program's .cpu line chooses its model.
  const ProgramResult free = checkProgram(e, {"model.asm", " nop\n .cpu 6800\n", ""});
  EXPECT_TRUE(free.allPassed()) << free.error;
}

TEST(ProgramCheck, WarningsAreListedAndDoNotFail) {
  const Exercise e = exerciseOf("[[case]]\n");
  const ProgramResult r = checkProgram(e, {"warn.asm", "        .setw $FFFE,start\nstart   nop 5\n        tab\n", ""});
  EXPECT_TRUE(r.allPassed());
  EXPECT_EQ(r.warnings, Lines{"Warning at line 2: Data ignored: Inherent instruction 'nop'"});
}

TEST(ProgramCheck, ResultsKeepTheOrderOfThePrograms) {
  const Exercise e = exerciseOf(R"(
[[case]]
memory = { "$40" = 4 }
  [case.expect]
  registers = { A = 5 }
[[case]]
memory = { "$40" = 9 }
  [case.expect]
  registers = { A = 10 }
)");
  // Programs that fail different cases, some slow (a long loop first), some not.
  std::vector<ProgramSource> programs;
  for (int i = 0; i < 40; ++i) {
    std::string source = "        .setw $FFFE,start\n        .org $0100\nstart   ldx #" + std::to_string(i % 3 * 20000) +
                         "\nwait    beq over\n        dex\n        bra wait\nover    ldaa $40\n";
    source += i % 4 == 0 ? "        adda #2\n" : "        inca\n";
    programs.push_back({"p" + std::to_string(i) + ".asm", source, ""});
  }
  const std::vector<ProgramResult> one = checkPrograms(e, programs, 1);
  for (unsigned jobs : {0u, 3u, 16u, 100u}) {
    SCOPED_TRACE(jobs);
    const std::vector<ProgramResult> many = checkPrograms(e, programs, jobs);
    ASSERT_EQ(many.size(), programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
      EXPECT_EQ(many[i].name, programs[i].name);
      ASSERT_EQ(many[i].cases.size(), 2u);
      EXPECT_EQ(many[i].allPassed(), i % 4 != 0);
      for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(many[i].cases[c].differences, one[i].cases[c].differences);
        EXPECT_EQ(many[i].cases[c].steps, one[i].cases[c].steps);
      }
    }
  }
  EXPECT_EQ(one[0].cases[0].differences, Lines{"A: expected $05, got $06"});
  EXPECT_TRUE(checkPrograms(e, {}, 4).empty());
}

TEST(ProgramCheck, AGivenUpCheckReturnsSoon) {
  // Ten billion steps of a loop for each of three cases: a minute of work at the very least,
  // given up from another thread after a few milliseconds (the window closing, say).
  const Exercise e = exerciseOf(R"(
max_steps = 10000000000
[[case]]
[case.expect]
end = "limit"
[[case]]
[[case]]
)");
  const ProgramSource forever{"forever.asm", "        .setw $FFFE,start\nstart   inx\n        bra start\n", ""};
  std::atomic<bool> cancel{false};
  auto check = std::async(std::launch::async, [&] { return checkProgram(e, forever, 2, &cancel); });
  EXPECT_EQ(check.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  cancel = true;
  ASSERT_EQ(check.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const ProgramResult r = check.get();
  ASSERT_EQ(r.cases.size(), 3u);
  for (const CaseResult& c : r.cases) EXPECT_LT(c.steps, std::uint64_t{10'000'000'000});

  // A flag that stays down changes nothing, though the run goes in slices of 2^20 then: a
  // memory change after more than a slice, the end address, and the step limit of an idle
  // loop.
  const Exercise slow = exerciseOf(R"(
max_steps = 5000000
[[case]]
break = "MEM=$0050"
  [case.expect]
  end = "break"
[[case]]
  [case.expect]
  end = "end"
[[case]]
memory = { "$0041" = 1 }
  [case.expect]
  end = "limit"
)");
  const ProgramSource counting{"count.asm", R"(
        .setw $FFFE,start
        .org $0100
start   ldaa $41
        bne idle
        ldab #10
outer   ldx #0
again   dex
        bne again
        decb
        bne outer
        inc $50
        bra done
idle    bra idle
done    nop
)", ""};
  const std::atomic<bool> down{false};
  const ProgramResult plain = checkProgram(slow, counting, 1);
  const ProgramResult sliced = checkProgram(slow, counting, 1, &down);
  ASSERT_EQ(plain.cases.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(plain.cases[i].passed) << plain.cases[i].differences.front();
    EXPECT_EQ(sliced.cases[i].steps, plain.cases[i].steps);
    EXPECT_EQ(sliced.cases[i].cycles, plain.cases[i].cycles);
    EXPECT_EQ(sliced.cases[i].differences, plain.cases[i].differences);
  }
  // Three instructions, ten times LDX, 65,536 times DEX and BNE, DECB and BNE; then INC
  // ends the first case, and BRA and NOP reach the end address.
  constexpr std::uint64_t kCounted = 3 + 10 * (1 + 2 * 65536 + 2);
  EXPECT_EQ(plain.cases[0].steps, kCounted + 1);
  EXPECT_EQ(plain.cases[1].steps, kCounted + 3);
  EXPECT_EQ(plain.cases[2].steps, 5000000u);

  // Given up before it starts, nothing runs.
  const ProgramResult none = checkProgram(e, forever, 1, &cancel);
  for (const CaseResult& c : none.cases) EXPECT_EQ(c.steps, 0u);
}

}  // namespace
