#include "emulator/RunController.h"

namespace tavrin {

bool breakConditionHolds(const MachineState& state, BreakSetting setting, std::uint8_t remembered) {
  const std::uint16_t v = setting.value;
  switch (setting.condition) {
    case BreakCondition::Disabled:
      return false;
    case BreakCondition::ProgramLine: {
      // The instruction about to execute came from editor line v (1-based).
      const std::uint32_t line = state.lineMap[state.PC];
      return v != 0 && line != kNoLine && line == static_cast<std::uint32_t>(v - 1);
    }
    case BreakCondition::PcAddress: return state.PC == v;
    case BreakCondition::SpAddress: return state.SP == v;
    case BreakCondition::XRegister: return state.X == v;
    case BreakCondition::AccumulatorA: return (state.A & 0xFF) == v;
    case BreakCondition::AccumulatorB: return (state.B & 0xFF) == v;
    case BreakCondition::MemoryChanged: return state.memory[v] != remembered;
  }
  return false;
}

void RunController::begin(BreakSetting setting) {
  remembered_ = state_.memory[setting.value];
  breakTested_ = false;
  breakHit_ = false;
  running_ = true;
}

bool RunController::endPass(BreakSetting setting) {
  if (setting.condition != BreakCondition::Disabled) {
    breakTested_ = true;
    if (breakConditionHolds(state_, setting, remembered_)) {
      breakHit_ = true;
      running_ = false;
    }
  }
  remembered_ = state_.memory[setting.value];
  if (state_.PC >= state_.programEnd) running_ = false;
  return running_;
}

}  // namespace tavrin
