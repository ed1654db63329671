#include "debugger/RunController.h"

#include "machine/DeviceBus.h"

namespace tavrin {

void RunController::begin(BreakSetting setting) {
  remembered_ = state_.memory[setting.value];
  breakTested_ = false;
  breakHit_ = false;
  running_ = true;
}

bool RunController::endPass(BreakSetting setting) {
  return endPasses(setting, 1, conditionHolds(state_, setting, remembered_));
}

bool RunController::endPasses(BreakSetting setting, std::uint64_t passes, bool held) {
  if (passes == 0) return running_;
  if (setting.condition != BreakCondition::Disabled) {
    breakTested_ = true;
    if (held) {
      breakHit_ = true;
      running_ = false;
    }
  }
  remembered_ = state_.memory[setting.value];
  // A call into the board's ROM (the monitor's routines) is no end of the program.
  if (state_.PC >= state_.programEnd &&
      (state_.devices == nullptr || state_.devices->region(state_.PC) != Region::Rom)) {
    running_ = false;
  }
  return running_;
}

}  // namespace tavrin
