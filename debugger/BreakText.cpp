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
  if (value.empty() || !n.isNumber || n.value < 0 || n.value > 0xFFFF) {
    out.error = BreakTextError::BadValue;
    return out;
  }
  out.setting = {entry->condition, static_cast<std::uint16_t>(n.value)};
  return out;
}

}  // namespace tavrin
