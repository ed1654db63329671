#pragma once

// The decisions of a Run, shared by the window's Run loop and the headless runner: which
// break condition is selected, whether it holds after a pass, the remembered byte of
// "Memory Changed", and the program's end address. It executes nothing itself: the
// caller executes an instruction (unless the machine waits in WAI) and then ends the pass.

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/MachineState.h"

namespace tavrin {

// The entries of the Break At list, in their order.
enum class BreakCondition : int {
  Disabled = 0,
  ProgramLine = 1,
  PcAddress = 2,
  SpAddress = 3,
  XRegister = 4,
  AccumulatorA = 5,
  AccumulatorB = 6,
  MemoryChanged = 7,
};

inline constexpr std::array<std::string_view, 8> kBreakConditionNames = {
    "Break Disabled", "Program Line #", "PC Address =",    "SP Address =",
    "X Register =",   "Accumulator A =", "Accumulator B =", "Memory Changed",
};

// Line-number conditions take a decimal value; the others an address or byte in hex.
constexpr bool takesDecimalValue(BreakCondition condition) {
  return condition == BreakCondition::Disabled || condition == BreakCondition::ProgramLine;
}

struct BreakSetting {
  BreakCondition condition = BreakCondition::Disabled;
  std::uint16_t value = 0;  // v, reduced to 16 bits
};

// Whether the condition holds for the machine as the last instruction left it.
// `remembered` is the byte at v after the previous pass (for MemoryChanged). `Machine` is
// MachineState or the CPU core's copy of it during a batch: the registers, `memory` and
// `lineMap`.
template <class Machine>
[[gnu::always_inline]] constexpr bool conditionHolds(const Machine& m, BreakSetting setting, std::uint8_t remembered) {
  const std::uint16_t v = setting.value;
  switch (setting.condition) {
    case BreakCondition::Disabled: return false;
    case BreakCondition::ProgramLine: {
      // The instruction about to execute came from editor line v (1-based).
      const std::uint32_t line = m.lineMap[m.PC];
      return v != 0 && line != kNoLine && line == static_cast<std::uint32_t>(v - 1);
    }
    case BreakCondition::PcAddress: return m.PC == v;
    case BreakCondition::SpAddress: return m.SP == v;
    case BreakCondition::XRegister: return m.X == v;
    case BreakCondition::AccumulatorA: return (m.A & 0xFF) == v;
    case BreakCondition::AccumulatorB: return (m.B & 0xFF) == v;
    case BreakCondition::MemoryChanged: return m.memory[v] != remembered;
  }
  return false;
}

inline bool breakConditionHolds(const MachineState& state, BreakSetting setting, std::uint8_t remembered) {
  return conditionHolds(state, setting, remembered);
}

class RunController {
 public:
  explicit RunController(MachineState& state) : state_(state) {}

  // Starts a Run: remembers the byte at v, notes that no condition was tested yet.
  void begin(BreakSetting setting);

  // Ends one pass: tests the break condition (read anew, the user may change it while the
  // program runs), remembers the byte at v and tests the end address. Returns whether
  // the Run goes on.
  bool endPass(BreakSetting setting);

  // Ends a batch of passes that the CPU core ran itself (CpuCore::run), testing the
  // condition after each instruction as endPass() does: `passes` instructions executed,
  // `held` whether the condition held after the last of them.
  bool endPasses(BreakSetting setting, std::uint64_t passes, bool held);
  // The byte at v remembered after the last pass.
  [[nodiscard]] std::uint8_t remembered() const { return remembered_; }

  // Ends the Run from outside (Esc, Stop, Step, the Run button again, closing).
  void stop() { running_ = false; }

  [[nodiscard]] bool running() const { return running_; }
  // True when a condition other than "Break Disabled" was tested during this Run; a Run
  // that tested none resets the machine when it ends.
  [[nodiscard]] bool breakTested() const { return breakTested_; }
  // True when the last pass ended the Run because the condition held.
  [[nodiscard]] bool breakHit() const { return breakHit_; }

 private:
  MachineState& state_;
  bool running_ = false;
  bool breakTested_ = false;
  bool breakHit_ = false;
  std::uint8_t remembered_ = 0;
};

}  // namespace tavrin
