// The example exercises: each correct solution passes every case, each faulty one fails
// the cases its fault shows in.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exercise/ExerciseReader.h"
#include "exercise/ProgramCheck.h"

using namespace tavrin;
using namespace tavrin::exercise;

namespace {

std::string example(const std::string& name) {
  std::ifstream in(std::string(TAVRIN_EXAMPLES) + "/exercises/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

ProgramResult check(const std::string& exerciseFile, const std::string& program) {
  const ReadResult r = readExercise(example(exerciseFile), exerciseFile);
  EXPECT_TRUE(r.exercise) << r.error;
  if (!r.exercise) return {};
  return checkProgram(*r.exercise, {program, example(program), ""});
}

TEST(Examples, TheCorrectSolutionsPassEveryCase) {
  for (const auto& [exercise, program] : {std::pair{"sum.toml", "sum_correct.asm"}, {"echo.toml", "echo_correct.asm"}}) {
    SCOPED_TRACE(program);
    const ProgramResult r = check(exercise, program);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.warnings, std::vector<std::string>{});
    EXPECT_EQ(r.cases.size(), 4u);
    for (const CaseResult& c : r.cases) {
      EXPECT_TRUE(c.passed) << c.name << ": " << (c.differences.empty() ? "" : c.differences.front());
    }
  }
}

// The faulty sum adds before it tests the count: an empty table is read as 256 bytes.
TEST(Examples, TheFaultySumFailsOnlyOnAnEmptyTable) {
  const ProgramResult r = check("sum.toml", "sum_faulty.asm");
  ASSERT_EQ(r.cases.size(), 4u);
  EXPECT_TRUE(r.cases[0].passed);
  EXPECT_TRUE(r.cases[1].passed);
  EXPECT_TRUE(r.cases[2].passed);
  EXPECT_FALSE(r.cases[3].passed);
  ASSERT_EQ(r.cases[3].differences.size(), 2u);
  EXPECT_EQ(r.cases[3].differences[0].rfind("A: expected $00, got $", 0), 0u) << r.cases[3].differences[0];
  EXPECT_EQ(r.cases[3].differences[1].rfind("memory $0050: expected $00, got $", 0), 0u);
}

// The faulty echo shows each key before it tests for the 0, so the 0 is shown too.
TEST(Examples, TheFaultyEchoShowsTheFinalZero) {
  const ProgramResult r = check("echo.toml", "echo_faulty.asm");
  ASSERT_EQ(r.cases.size(), 4u);
  EXPECT_EQ(r.cases[0].differences, (std::vector<std::string>{
                                        "memory $FB05: expected $0D, got $30",
                                        "display row 0: expected 'HELLO ', got 'HELLO0'",
                                    }));
  EXPECT_EQ(r.cases[1].differences, std::vector<std::string>{"display row 0: expected 'R2D2 ', got 'R2D20'"});
  EXPECT_EQ(r.cases[2].differences, std::vector<std::string>{"memory $FB00: expected $0D, got $30"});
  EXPECT_TRUE(r.cases[3].passed);
}

}  // namespace
