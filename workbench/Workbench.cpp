#include "workbench/Workbench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "cpu/Disassembler.h"
#include "debugger/StepBackOnce.h"
#include "machine/SerialLine.h"
#include "workbench/ScheduledWake.h"
#include "views/HexText.h"

namespace tavrin {

namespace {

// The longest slice of a run that may be given up: a few milliseconds of the core.
constexpr std::uint64_t kCancellableSlice = std::uint64_t{1} << 20;
// No instruction of either model takes more cycles (IDIV and FDIV on the M6811), so a
// slice of (cycles left) / this many instructions never runs past a cycle count by more
// than one instruction.
constexpr std::uint64_t kLongestInstructionCycles = 41;
constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;

// How many of `perSecond` are due after `nanoseconds`, without overflowing for hours.
std::uint64_t dueAfter(std::uint64_t perSecond, std::uint64_t nanoseconds) {
  const std::uint64_t seconds = nanoseconds / kNanosecondsPerSecond;
  const std::uint64_t rest = nanoseconds % kNanosecondsPerSecond;
  return seconds * perSecond + rest * perSecond / kNanosecondsPerSecond;
}

// The first value in `sorted` that is `after` or later, or none.
std::optional<std::uint64_t> nextAtOrAfter(const std::vector<std::uint64_t>& sorted, std::uint64_t after) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), after);
  if (it == sorted.end()) return std::nullopt;
  return *it;
}

std::optional<int> lineOf(const MachineState& s, std::uint16_t address) {
  const std::uint32_t line = s.lineMap[address];
  if (line == kNoLine) return std::nullopt;
  return static_cast<int>(line) + 1;
}

// "line 6 ($0107)", or "$0107" where no source line made the address.
std::string whereText(const MachineState& s, std::uint16_t address) {
  const std::string hex = "$" + hex::text(address, 4);
  if (const auto line = lineOf(s, address)) return "line " + std::to_string(*line) + " (" + hex + ")";
  return hex;
}

// "on line 6 ($0107)", or "at $0107".
std::string placeText(const MachineState& s, std::uint16_t address) {
  return (lineOf(s, address) ? "on " : "at ") + whereText(s, address);
}

// The condition in a register's short name with its value: "A = $05", "PC = $0107",
// "line 9", "memory at $0040 changed".
std::string conditionText(BreakSetting b) {
  switch (b.condition) {
    case BreakCondition::Disabled: break;
    case BreakCondition::ProgramLine: return "line " + std::to_string(b.value);
    case BreakCondition::PcAddress: return "PC = $" + hex::text(b.value, 4);
    case BreakCondition::SpAddress: return "SP = $" + hex::text(b.value, 4);
    case BreakCondition::XRegister: return "X = $" + hex::text(b.value, 4);
    case BreakCondition::AccumulatorA: return "A = $" + hex::text(b.value, 2);
    case BreakCondition::AccumulatorB: return "B = $" + hex::text(b.value, 2);
    case BreakCondition::MemoryChanged: return "memory at $" + hex::text(b.value, 4) + " changed";
  }
  return std::string(kBreakConditionNames[0]);
}

StopKind kindOf(StopReason reason) {
  switch (reason) {
    case StopReason::Breakpoint: return StopKind::Breakpoint;
    case StopReason::BreakCondition: return StopKind::BreakCondition;
    case StopReason::ProgramEnd: return StopKind::ProgramEnd;
    case StopReason::SelfLoop: return StopKind::SelfLoop;
    case StopReason::Halted: return StopKind::Halted;
    case StopReason::Waiting: return StopKind::Waiting;
    case StopReason::TargetReached: return StopKind::TargetReached;
    case StopReason::Watchpoint: return StopKind::Watchpoint;
    case StopReason::MonitorReturn: return StopKind::ReturnedToMonitor;
    case StopReason::SerialStarved: return StopKind::SerialStarved;
    case StopReason::CycleLimit: return StopKind::StepLimit;
    case StopReason::Budget:
    case StopReason::Stopped: break;
  }
  return StopKind::Paused;
}

}  // namespace

WorkbenchClock steadyClock() {
  return [] {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  };
}

// HCF, or on the MC6800 the stop before an undefined code, PC on it.
StopKind haltKind(const MachineState& s) { return s.stopped ? StopKind::UndefinedOpcode : StopKind::Halted; }
std::uint16_t haltAddress(const MachineState& s) {
  return s.stopped ? s.PC : static_cast<std::uint16_t>(s.PC - 2);
}

std::string watchText(const Debugger& debugger, const WatchHit& hit) {
  const MachineState& s = debugger.state();
  std::string who;
  if (hit.entry) {
    who = "an interrupt's entry before " + whereText(s, hit.instruction);
  } else {
    const Disassembly d = disassemble(s.memory, hit.instruction, s.cpuModel,
                                      [&](std::uint16_t a) { return debugger.labelAt(a); });
    who = d.text + " " + placeText(s, hit.instruction);
  }
  const std::string where = "$" + hex::text(hit.address, 4);
  if (!hit.write) return "Watchpoint: " + who + " read $" + hex::text(hit.value, 2) + " from " + where;
  return "Watchpoint: " + who + " wrote $" + hex::text(hit.value, 2) + " to " + where + " (was $" +
         hex::text(hit.before, 2) + ")";
}

std::string haltText(std::uint16_t address) {
  char text[40];
  std::snprintf(text, sizeof text, "Halt and Catch Fire at %04X", static_cast<unsigned>(address));
  return text;
}

Workbench::Workbench(CpuModel model, WorkbenchClock clock)
    : ownState_(std::make_unique<MachineState>()),
      ownDebugger_(std::make_unique<Debugger>(*ownState_)),
      debugger_(*ownDebugger_),
      clock_(std::move(clock)) {
  ownState_->cpuModel = model;
}

Workbench::Workbench(Debugger& debugger, WorkbenchClock clock) : debugger_(debugger), clock_(std::move(clock)) {}

// --- the source ----------------------------------------------------------------------------

void Workbench::setSource(std::string source, AssemblyOptions options) {
  source_ = std::move(source);
  options_ = options;
  sourceChanged_ = true;
  hasSource_ = true;
}

void Workbench::replaceSource(std::string source, AssemblyOptions options) {
  setSource(std::move(source), options);
  debugger_.clearHistory();
  ir_.reset();
}

void Workbench::adoptAssembly(std::string source, AssemblyResult result, AssemblyOptions options) {
  source_ = std::move(source);
  options_ = options;
  assembly_ = std::move(result);
  sourceChanged_ = !assembly_.success;
  hasSource_ = true;
  ir_.reset();
}

void Workbench::adoptLoadedMemory() {
  source_.clear();
  assembly_ = {};
  assembly_.success = true;
  sourceChanged_ = false;
  hasSource_ = false;
  debugger_.clearHistory();
  ir_.reset();
}

bool Workbench::assembleIfChanged() {
  if (!sourceChanged_) return true;
  assembly_ = debugger_.assemble(source_, options_);
  // A source that does not assemble stays changed: the next command tries again.
  sourceChanged_ = !assembly_.success;
  ir_.reset();
  return assembly_.success;
}

void Workbench::setPace(Pace pace) {
  const bool rebase = active_ && (pace.mode != pace_.mode || pace.clockHz != pace_.clockHz ||
                                  pace.instructionsPerSecond != pace_.instructionsPerSecond);
  pace_ = pace;
  if (rebase) restartPace();
}

void Workbench::restartPace() {
  startNs_ = clock_();
  paceCycles_ = state().cycles;
  paceExecuted_ = executed_;
}

void Workbench::setRequest(RunRequest request) {
  request_ = std::move(request);
  serialInPending_ = request_.serialIn.has_value();
  for (auto* list : {&request_.irqAt, &request_.nmiAt, &request_.irqAtCycle, &request_.nmiAtCycle}) {
    std::sort(list->begin(), list->end());
  }
  debugger_.setBreakSetting(request_.breakAt);
}

void Workbench::setBreakSetting(BreakSetting breakAt) {
  request_.breakAt = breakAt;
  debugger_.setBreakSetting(breakAt);
}

// --- commands ------------------------------------------------------------------------------

bool Workbench::refuseIfNeeded() {
  if (!assembleIfChanged()) {
    report_ = makeReport(StopKind::AssemblyFailed, state().PC);
    report_.refused = true;
    return true;
  }
  // After HCF nothing executes until Stop or the next assembly resets the machine.
  if (state().halted) {
    report_ = makeReport(haltKind(state()), haltAddress(state()));
    report_.refused = true;
    if (sentences_) report_.sentence += "; Stop resets the machine";
    return true;
  }
  // A source of no instruction (empty, comments, data alone) would run whatever byte
  // the reset vector points at.
  if (hasSource_ && !hasInstruction()) {
    report_ = makeReport(StopKind::NothingToRun, state().PC);
    report_.refused = true;
    return true;
  }
  return false;
}

StopReport Workbench::step() {
  const bool ending = active_;  // the command that runs ends with this Step
  if (active_) {
    debugger_.stop();
    active_ = false;
  }
  if (refuseIfNeeded()) return report_;
  const std::uint16_t ir = debugger_.step();
  ir_ = ir;
  const bool halted = state().halted;
  // A Step of WAI leaves the machine waiting for a key, and says so. (A Step while it
  // waits executes the next instruction, and the machine goes on waiting: that Step
  // reached its place as any other.) On the exact models a STOP that stops the machine
  // says so too.
  constexpr std::uint16_t kWai = 0x3E;  // on every model
  const bool waits = (state().waitingForInput && ir == kWai) || (state().stopped && !halted && ir != 0);
  const StopKind kind = halted ? haltKind(state()) : waits ? StopKind::Waiting : StopKind::TargetReached;
  report_ = makeReport(kind, halted ? haltAddress(state()) : state().PC);
  report_.executed = 1;
  report_.ir = ir;
  report_.cycles = state().cycles;
  // As pause() ends it, after the Step's instruction: a Run that tested no Break At
  // condition ends in Stop's reset under that policy.
  if (ending && debugger_.runEndsInReset()) {
    debugger_.reset();
    afterReset();
    report_.reset = true;
    if (sentences_) report_.sentence = resetSentence();
  }
  return report_;
}

bool Workbench::begin(Command command, std::uint16_t address) {
  if (active_) {
    debugger_.stop();
    active_ = false;
  }
  if (refuseIfNeeded()) return false;
  if (serialInPending_) {
    // The run's whole serial input: each byte there when the program reads it, then no more.
    serialInPending_ = false;
    if (SerialLine* line = debugger_.devices().console()) {
      line->setImmediate(true);
      line->endInput();
      debugger_.typeSerial(*request_.serialIn);
    }
  }
  debugger_.setCycleLimit(request_.maxCycles != 0 ? state().cycles + request_.maxCycles : 0);
  const RunPolicy policy{.resetAfterUnconditionedRun = resetAfterUnconditionedRun_,
                         .stopOnSelfLoop = request_.stopOnSelfLoop};
  switch (command) {
    case Command::Run: debugger_.beginRun(request_.breakAt, policy); break;
    case Command::Over: debugger_.beginStepOver(request_.breakAt, policy); break;
    case Command::Out: debugger_.beginStepOut(request_.breakAt, policy); break;
    case Command::To: debugger_.beginRunTo(address, request_.breakAt, policy); break;
  }
  active_ = true;
  startNs_ = clock_();
  startCycles_ = state().cycles;
  paceCycles_ = startCycles_;
  paceExecuted_ = 0;
  executed_ = 0;
  commandIr_ = 0;
  nextKey_ = 0;
  waitSkipped_ = 0;
  displayWritten_ = false;
  // Requests at cycle counts the machine has passed already are not made again.
  nextIrqCycle_ = static_cast<std::size_t>(
      std::lower_bound(request_.irqAtCycle.begin(), request_.irqAtCycle.end(), startCycles_) -
      request_.irqAtCycle.begin());
  nextNmiCycle_ = static_cast<std::size_t>(
      std::lower_bound(request_.nmiAtCycle.begin(), request_.nmiAtCycle.end(), startCycles_) -
      request_.nmiAtCycle.begin());
  return true;
}

bool Workbench::run() { return begin(Command::Run, 0); }
bool Workbench::stepOver() { return begin(Command::Over, 0); }
bool Workbench::stepOut() { return begin(Command::Out, 0); }
bool Workbench::runTo(std::uint16_t address) { return begin(Command::To, address); }

bool Workbench::cancelled() const {
  return request_.cancel != nullptr && request_.cancel->load(std::memory_order_relaxed);
}

std::optional<StopReport> Workbench::tick(std::uint64_t budget) {
  tickWroteDisplay_ = false;
  if (!active_) return std::nullopt;
  MachineState& s = state();
  const std::uint64_t now = clock_();
  const std::uint64_t elapsed = now > startNs_ ? now - startNs_ : 0;
  std::uint64_t allowed = budget;         // instructions this tick may still execute
  std::optional<std::uint64_t> cycleDue;  // Real time: the machine's cycles the clock has reached
  std::optional<std::uint64_t> deadline;  // Fast: the end of this tick's stretch of time
  switch (pace_.mode) {
    case RunMode::Watch: allowed = std::min<std::uint64_t>(allowed, 1); break;
    case RunMode::Rate: {
      const std::uint64_t due = dueAfter(pace_.instructionsPerSecond, elapsed);
      const std::uint64_t done = executed_ - paceExecuted_;
      allowed = std::min(allowed, due > done ? due - done : 0);
      break;
    }
    case RunMode::RealTime: cycleDue = paceCycles_ + dueAfter(pace_.clockHz, elapsed); break;
    case RunMode::Fast: deadline = now + pace_.sliceNanoseconds; break;
    case RunMode::Headless: break;
  }
  // Watch passes while the program waits execute nothing but are passes all the same.
  bool passed = false;
  // Where a scheduled request last came to an exact model's wait: once there, it ends
  // the wait or nothing does.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> wakeTried;  // number, cycles

  for (;;) {
    const std::uint64_t number = executed_ + waitSkipped_ + 1;  // of the next instruction
    if (!s.waitingForInput && executed_ >= request_.maxSteps) return end(StopKind::StepLimit);
    if (cancelled()) return end(StopKind::Paused);
    // An exact model waits for the interrupts themselves.
    if (!s.waitingForInput || isExact(s.cpuModel)) {
      if (std::binary_search(request_.irqAt.begin(), request_.irqAt.end(), number)) {
        debugger_.requestInterrupt(Interrupt::Irq);
      }
      if (std::binary_search(request_.nmiAt.begin(), request_.nmiAt.end(), number)) {
        debugger_.requestInterrupt(Interrupt::Nmi);
      }
      for (; nextIrqCycle_ < request_.irqAtCycle.size() && request_.irqAtCycle[nextIrqCycle_] <= s.cycles;
           ++nextIrqCycle_) {
        debugger_.requestInterrupt(Interrupt::Irq);
      }
      for (; nextNmiCycle_ < request_.nmiAtCycle.size() && request_.nmiAtCycle[nextNmiCycle_] <= s.cycles;
           ++nextNmiCycle_) {
        debugger_.requestInterrupt(Interrupt::Nmi);
      }
    }
    if (allowed == 0 || (pace_.mode == RunMode::Watch && passed)) return std::nullopt;
    if (cycleDue && s.cycles >= *cycleDue) return std::nullopt;
    if (deadline && passed && clock_() >= *deadline) return std::nullopt;

    // Up to the next instruction that needs a request, the limit, or what the pace allows.
    std::uint64_t slice = std::min(allowed, request_.maxSteps - std::min(executed_, request_.maxSteps));
    for (const auto* list : {&request_.irqAt, &request_.nmiAt}) {
      if (const auto at = nextAtOrAfter(*list, number + 1)) slice = std::min(slice, *at - number);
    }
    std::optional<std::uint64_t> cycleHorizon = cycleDue;
    if (nextIrqCycle_ < request_.irqAtCycle.size()) {
      cycleHorizon = std::min(cycleHorizon.value_or(~std::uint64_t{0}), request_.irqAtCycle[nextIrqCycle_]);
    }
    if (nextNmiCycle_ < request_.nmiAtCycle.size()) {
      cycleHorizon = std::min(cycleHorizon.value_or(~std::uint64_t{0}), request_.nmiAtCycle[nextNmiCycle_]);
    }
    if (cycleHorizon && *cycleHorizon > s.cycles) {
      slice = std::min(slice, (*cycleHorizon - s.cycles) / kLongestInstructionCycles);
    }
    if (pace_.mode == RunMode::Fast) slice = std::min(slice, std::max<std::uint64_t>(pace_.fastChunk, 1));
    if (request_.cancel != nullptr) slice = std::min(slice, kCancellableSlice);
    if (request_.afterInstruction) slice = 1;

    const SliceResult r = debugger_.runSlice(std::max<std::uint64_t>(slice, 1));
    passed = true;
    reportSerial();
    executed_ += r.executed;
    allowed -= std::min(allowed, r.executed);
    displayWritten_ = displayWritten_ || r.displayWritten;
    tickWroteDisplay_ = tickWroteDisplay_ || r.displayWritten;
    if (r.executed > 0) {
      ir_ = r.ir;
      commandIr_ = r.ir;
      if (request_.afterInstruction) request_.afterInstruction(r.ir);
    }
    switch (r.reason) {
      case StopReason::Budget: continue;
      case StopReason::Waiting:
        // An exact model waits for an interrupt: one requested before the next instruction
        // comes first.
        if (isExact(s.cpuModel) && wakeOnSchedule(wakeTried)) continue;
        // A device's event can end it: the machine's clock runs on to it.
        if (const std::uint64_t event = debugger_.devices().nextEvent(s.cycles); event != kNever && event > s.cycles) {
          debugger_.passTimeTo(event);
          continue;
        }
        if (nextKey_ < request_.keys.size() && !isExact(s.cpuModel)) {
          debugger_.storeKey(request_.keys[nextKey_++]);
          continue;
        }
        // Headless, nobody can type; a front end's user may, and the Run goes on.
        if (pace_.mode == RunMode::Headless) return end(StopKind::Waiting);
        // A paced Run counts its time from the end of the wait: the machine's clock
        // stood still meanwhile, and what it would have run is not due.
        restartPace();
        return std::nullopt;
      default: return end(kindOf(r.reason));
    }
  }
}

bool Workbench::wakeOnSchedule(std::optional<std::pair<std::uint64_t, std::uint64_t>>& tried) {
  const std::uint64_t next = executed_ + waitSkipped_ + 1;
  const std::pair<std::uint64_t, std::uint64_t> here{next, state().cycles};
  if (tried == here) return false;
  const ScheduledWake wake = scheduledWake(state(), {request_.irqAt, request_.nmiAt, request_.irqAtCycle,
                                                     request_.nmiAtCycle, next, nextIrqCycle_, nextNmiCycle_});
  switch (wake.kind) {
    case ScheduledWake::Kind::None: return false;
    case ScheduledWake::Kind::Instruction:
      // The requests the wait passes over are made on the way; the loop makes the one
      // that ends it, before the instruction that now has its number.
      for (std::uint64_t at = next; at < wake.at; ++at) {
        if (std::binary_search(request_.irqAt.begin(), request_.irqAt.end(), at)) {
          debugger_.requestInterrupt(Interrupt::Irq);
        }
        if (std::binary_search(request_.nmiAt.begin(), request_.nmiAt.end(), at)) {
          debugger_.requestInterrupt(Interrupt::Nmi);
        }
      }
      waitSkipped_ += wake.at - next;
      break;
    case ScheduledWake::Kind::Cycle: debugger_.passTimeTo(wake.at); break;
  }
  tried = std::pair{executed_ + waitSkipped_ + 1, state().cycles};
  return true;
}

void Workbench::reportSerial() {
  if (!request_.serialOut) return;
  const std::string_view sent = serialSent();
  if (sent.size() < serialReported_) serialReported_ = sent.size();  // stepped back
  if (sent.size() > serialReported_) {
    request_.serialOut(sent.substr(serialReported_));
    serialReported_ = sent.size();
  }
}

std::string_view Workbench::serialSent() const {
  const SerialLine* line = debugger_.devices().console();
  return line != nullptr ? std::string_view(line->sent()) : std::string_view();
}

std::vector<PortView> Workbench::ports() const {
  std::vector<PortView> out;
  const DeviceBus& bus = debugger_.devices();
  for (const DeviceBus::PortRef& ref : bus.ports()) {
    PortView view = bus.device(ref.device).port(ref.index, state().cycles);
    view.name = bus.boardDevice(ref.device).name + " " + view.name;
    out.push_back(std::move(view));
  }
  return out;
}

bool Workbench::setBoard(const Board& board, std::string& error) {
  if (active_) pause();
  if (!debugger_.setBoard(board, error)) return false;
  // The program is laid out on the new map by its next assembly.
  if (hasSource_) sourceChanged_ = true;
  serialReported_ = 0;
  return true;
}

std::optional<StopReport> Workbench::end(StopKind kind, bool mayReset) {
  active_ = false;
  reportSerial();
  debugger_.setCycleLimit(0);
  if (debugger_.running()) debugger_.stop();
  const MachineState& s = state();
  if (kind == StopKind::Halted) kind = haltKind(s);
  report_ = makeReport(kind, kind == StopKind::Halted ? haltAddress(s) : s.PC);
  report_.executed = executed_;
  report_.ir = commandIr_;
  report_.displayWritten = displayWritten_;
  report_.cycles = s.cycles;
  if (mayReset && debugger_.runEndsInReset()) {
    debugger_.reset();
    afterReset();
    report_.reset = true;
    if (sentences_) report_.sentence = resetSentence();
  }
  return report_;
}

StopReport Workbench::finish() {
  for (;;) {
    if (!active_) return report_;
    if (auto r = tick()) return *r;
  }
}

StopReport Workbench::pause() {
  if (!active_) return report_;
  debugger_.stop();
  return *end(StopKind::Paused);
}

StopReport Workbench::pauseHere() {
  if (!active_) return report_;
  debugger_.stop();
  return *end(StopKind::Paused, false);
}

StopReport Workbench::stopAndReset() {
  active_ = false;
  debugger_.stop();
  debugger_.reset();  // the wait in WAI ends too
  afterReset();
  report_ = makeReport(StopKind::StoppedAndReset, state().PC);
  return report_;
}

void Workbench::afterReset() {
  ir_.reset();
  // The next Step or Run assembles again, which restores what the program overwrote.
  if (!source_.empty()) sourceChanged_ = true;
}

bool Workbench::stepBack(bool overPortStores) {
  if (active_) return false;
  if (!(overPortStores ? stepBackOnce(debugger_) : debugger_.stepBack())) return false;
  ir_.reset();
  report_ = makeReport(StopKind::TargetReached, state().PC);
  if (sentences_) report_.sentence = "Stepped back to " + whereText(state(), state().PC);
  return true;
}

RunOutcome Workbench::runHeadless(const RunRequest& request) {
  setPace({.mode = RunMode::Headless});
  setRequest(request);
  RunOutcome outcome;
  sentences_ = false;
  StopReport r = report_;
  if (run()) r = finish();
  sentences_ = true;
  outcome.executed = r.executed;
  outcome.ir = r.ir;
  switch (r.kind) {
    case StopKind::ProgramEnd: outcome.end = RunEnd::ProgramEnd; break;
    case StopKind::BreakCondition: outcome.end = RunEnd::BreakCondition; break;
    case StopKind::Breakpoint: outcome.end = RunEnd::Breakpoint; break;
    case StopKind::SelfLoop: outcome.end = RunEnd::SelfLoop; break;
    case StopKind::Halted: outcome.end = RunEnd::Halted; break;
    case StopKind::Waiting: outcome.end = RunEnd::NoKeys; break;
    case StopKind::UndefinedOpcode: outcome.end = RunEnd::Undefined; break;
    case StopKind::ReturnedToMonitor: outcome.end = RunEnd::MonitorReturn; break;
    case StopKind::SerialStarved: outcome.end = RunEnd::SerialStarved; break;
    // A cancelled run ends as the step limit ends it, short of the limit.
    case StopKind::StepLimit:
    case StopKind::Paused: outcome.end = RunEnd::StepLimit; break;
    case StopKind::TargetReached:
    case StopKind::StoppedAndReset:
    case StopKind::AssemblyFailed:
    case StopKind::NothingToRun: outcome.end = RunEnd::ProgramEnd; break;
    case StopKind::Watchpoint:
      outcome.end = RunEnd::Watchpoint;
      outcome.watch = r.watch;
      break;
  }
  return outcome;
}

// --- what front ends show ------------------------------------------------------------------

StopReport Workbench::makeReport(StopKind kind, std::uint16_t address) const {
  const MachineState& s = state();
  StopReport r;
  r.kind = kind;
  r.address = address;
  r.line = lineOf(s, address);
  if (kind == StopKind::Watchpoint) r.watch = debugger_.lastWatchHit();
  if (!sentences_) return r;
  const std::string place = placeText(s, address);
  switch (kind) {
    case StopKind::Breakpoint: r.sentence = "Stopped at the breakpoint " + place; break;
    case StopKind::BreakCondition: {
      const auto line = lineOf(s, address);
      r.sentence = "Break At: " + conditionText(request_.breakAt) +
                   (line ? " on line " + std::to_string(*line) : " at $" + hex::text(address, 4));
      break;
    }
    case StopKind::ProgramEnd: r.sentence = "Program end reached at $" + hex::text(address, 4); break;
    case StopKind::SelfLoop: r.sentence = "Stopped at a jump to itself " + place; break;
    case StopKind::Halted: r.sentence = "HCF at $" + hex::text(address, 4); break;
    // WAI and STOP are one byte: PC is past them. The exact models wait for an interrupt.
    case StopKind::Waiting: {
      const std::string at = hex::text(static_cast<std::uint16_t>(address - 1), 4);
      if (!isExact(s.cpuModel)) {
        r.sentence = "Waiting for a key (WAI at $" + at + ")";
      } else {
        r.sentence = s.stopped ? "Stopped until an interrupt (STOP at $" + at + ")"
                               : "Waiting for an interrupt (WAI at $" + at + ")";
      }
      break;
    }
    case StopKind::UndefinedOpcode: {
      char text[64];
      std::snprintf(text, sizeof text, "Undefined opcode $%02X at $%04X on the %s", s.memory[address],
                    static_cast<unsigned>(address), std::string(cpuModelName(s.cpuModel)).c_str());
      r.sentence = text;
      break;
    }
    case StopKind::StepLimit:
      r.sentence = "Stopped after " + std::to_string(executed_) + " instructions (the step limit) " + place;
      break;
    case StopKind::TargetReached: r.sentence = "Reached " + whereText(s, address); break;
    case StopKind::Paused: r.sentence = "Paused " + place; break;
    case StopKind::StoppedAndReset: r.sentence = "Stopped and reset; the program starts " + place; break;
    case StopKind::AssemblyFailed: r.sentence = "The program does not assemble; nothing ran"; break;
    case StopKind::Watchpoint: r.sentence = watchText(debugger_, r.watch); break;
    case StopKind::NothingToRun: r.sentence = "Nothing to run: the program has no instructions"; break;
    case StopKind::ReturnedToMonitor: r.sentence = "Returned to the monitor"; break;
    case StopKind::SerialStarved: r.sentence = "Waiting for serial input " + place; break;
  }
  return r;
}

std::string Workbench::resetSentence() const {
  return "Run ended: the machine was reset (" + std::string(kBreakConditionNames[0]) + ")";
}

bool Workbench::hasInstruction() const {
  const MachineState& s = state();
  for (const ListingLine& listed : assembly_.listing) {
    if (s.lineMap[listed.address] == static_cast<std::uint32_t>(listed.line)) return true;
  }
  return false;
}

std::optional<std::uint16_t> Workbench::currentIr() const {
  if (debugger_.recording()) return debugger_.currentIr();
  return ir_;
}

std::optional<History::FetchedInstruction> Workbench::currentInstruction() const {
  if (debugger_.recording()) return debugger_.currentInstruction();
  return std::nullopt;
}

Snapshot Workbench::snapshot() const {
  const MachineState& s = state();
  Snapshot snap;
  snap.model = s.cpuModel;
  snap.A = static_cast<std::uint8_t>(s.A);
  snap.B = static_cast<std::uint8_t>(s.B);
  snap.CCR = static_cast<std::uint8_t>(s.CCR);
  snap.X = s.X;
  snap.Y = s.Y;
  snap.SP = s.SP;
  snap.PC = s.PC;
  snap.cycles = s.cycles;
  const unsigned ccr = s.CCR;
  snap.flags = {.h = (ccr >> 5 & 1) != 0, .i = (ccr >> 4 & 1) != 0, .n = (ccr >> 3 & 1) != 0,
                .z = (ccr >> 2 & 1) != 0, .v = (ccr >> 1 & 1) != 0, .c = (ccr & 1) != 0};
  snap.changed = debugger_.lastChange();
  snap.ir = currentIr();
  if (const auto fetched = currentInstruction()) snap.irAddress = fetched->address;
  snap.line = lineOf(s, s.PC);
  snap.running = active_;
  snap.waiting = s.waitingForInput;
  snap.halted = s.halted;
  snap.executed = debugger_.executed();
  return snap;
}

}  // namespace tavrin
