#pragma once

// The definitions of the loops declared in Batch.h, included by the source file of each
// model, which instantiates them.

#include <algorithm>
#include <bit>

#include "cpu/Batch.h"

namespace tavrin::batch {

// A jump or branch to itself that can end a run: BRSET and BRCLR to themselves wait for a
// device to change a bit.
inline bool loopsToItself(const OpcodeInfo& info) {
  return (info.flow == Flow::Jump || info.flow == Flow::Branch) && info.op != Op::Brset && info.op != Op::Brclr;
}

// A target, tested after every instruction, and with it the Break At condition and a
// self-loop (without them the jumps and branches find a self-loop themselves).
struct Careful {
  BreakSetting breakAt;
  std::uint8_t remembered;
  BatchTarget target;
  bool selfLoop;

  // `passStart` is PC before the instruction and the interrupt entry before it.
  template <class Cpu>
  [[gnu::always_inline]] unsigned check(const Cpu& s, std::uint16_t ir, std::uint16_t passStart) {
    unsigned events = 0;
    if (conditionHolds(s, breakAt, remembered)) events |= kConditionEvent;
    remembered = s.memory[breakAt.value];
    const Flow flow = opcodeInfo(Cpu::kModel, ir).flow;
    switch (target.kind) {
      case BatchTarget::Kind::None: break;
      case BatchTarget::Kind::Address:
        if (s.PC == target.address) events |= kTargetEvent;
        break;
      case BatchTarget::Kind::AddressAndStack:
        if (s.PC == target.address && s.SP == target.stack) events |= kTargetEvent;
        break;
      case BatchTarget::Kind::ReturnAbove:
        if ((flow == Flow::Return || flow == Flow::ReturnFromInterrupt) && s.SP > target.stack) {
          events |= kTargetEvent;
        }
        break;
    }
    if (selfLoop && s.PC == passStart && loopsToItself(opcodeInfo(Cpu::kModel, ir))) events |= kSelfLoopEvent;
    return events;
  }
};

template <CpuModel Model, class Journal, Watch Watched>
BatchResult run(MachineState& state, std::uint64_t limit, const Plan& plan, Journal journal, CallStack& calls) {
  BatchResult result;
  if (state.halted) {
    result.end = BatchEnd::Halted;
    return result;
  }
  if (limit == 0) return result;
  Side side{.pending = state.pendingInterrupts,
            .watching = plan.watching,
            .calls = &calls,
            .firstStep = calls.step(),
            .dropAt = calls.dropAt(),
            .pages = kPlainPages.data()};
  if (Core<Model, Journal, Watched>::kBoards && state.devices != nullptr && !state.devices->plain()) {
    side.pages = state.devices->pageFlags();
    side.bus = state.devices;
    side.state = &state;
    lookAtDevices(side, side.pending, state.cycles);
  }
  // Waiting in WAI or stopped by STOP, an exact model executes nothing until an
  // interrupt that may end the wait is pending.
  if constexpr (isExact(Model)) {
    if ((state.waitingForInput || state.stopped) && !execute::endsWait(Model, side.pending, u8(state.CCR), state.stopped)) {
      result.end = BatchEnd::Waiting;
      return result;
    }
  }

  const BatchStops& stops = plan.stops;
  const std::uint8_t* const stopMap = plan.stopMap;
  const bool careful =
      (stops.breakAt.condition != BreakCondition::Disabled && !plan.conditionInMap && !plan.conditionInLoop) ||
      stops.target.kind != BatchTarget::Kind::None;
  Careful checks{stops.breakAt, stops.remembered, stops.target, stops.selfLoop};
  Core<Model, Journal, Watched> s(state, side, journal);
  const std::uint64_t cycleLimit = stops.cycleLimit != 0 ? stops.cycleLimit : kNever;
  // A condition tested between stretches that holds already (a register as the batch
  // finds it, a byte changed since the pass before) must be seen after the first
  // instruction: that one is a stretch of its own.
  std::uint8_t remembered = stops.remembered;
  bool firstAlone = plan.conditionInLoop && conditionHolds(state, stops.breakAt, remembered);
  // Kept in memory: stored by every instruction, read only between stretches, it would
  // otherwise take a machine register that the registers of the batch need.
  volatile std::uint16_t ir = 0;

  for (;;) {
    // While an interrupt is pending, each instruction is a stretch of its own that lets
    // it in first, if it may come.
    if (side.bus != nullptr && s.cycles >= side.deadline) lookAtDevices(side, s.pending, s.cycles);
    // A device's request while I is set waits for the instruction that clears I, which
    // ends the stretch itself.
    const bool interruptible = (s.pending & u8(~kDeviceIrq)) != 0 || ((s.pending & kDeviceIrq) != 0 && (s.CCR & ccr::I) == 0);
    const bool single = careful || interruptible || firstAlone;
    firstAlone = false;
    std::uint64_t planned = single ? 1 : limit - side.before;
    // A stretch that must end by a cycle (a device's event, the cycle limit) holds no more
    // instructions than certainly fit before it; near it, one at a time.
    const std::uint64_t until = side.deadline < cycleLimit ? side.deadline : cycleLimit;
    if (until != kNever && planned > 1) {
      const std::uint64_t fits = until > s.cycles ? (until - s.cycles) / kMostCycles<Model> : 0;
      planned = fits < planned ? (fits > 1 ? fits : 1) : planned;
    }
    side.planned = s.journal.fit(planned, side.before);
    s.left = side.planned;
    const std::uint16_t passStart = s.PC;
    s.journal.open(s);
    const std::uint64_t cyclesBefore = s.cycles;
    if constexpr (Watched != Watch::None) side.inEntry = true;
    const bool entered = s.pending != 0 && execute::takeInterrupt<Model>(s);
    if constexpr (Watched != Watch::None) side.inEntry = false;
    s.journal.opened(static_cast<unsigned>(s.cycles - cyclesBefore), entered);
    for (;;) {
      const unsigned first = execute::fetch8(s);
      ir = onPage<Model, 0>(s, first, std::make_index_sequence<256>{});
      --s.left;
      if (stopMap[s.PC] != 0) [[unlikely]] {
        side.events |= kStopMapEvent;
        break;
      }
      if (s.left == 0) break;
    }

    // Between stretches: what ended this one, and whether the batch goes on.
    side.before += side.planned - s.left;
    unsigned found = side.events & (kHaltEvent | kWaitEvent);
    if ((side.events & kStopEvent) != 0 && (found & kHaltEvent) == 0) found |= kWaitEvent;  // STOP
    if ((side.events & kStopMapEvent) != 0) {
      const unsigned pc = s.PC;
      if (stops.programEnd && pc >= state.programEnd &&
          (side.bus == nullptr || side.bus->region(static_cast<std::uint16_t>(pc)) != Region::Rom)) {
        found |= kEndEvent;
      }
      if (stops.breakpoints != nullptr && (stops.breakpoints[pc >> 6] >> (pc & 63) & 1) != 0) {
        found |= kBreakpointEvent;
      }
      if (plan.conditionInMap && conditionHolds(s, stops.breakAt, stops.remembered)) found |= kConditionEvent;
      if (std::find(stops.returns.begin(), stops.returns.end(), pc) != stops.returns.end()) found |= kMonitorEvent;
    }
    found |= side.events & kStarvedEvent;
    if (s.cycles >= cycleLimit) found |= kCycleLimitEvent;
    if (plan.conditionInLoop) {
      if (conditionHolds(s, stops.breakAt, remembered)) found |= kConditionEvent;
      remembered = s.memory[stops.breakAt.value];
    }
    found |= side.events & kWatchEvent;
    if (careful) {
      found |= checks.check(s, ir, passStart);
    } else if (stops.selfLoop) {
      // After an interrupt's entry (a stretch of one) the pass began before the entry.
      if (entered ? s.PC == passStart && loopsToItself(opcodeInfo(Model, ir)) : (side.events & kSelfLoopEvent) != 0) {
        found |= kSelfLoopEvent;
      }
    }
    // On a board with devices a loop to itself is a wait while an interrupt can still come.
    if ((found & kSelfLoopEvent) != 0 && side.bus != nullptr && (s.CCR & ccr::I) == 0 &&
        ((s.pending & kDeviceIrq) != 0 || side.deadline != kNever || side.bus->canInterrupt())) {
      found &= ~unsigned{kSelfLoopEvent};
    }
    if ((side.events & kDisplayEvent) != 0) {
      result.displayWritten = true;
      if (stops.displayWrite) found |= kDisplayEvent;
    }
    if (side.before == limit) found |= kLimitEvent;
    side.events &= kHaltEvent | kWaitEvent | kStopEvent;
    if (found != 0) {
      result.end = static_cast<BatchEnd>(std::countr_zero(found));
      break;
    }
  }
  s.journal.finish(side.before);
  if constexpr (Journal::kNotes) calls.advance(side.before);
  s.storeTo(state);
  result.executed = side.before;
  result.ir = ir;
  if (result.end == BatchEnd::Watchpoint) {
    // The instruction had fetched all its bytes before its access, but for the offset of
    // BRSET and BRCLR, which they fetch after reading their byte.
    result.watch = side.watch;
    if (!result.watch.entry) {
      const OpcodeInfo& info = opcodeInfo(Model, ir);
      const unsigned unfetched = info.op == Op::Brset || info.op == Op::Brclr ? 1 : 0;
      result.watch.instruction = u16(result.watch.instruction - info.length + unfetched);
    }
  }
  return result;
}

}  // namespace tavrin::batch
