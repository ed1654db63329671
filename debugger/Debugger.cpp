#include "debugger/Debugger.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cpu/InstructionTable.h"
#include "cpu/OpcodeGrid.h"
#include "machine/AsciiText.h"
#include "machine/SerialLine.h"

namespace tavrin {

Debugger::Debugger(MachineState& state)
    : state_(state), bus_(std::make_unique<DeviceBus>(teachingBoard())), cpu_(state), run_(state),
      breakpointBits_(0x10000 / 64, 0) {
  state_.devices = bus_.get();
}

Debugger::~Debugger() {
  if (state_.devices == bus_.get()) state_.devices = nullptr;
}

// --- board ---------------------------------------------------------------------------------

bool Debugger::setBoard(const Board& board, std::string& error) {
  auto bus = std::make_unique<DeviceBus>(board);
  if (bus->error().empty() && !bus->plain() && (board.anyCpu || !isExact(board.cpu))) {
    error = "the board " + board.name + " has devices, ROM or empty space: it names an exact CPU (mc6800 or mc68hc11)";
    return false;
  }
  if (!bus->error().empty()) {
    error = bus->error();
    return false;
  }
  bus_ = std::move(bus);
  state_.devices = bus_.get();
  if (!board.anyCpu) state_.cpuModel = board.cpu;
  entry_.reset();
  clearProgram();
  return true;
}

namespace {

// What an address that is not RAM holds: "$E000 is ROM on the board 6800-kit".
std::string notRamText(const DeviceBus& bus, std::uint16_t address) {
  const Region region = bus.region(address);
  const char* what = region == Region::Rom      ? " is ROM"
                     : region == Region::Device ? " is a device register"
                                                : " holds no memory";
  char hex[8];
  std::snprintf(hex, sizeof hex, "$%04X", address);
  return std::string(hex) + what + " on the board " + bus.board().name;
}

}  // namespace

std::optional<std::string> Debugger::refusal(std::uint16_t address, std::size_t count) const {
  for (std::size_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::uint16_t>(address + i);
    const Region region = bus_->region(at);
    if (region == Region::Rom || region == Region::Unmapped) return notRamText(*bus_, at);
  }
  return std::nullopt;
}

// --- program -------------------------------------------------------------------------------

AssemblyResult Debugger::assemble(std::string_view source, AssemblyOptions options) {
  if (bus_->region(kResetVector) != Region::Ram || bus_->board().monitor) options.presetResetVector = false;
  // Programs for a board other than the teaching machine are written in Motorola syntax.
  if (!bus_->board().teachingScreen) options.autoMotorolaReason = "board " + bus_->board().name;
  AssemblyResult result = tavrin::assemble(source, state_, options);
  if (result.success && !bus_->plain()) refuseOffTheMap(result);
  symbols_.clear();
  listing_.clear();
  programStart_.reset();
  if (!result.success) {
    // Nothing of a faulty program stays in memory.
    state_.clearMemory();
    state_.clearLineMap();
  }
  bus_->layOut(state_);
  if (result.success) {
    programStart_ = result.startAddress;
    for (const AssemblySymbol& s : result.symbols) {
      symbols_.push_back({s.name, static_cast<std::uint16_t>(s.value)});
    }
    listing_ = result.listing;
    resetMachine();
  }
  afterProgramChange();
  return result;
}

void Debugger::loadImage(std::span<const std::uint8_t, 0x10000> image) {
  std::copy(image.begin(), image.end(), state_.memory.begin());
  state_.clearLineMap();
  state_.programEnd = kDefaultProgramEnd;
  symbols_.clear();
  listing_.clear();
  programStart_.reset();
  bus_->layOut(state_);
  afterProgramChange();
  resetMachine();
}

std::optional<std::string> Debugger::imageRefusal(std::span<const std::uint8_t, 0x10000> image) const {
  const auto board = std::make_unique<MachineState>();
  board->devices = bus_.get();
  bus_->layOut(*board);
  for (unsigned a = 0; a < 0x10000; ++a) {
    const Region region = bus_->region(static_cast<std::uint16_t>(a));
    if ((region == Region::Rom || region == Region::Unmapped) && image[a] != 0 && image[a] != board->memory[a]) {
      return refusal(static_cast<std::uint16_t>(a));
    }
  }
  return std::nullopt;
}

void Debugger::resetMachine() {
  bus_->reset();
  state_.reset();
  startUnderMonitor();
  if (!bus_->plain()) bus_->mirror(state_, state_.cycles);
}

void Debugger::reset() {
  state_.waitingForInput = false;
  resetMachine();
  history_.clear();
  cpu_.callStack().clear();
  bus_->forgetNotes();
  executed_ = 0;
}

void Debugger::startUnderMonitor() {
  const std::optional<BoardMonitor>& monitor = bus_->board().monitor;
  if (!monitor) return;
  // The monitor's own reset code sets its devices and variables up, unrecorded, until it
  // reaches its command loop; from there the program starts as the monitor's G would.
  BatchStops stops;
  std::uint64_t ran = 0;
  while (state_.PC != monitor->readyAt && !state_.halted && ran < kMonitorStartLimit) {
    const BatchResult r = cpu_.run(1, stops);
    if (r.executed == 0) break;
    ran += r.executed;
  }
  cpu_.callStack().clear();
  state_.SP = monitor->stack;
  state_.CCR = monitor->ccr;
  state_.pendingInterrupts = 0;
  state_.waitingForInput = false;
  state_.stopped = false;
  const std::optional<std::uint16_t> start = entry_ ? entry_ : programStart_;
  if (start) state_.PC = *start;
  state_.cycles = 0;
}

void Debugger::refuseOffTheMap(AssemblyResult& result) const {
  for (const ListingLine& line : result.listing) {
    for (std::size_t i = 0; i < line.bytes.size(); ++i) {
      const auto at = static_cast<std::uint16_t>(line.address + i);
      if (bus_->region(at) == Region::Ram) continue;
      result.output += "\r\nError at line " + std::to_string(line.line + 1) + ": " + notRamText(*bus_, at) + "\r\n";
      result.selectLine = line.line;
      result.success = false;
      return;
    }
  }
}

void Debugger::clearProgram() {
  state_.clearMemory();
  state_.clearLineMap();
  bus_->layOut(state_);
  symbols_.clear();
  listing_.clear();
  afterProgramChange();
}

void Debugger::afterProgramChange() {
  symbolsByValue_ = symbols_;
  std::stable_sort(symbolsByValue_.begin(), symbolsByValue_.end(),
                   [](const Symbol& a, const Symbol& b) { return a.value < b.value; });
  history_.clear();
  cpu_.callStack().clear();
  bus_->forgetNotes();
  executed_ = 0;
}

std::optional<std::uint16_t> Debugger::symbolValue(std::string_view name) const {
  for (const Symbol& s : symbols_) {
    if (equalsIgnoringCase(s.name, name)) return s.value;
  }
  return std::nullopt;
}

std::optional<std::string_view> Debugger::labelAt(std::uint16_t address) const {
  // The first label defined with that value (labels of equal value keep their order).
  const auto it = std::lower_bound(symbolsByValue_.begin(), symbolsByValue_.end(), address,
                                   [](const Symbol& s, std::uint16_t v) { return s.value < v; });
  if (it == symbolsByValue_.end() || it->value != address) return std::nullopt;
  return std::string_view(it->name);
}

std::optional<std::uint16_t> Debugger::addressOfLine(int line) const {
  const auto it = std::lower_bound(listing_.begin(), listing_.end(), line,
                                   [](const ListingLine& l, int v) { return l.line < v; });
  if (it == listing_.end() || it->line != line) return std::nullopt;
  return it->address;
}

// --- breakpoints ---------------------------------------------------------------------------

void Debugger::setBreakpoint(std::uint16_t address) {
  breakpointBits_[address >> 6] |= std::uint64_t{1} << (address & 63);
  ++breakpointsVersion_;
}

bool Debugger::clearBreakpoint(std::uint16_t address) {
  const bool was = hasBreakpoint(address);
  breakpointBits_[address >> 6] &= ~(std::uint64_t{1} << (address & 63));
  ++breakpointsVersion_;
  return was;
}

void Debugger::clearBreakpoints() {
  std::fill(breakpointBits_.begin(), breakpointBits_.end(), 0);
  ++breakpointsVersion_;
}

bool Debugger::hasBreakpoint(std::uint16_t address) const {
  return (breakpointBits_[address >> 6] >> (address & 63) & 1) != 0;
}

std::vector<std::uint16_t> Debugger::breakpoints() const {
  std::vector<std::uint16_t> out;
  for (unsigned a = 0; a < 0x10000; ++a) {
    if (hasBreakpoint(static_cast<std::uint16_t>(a))) out.push_back(static_cast<std::uint16_t>(a));
  }
  return out;
}

// --- watchpoints ---------------------------------------------------------------------------

bool Debugger::setWatchpoint(Watchpoint watchpoint) {
  if (watchpoint.length == 0 || std::uint32_t{watchpoint.first} + watchpoint.length > 0x10000) return false;
  for (Watchpoint& w : watchpoints_) {
    if (w.first == watchpoint.first && w.length == watchpoint.length) {
      w.access = watchpoint.access;
      return true;
    }
  }
  watchpoints_.push_back(watchpoint);
  return true;
}

bool Debugger::clearWatchpoint(std::uint16_t address) {
  return std::erase_if(watchpoints_, [address](const Watchpoint& w) {
           return address >= w.first && static_cast<std::uint32_t>(address - w.first) < w.length;
         }) > 0;
}

// --- execution -----------------------------------------------------------------------------

BatchResult Debugger::execute(std::uint64_t limit, const BatchStops& stops) {
  const BatchResult batch = recording_ ? cpu_.run(limit, stops, history_) : cpu_.run(limit, stops);
  executed_ += batch.executed;
  // Memory shows the device registers as they are now (a byte may have arrived).
  if (!bus_->plain()) bus_->mirror(state_, state_.cycles);
  // The call stack's notes reach no further back than the history.
  if (recording_) {
    cpu_.callStack().keepLast(history_.steps());
    bus_->forgetBefore(cpu_.callStack().step() - history_.steps() + 1);
  }
  return batch;
}

std::uint16_t Debugger::step() {
  // After HCF nothing executes until the next reset.
  if (state_.halted) return 0;
  return execute(1, {}).ir;
}

void Debugger::begin(Target target, std::uint16_t address, BreakSetting breakAt, RunPolicy policy) {
  target_ = target;
  targetAddress_ = address;
  targetSp_ = state_.SP;
  breakAt_ = breakAt;
  policy_ = policy;
  stopped_ = false;
  lastReason_ = StopReason::Budget;
  run_.begin(breakAt);
}

void Debugger::beginRun(BreakSetting breakAt, RunPolicy policy) {
  begin(Target::None, 0, breakAt, policy);
}

void Debugger::beginStepOver(BreakSetting breakAt, RunPolicy policy) {
  const std::uint16_t opcode = opcodeAt(state_, state_.PC);
  const OpcodeInfo& info = opcodeInfo(state_.cpuModel, opcode);
  if (info.flow == Flow::Call && !state_.waitingForInput) {
    begin(Target::Over, static_cast<std::uint16_t>(state_.PC + info.length), breakAt, policy);
  } else {
    begin(Target::Step, 0, breakAt, policy);
  }
}

void Debugger::beginStepOut(BreakSetting breakAt, RunPolicy policy) {
  begin(Target::Out, 0, breakAt, policy);
}

void Debugger::beginRunTo(std::uint16_t address, BreakSetting breakAt, RunPolicy policy) {
  begin(Target::To, address, breakAt, policy);
}

SliceResult Debugger::runSlice(std::uint64_t budget) {
  SliceResult result;
  auto finish = [&](StopReason reason) {
    result.reason = reason;
    lastReason_ = reason;
    if (reason != StopReason::Budget && reason != StopReason::Waiting) run_.stop();
    return result;
  };
  if (stopped_ || !run_.running()) return finish(StopReason::Stopped);
  if (budget == 0) return finish(StopReason::Budget);

  // While the program waits in WAI a pass executes nothing: it tests the Break At
  // condition and the end address, and the slice ends waiting.
  // The exact models wait for an interrupt instead: the batch executes nothing until one
  // that may end the wait is pending.
  if (state_.waitingForInput && !isExact(state_.cpuModel)) {
    run_.endPass(breakAt_);
    if (run_.breakHit()) return finish(StopReason::BreakCondition);
    if (!run_.running()) return finish(StopReason::ProgramEnd);
    return finish(StopReason::Waiting);
  }
  if (state_.halted) return finish(StopReason::Halted);

  // One batch of the CPU core: every pass executes an instruction and tests, in this
  // order, HCF, the condition, the end address, the command's target, a self-loop, the
  // breakpoints and WAI. A Step is one pass that only the first three can end otherwise.
  BatchStops stops;
  stops.breakAt = breakAt_;
  stops.remembered = run_.remembered();
  stops.programEnd = true;
  stops.cycleLimit = cycleLimit_;
  if (const std::optional<BoardMonitor>& monitor = bus_->board().monitor) stops.returns = monitor->returns;
  if (target_ != Target::Step) {
    stops.breakpoints = breakpointBits_.data();
    stops.breakpointsVersion = breakpointsVersion_;
    stops.selfLoop = policy_.stopOnSelfLoop;
    if (!watchpoints_.empty()) stops.watchpoints = &watchpoints_;
  }
  switch (target_) {
    case Target::None:
    case Target::Step: break;
    case Target::Over: stops.target = {BatchTarget::Kind::AddressAndStack, targetAddress_, targetSp_}; break;
    case Target::Out: stops.target = {BatchTarget::Kind::ReturnAbove, 0, targetSp_}; break;
    case Target::To: stops.target = {BatchTarget::Kind::Address, targetAddress_, 0}; break;
  }
  const BatchResult batch = execute(target_ == Target::Step ? 1 : budget, stops);
  result.executed = batch.executed;
  result.ir = batch.ir;
  result.displayWritten = batch.displayWritten;
  run_.endPasses(breakAt_, batch.executed, batch.end == BatchEnd::BreakCondition);

  switch (batch.end) {
    case BatchEnd::Halted: return finish(StopReason::Halted);
    case BatchEnd::BreakCondition: return finish(StopReason::BreakCondition);
    case BatchEnd::Watchpoint:
      watchHit_ = batch.watch;
      return finish(StopReason::Watchpoint);
    case BatchEnd::ProgramEnd: return finish(StopReason::ProgramEnd);
    case BatchEnd::Target: return finish(StopReason::TargetReached);
    case BatchEnd::SelfLoop: return finish(StopReason::SelfLoop);
    case BatchEnd::Breakpoint: return finish(StopReason::Breakpoint);
    case BatchEnd::Waiting: return finish(target_ == Target::Step ? StopReason::TargetReached : StopReason::Waiting);
    case BatchEnd::MonitorReturn: return finish(StopReason::MonitorReturn);
    case BatchEnd::Starved: return finish(StopReason::SerialStarved);
    case BatchEnd::CycleLimit: return finish(StopReason::CycleLimit);
    case BatchEnd::DisplayWritten:
    case BatchEnd::Limit: break;
  }
  return finish(target_ == Target::Step ? StopReason::TargetReached : StopReason::Budget);
}

bool Debugger::runEndsInReset() const {
  return policy_.resetAfterUnconditionedRun && target_ == Target::None && !run_.breakTested() &&
         !state_.halted && lastReason_ != StopReason::Breakpoint;
}

// --- changes from outside the CPU ----------------------------------------------------------

template <typename Change>
void Debugger::outside(Change&& change) {
  CallStack& calls = cpu_.callStack();
  typedChange_ = false;
  if (!recording_) {
    change([](std::uint16_t) {});
    calls.moved(state_.SP, 0, false);
    if (!bus_->plain()) bus_->mirror(state_, state_.cycles);
    return;
  }
  const std::uint64_t steps = history_.steps();
  history_.begin(state_);
  change([this](std::uint16_t address) { history_.noteWrite(address, state_.memory[address]); });
  if (!bus_->plain()) bus_->mirror(state_, state_.cycles);
  // A change a device took is a step even when no byte or register shows it.
  if (typedChange_) {
    history_.end(state_);
  } else {
    history_.endIfChanged(state_);
  }
  // A step of the history: an SP set by hand drops the frames it moved above.
  if (history_.steps() != steps) {
    calls.advance(1);
    calls.moved(state_.SP, calls.step(), true);
  }
}

KeyClass Debugger::storeKey(std::uint8_t virtualKey) {
  // The key and mouse ports are the teaching machine's; another board has none there.
  if (!bus_->board().teachingScreen) return classifyKey(virtualKey);
  KeyClass kind = KeyClass::Escape;
  outside([&](auto note) {
    note(kOtherKeyPort);
    note(kCharacterKeyPort);
    kind = tavrin::storeKey(state_, virtualKey);
  });
  return kind;
}

void Debugger::storeMouseButton(MouseButton button, bool down) {
  if (!bus_->board().teachingScreen) return;
  outside([&](auto note) {
    note(kMouseColumnPort);
    note(kMouseRowPort);
    tavrin::storeMouseButton(state_, button, down);
  });
}

void Debugger::storePointerPosition(int x, int y, CharacterCell cell) {
  if (!bus_->board().teachingScreen) return;
  outside([&](auto note) {
    note(kMouseColumnPort);
    note(kMouseRowPort);
    tavrin::storePointerPosition(state_, x, y, cell);
  });
}

bool Debugger::poke(std::uint16_t address, std::uint8_t value) {
  return pokeBytes(address, std::span<const std::uint8_t>(&value, 1));
}

bool Debugger::pokeBytes(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  if (refusal(address, bytes.size())) return false;
  // One step of the history for each block the journal takes at once.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t count = std::min(bytes.size() - done, History::kMaxWrites);
    outside([&](auto note) {
      for (std::size_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::uint16_t>(address + done + i);
        note(at);
        storeFromOutside(at, bytes[done + i]);
      }
    });
    done += count;
  }
  return true;
}

void Debugger::storeFromOutside(std::uint16_t address, std::uint8_t value) {
  if (bus_->region(address) != Region::Device) {
    state_.memory[address] = value;
    return;
  }
  bus_->write(state_, address, value, state_.cycles, recording_ ? cpu_.callStack().step() + 1 : 0);
  typedChange_ = true;
}

void Debugger::typeSerial(std::string_view bytes) {
  SerialLine* line = bus_->console();
  if (line == nullptr || bytes.empty()) return;
  // A step of its own, so that stepping back takes the bytes back.
  outside([&](auto) {
    for (int d = 0; d < bus_->deviceCount(); ++d) {
      if (bus_->device(d).serial() == line && recording_) bus_->note(d, cpu_.callStack().step() + 1);
    }
    line->type(bytes, state_.cycles);
    typedChange_ = true;
  });
}

void Debugger::setPortInputs(std::size_t port, std::uint8_t switches, std::uint8_t control) {
  if (port >= bus_->ports().size()) return;
  const DeviceBus::PortRef ref = bus_->ports()[port];
  outside([&](auto) {
    if (recording_) bus_->note(ref.device, cpu_.callStack().step() + 1);
    bus_->device(ref.device).setPortInputs(ref.index, switches, control, state_.cycles);
    typedChange_ = true;
  });
}

void Debugger::setRegister(Register reg, std::uint16_t value) {
  outside([&](auto) { setRegisterValue(state_, reg, value); });
}

void Debugger::requestInterrupt(Interrupt which) {
  outside([&](auto) { tavrin::requestInterrupt(state_, which); });
}

void Debugger::passTimeTo(std::uint64_t cycles) {
  outside([&](auto) { state_.cycles = std::max(state_.cycles, cycles); });
}

void Debugger::setModel(CpuModel model) {
  // A board that names its chip keeps it.
  if (!bus_->board().anyCpu) return;
  outside([&](auto) { state_.cpuModel = model; });
}

// --- history -------------------------------------------------------------------------------

bool Debugger::stepBack() {
  if (!history_.undo(state_)) return false;
  if (!bus_->plain()) {
    bus_->stepBack(cpu_.callStack().step());
    bus_->mirror(state_, state_.cycles);
  }
  cpu_.callStack().stepBack();
  return true;
}

std::uint64_t Debugger::stepBack(std::uint64_t count) {
  std::uint64_t undone = 0;
  while (undone < count && stepBack()) ++undone;
  return undone;
}

void Debugger::setRecording(bool on) {
  recording_ = on;
  if (!on) {
    history_.clear();
    cpu_.callStack().forgetNotes();
    bus_->forgetNotes();
  }
}

}  // namespace tavrin
