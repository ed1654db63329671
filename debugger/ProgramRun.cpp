#include "debugger/ProgramRun.h"

#include <algorithm>

namespace tavrin {

namespace {

// The longest slice of a run that may be given up: a few milliseconds of the core.
constexpr std::uint64_t kCancellableSlice = std::uint64_t{1} << 20;

// The first step number in `steps` that is `after` or later, or none.
std::optional<std::uint64_t> nextAtOrAfter(const std::vector<std::uint64_t>& sorted, std::uint64_t after) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), after);
  if (it == sorted.end()) return std::nullopt;
  return *it;
}

}  // namespace

RunOutcome runProgram(Debugger& debugger, const RunRequest& request) {
  MachineState& state = debugger.state();
  std::vector<std::uint64_t> irqAt = request.irqAt;
  std::vector<std::uint64_t> nmiAt = request.nmiAt;
  std::sort(irqAt.begin(), irqAt.end());
  std::sort(nmiAt.begin(), nmiAt.end());

  RunOutcome outcome;
  std::size_t nextKey = 0;
  debugger.beginRun(request.breakAt, {.resetAfterUnconditionedRun = false,
                                      .stopOnSelfLoop = request.stopOnSelfLoop});
  for (;;) {
    const std::uint64_t number = outcome.executed + 1;  // of the next instruction
    if (!state.waitingForInput) {
      if (outcome.executed >= request.maxSteps ||
          (request.cancel != nullptr && request.cancel->load(std::memory_order_relaxed))) {
        outcome.end = RunEnd::StepLimit;
        break;
      }
      if (std::binary_search(irqAt.begin(), irqAt.end(), number)) debugger.requestInterrupt(Interrupt::Irq);
      if (std::binary_search(nmiAt.begin(), nmiAt.end(), number)) debugger.requestInterrupt(Interrupt::Nmi);
    }
    // Run up to the next instruction that needs a request, or the limit.
    std::uint64_t budget = request.maxSteps - outcome.executed;
    for (const auto* list : {&irqAt, &nmiAt}) {
      if (const auto at = nextAtOrAfter(*list, number + 1)) budget = std::min(budget, *at - number);
    }
    if (request.cancel != nullptr) budget = std::min(budget, kCancellableSlice);
    if (request.afterInstruction) budget = 1;
    const SliceResult slice = debugger.runSlice(std::max<std::uint64_t>(budget, 1));
    outcome.executed += slice.executed;
    if (slice.executed > 0) outcome.ir = slice.ir;
    if (request.afterInstruction && slice.executed > 0) request.afterInstruction(slice.ir);

    switch (slice.reason) {
      case StopReason::Budget: continue;
      case StopReason::Waiting:
        if (nextKey == request.keys.size()) {
          outcome.end = RunEnd::NoKeys;
          return outcome;
        }
        debugger.storeKey(request.keys[nextKey++]);
        continue;
      case StopReason::ProgramEnd: outcome.end = RunEnd::ProgramEnd; return outcome;
      case StopReason::BreakCondition: outcome.end = RunEnd::BreakCondition; return outcome;
      case StopReason::Breakpoint: outcome.end = RunEnd::Breakpoint; return outcome;
      case StopReason::SelfLoop: outcome.end = RunEnd::SelfLoop; return outcome;
      case StopReason::Halted: outcome.end = RunEnd::Halted; return outcome;
      case StopReason::TargetReached:
      case StopReason::Stopped: outcome.end = RunEnd::ProgramEnd; return outcome;
    }
  }
  return outcome;
}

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
  }
  return "";
}

}  // namespace tavrin
