// The COND=VALUE text of a Break At setting.

#include <gtest/gtest.h>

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
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const BreakText parsed = parseBreakText(row.text);
    EXPECT_EQ(parsed.error, row.error);
    if (row.error != BreakTextError::None) continue;
    EXPECT_EQ(parsed.setting.condition, row.condition);
    EXPECT_EQ(parsed.setting.value, row.value);
  }
}

}  // namespace
