#include "debugger/ProgramRun.h"

namespace tavrin {

std::optional<std::uint8_t> keyCodeOfCharacter(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c);
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
  return std::nullopt;
}

std::string_view runEndName(RunEnd end) {
  switch (end) {
    case RunEnd::ProgramEnd: return "end";
    case RunEnd::BreakCondition: return "break";
    case RunEnd::Breakpoint: return "breakpoint";
    case RunEnd::SelfLoop: return "loop";
    case RunEnd::Halted: return "hcf";
    case RunEnd::StepLimit: return "limit";
    case RunEnd::NoKeys: return "wait";
    case RunEnd::Undefined: return "undefined";
    case RunEnd::Watchpoint: return "watchpoint";
    case RunEnd::MonitorReturn: return "monitor";
    case RunEnd::SerialStarved: return "serial";
  }
  return "";
}

}  // namespace tavrin
