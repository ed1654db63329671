#pragma once

// The Break At setting written as text, COND=VALUE, as the runner's --break option and
// exercise files take it: COND is line, pc, sp, x, a, b or mem (letter case ignored),
// VALUE a number in the assembler's notations from 0 to 0xFFFF.

#include <cstdint>
#include <string_view>

#include "emulator/RunController.h"

namespace tavrin {

enum class BreakTextError : std::uint8_t {
  None,
  NoEquals,          // no '=' in the text
  UnknownCondition,  // the part before '=' names no condition
  BadValue,          // the part after it is no number from 0 to 0xFFFF
};

struct BreakText {
  BreakSetting setting;
  BreakTextError error = BreakTextError::None;
};

inline constexpr std::string_view kBreakConditionWords = "line, pc, sp, x, a, b or mem";

BreakText parseBreakText(std::string_view text);

}  // namespace tavrin
