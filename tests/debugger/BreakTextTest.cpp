// The COND=VALUE text of a Break At setting.

#include <gtest/gtest.h>

#include <memory>

#include "debugger/BreakText.h"

using namespace tavrin;

namespace {

struct Row {
  const char* text;
  BreakTextError error;
  BreakCondition condition;
  std::uint16_t value;
};

TEST(BreakText, ReadsEveryConditionAndRefusesBadText) {
  const Row rows[] = {
      {"line=12", BreakTextError::None, BreakCondition::ProgramLine, 12},
      {"PC=$0110", BreakTextError::None, BreakCondition::PcAddress, 0x0110},
      {"sp=0xE000", BreakTextError::None, BreakCondition::SpAddress, 0xE000},
      {"X=%1010", BreakTextError::None, BreakCondition::XRegister, 10},
      {"a=$FF", BreakTextError::None, BreakCondition::AccumulatorA, 0xFF},
      {"B='A", BreakTextError::None, BreakCondition::AccumulatorB, 0x41},
      {"Mem=$FFFF", BreakTextError::None, BreakCondition::MemoryChanged, 0xFFFF},
      {"pc", BreakTextError::NoEquals, BreakCondition::Disabled, 0},
      {"", BreakTextError::NoEquals, BreakCondition::Disabled, 0},
      {"y=5", BreakTextError::UnknownCondition, BreakCondition::Disabled, 0},
      {"=5", BreakTextError::UnknownCondition, BreakCondition::Disabled, 0},
      {"pc=", BreakTextError::BadValue, BreakCondition::Disabled, 0},
      {"pc=$10000", BreakTextError::BadValue, BreakCondition::Disabled, 0},
      {"pc=-1", BreakTextError::BadValue, BreakCondition::Disabled, 0},
      {"pc=start", BreakTextError::BadValue, BreakCondition::Disabled, 0},
      // A prefix alone is no value, though the assembler reads it as 0.
      {"pc=$", BreakTextError::BadValue, BreakCondition::Disabled, 0},
      {"sp=%", BreakTextError::BadValue, BreakCondition::Disabled, 0},
      {"x=0x", BreakTextError::BadValue, BreakCondition::Disabled, 0},
      {"mem=-", BreakTextError::BadValue, BreakCondition::Disabled, 0},
      // A and B compare a byte, and lines count from 1: no machine meets these.
      {"a=$100", BreakTextError::CannotMatch, BreakCondition::AccumulatorA, 0x100},
      {"b=256", BreakTextError::CannotMatch, BreakCondition::AccumulatorB, 256},
      {"A=$FFFF", BreakTextError::CannotMatch, BreakCondition::AccumulatorA, 0xFFFF},
      {"line=0", BreakTextError::CannotMatch, BreakCondition::ProgramLine, 0},
      {"line=1", BreakTextError::None, BreakCondition::ProgramLine, 1},
      {"b=0", BreakTextError::None, BreakCondition::AccumulatorB, 0},
      {"line=$FFFF", BreakTextError::None, BreakCondition::ProgramLine, 0xFFFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const BreakText parsed = parseBreakText(row.text);
    EXPECT_EQ(parsed.error, row.error);
    if (row.error != BreakTextError::None && row.error != BreakTextError::CannotMatch) continue;
    EXPECT_EQ(parsed.setting.condition, row.condition);
    EXPECT_EQ(parsed.setting.value, row.value);
  }
}

TEST(BreakText, SaysWhyAValueCanNeverMatch) {
  EXPECT_EQ(cannotMatchText({BreakCondition::AccumulatorA, 0x100}, "$100"), "A holds 0 to $FF, so $100 can never match");
  EXPECT_EQ(cannotMatchText({BreakCondition::AccumulatorB, 256}, "256"), "B holds 0 to $FF, so 256 can never match");
  EXPECT_EQ(cannotMatchText({BreakCondition::ProgramLine, 0}, "0"),
            "source lines count from 1, so line 0 can never match");
}

TEST(BreakText, ALineMatchesOnlyWhereTheProgramHasCode) {
  auto state = std::make_unique<MachineState>();
  state->clearLineMap();
  state->lineMap[0x0100] = 1;  // source line 2
  state->lineMap[0xFFFF] = 6;  // source line 7
  const struct {
    std::uint16_t line;
    bool hasCode;
  } rows[] = {{0, false}, {1, false}, {2, true}, {3, false}, {7, true}, {0xFFFF, false}};
  for (const auto& row : rows) EXPECT_EQ(lineHasCode(*state, row.line), row.hasCode) << row.line;
}

}  // namespace
