#include "debugger/BreakText.h"

#include <algorithm>

#include "assembler/NumberLiteral.h"
#include "machine/AsciiText.h"

namespace tavrin {

namespace {

struct Entry {
  std::string_view name;
  BreakCondition condition;
};

constexpr Entry kConditions[] = {
    {"LINE", BreakCondition::ProgramLine}, {"PC", BreakCondition::PcAddress},
    {"SP", BreakCondition::SpAddress},     {"X", BreakCondition::XRegister},
    {"A", BreakCondition::AccumulatorA},   {"B", BreakCondition::AccumulatorB},
    {"MEM", BreakCondition::MemoryChanged},
};

// Whether some machine meets the setting (conditionHolds compares A and B as bytes and
// reads line 0 as no line).
bool canMatch(BreakSetting s) {
  switch (s.condition) {
    case BreakCondition::ProgramLine: return s.value >= 1;
    case BreakCondition::AccumulatorA:
    case BreakCondition::AccumulatorB: return s.value <= 0xFF;
    default: return true;
  }
}

}  // namespace

BreakText parseBreakText(std::string_view text) {
  BreakText out;
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) {
    out.error = BreakTextError::NoEquals;
    return out;
  }
  const std::string_view name = text.substr(0, eq);
  const auto entry = std::find_if(std::begin(kConditions), std::end(kConditions),
                                  [&](const Entry& e) { return equalsIgnoringCase(e.name, name); });
  if (entry == std::end(kConditions)) {
    out.error = BreakTextError::UnknownCondition;
    return out;
  }
  const std::string_view value = text.substr(eq + 1);
  const ParsedNumber n = parseNumber(value);
  // The assembler reads a prefix alone as 0; as a value to compare with it is a slip.
  const bool prefixAlone = value == "$" || value == "%" || value == "0x" || value == "-";
  if (value.empty() || prefixAlone || !n.isNumber || n.value < 0 || n.value > 0xFFFF) {
    out.error = BreakTextError::BadValue;
    return out;
  }
  out.setting = {entry->condition, static_cast<std::uint16_t>(n.value)};
  if (!canMatch(out.setting)) out.error = BreakTextError::CannotMatch;
  return out;
}

std::string cannotMatchText(BreakSetting setting, std::string_view valueText) {
  const std::string value(valueText);
  switch (setting.condition) {
    case BreakCondition::ProgramLine: return "source lines count from 1, so line " + value + " can never match";
    case BreakCondition::AccumulatorA: return "A holds 0 to $FF, so " + value + " can never match";
    case BreakCondition::AccumulatorB: return "B holds 0 to $FF, so " + value + " can never match";
    default: return value + " can never match";
  }
}

bool lineHasCode(const MachineState& state, std::uint16_t line) {
  if (line == 0) return false;
  const auto wanted = static_cast<std::uint32_t>(line - 1);
  return std::find(state.lineMap.begin(), state.lineMap.end(), wanted) != state.lineMap.end();
}

}  // namespace tavrin
