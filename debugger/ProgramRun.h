#pragma once

// What a whole run of a program without a window is given and how it ended, as the
// runner's `run`, its console and the exercise checker describe it: key presses handed to
// a program waiting in WAI, interrupt requests before given instructions or once the
// machine's cycles reach a count, and a step limit. The workbench (workbench/Workbench.h)
// runs it; the machine is left as the program left it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/Debugger.h"

namespace tavrin {

struct RunRequest {
  BreakSetting breakAt;
  std::uint64_t maxSteps = 10'000'000;
  std::vector<std::uint64_t> irqAt;  // request before these instructions (counted from 1)
  std::vector<std::uint64_t> nmiAt;
  std::vector<std::uint64_t> irqAtCycle;  // request once the machine's cycle count reaches these
  std::vector<std::uint64_t> nmiAtCycle;
  std::vector<std::uint8_t> keys;    // virtual-key codes, one per WAI that waits for a key
  // Stop at the first instruction boundary at or after this many machine cycles since the
  // run began, as the step limit stops (0: no limit).
  std::uint64_t maxCycles = 0;
  // The console's received bytes: each there when the program reads it, none after them
  // (a program waiting for more ends the run). None: the line is left as it is.
  std::optional<std::string> serialIn;
  // Called with what the program sent to the console since the last call, as it sends it.
  std::function<void(std::string_view sent)> serialOut;
  bool stopOnSelfLoop = false;
  // Called after every instruction when set (the runner's --trace); slows the run down.
  std::function<void(std::uint16_t ir)> afterInstruction;
  // When set, another thread may give up the run: it ends within a slice of instructions
  // once the flag is true, as if by the step limit (whoever gave it up reads no result).
  const std::atomic<bool>* cancel = nullptr;
};

enum class RunEnd : std::uint8_t {
  ProgramEnd,      // PC reached the end address
  BreakCondition,  // the Break At condition held
  Breakpoint,      // PC reached a breakpoint of the debugger
  SelfLoop,        // an instruction jumped or branched to itself (when asked for)
  Halted,          // HCF
  StepLimit,       // maxSteps instructions ran
  NoKeys,          // the program waits in WAI and no key is left; on an exact model, waits
                   // in WAI or STOP and no interrupt is to come
  Undefined,       // the MC6800 stopped before a code it does not define
  Watchpoint,      // an instruction read or wrote a watched byte of the debugger
  MonitorReturn,   // the program returned to the board's monitor (SWI, its warm start)
  SerialStarved,   // the program waits for serial input and none is left
};

struct RunOutcome {
  RunEnd end = RunEnd::ProgramEnd;
  std::uint64_t executed = 0;
  std::uint16_t ir = 0;  // the IR value of the last instruction executed
  WatchHit watch{};      // the access, when it ended on a watchpoint
};

// The virtual-key code a key character stands for: digits and letters (either case, as
// the upper-case code), the keys a program reads at 0xFFF1. None for anything else.
std::optional<std::uint8_t> keyCodeOfCharacter(char c);

std::string_view runEndName(RunEnd end);

}  // namespace tavrin
