#pragma once

// The processor. run() executes a batch of instructions with the registers held in
// locals, testing after each instruction, in one test, whether anything happened that
// ends the batch; a single step is a batch of one. Each instruction lets a pending
// interrupt in first, fetches the opcode (with one page prefix on the M6811), fetches the
// operand, forms the effective address, executes the instruction, notes whether it stored
// into the display and adds the instruction's machine cycles (and an interrupt entry's) to
// MachineState::cycles. The core works on a MachineState it does not own; the machine is
// exact again whenever run() returns.

#include <cstdint>
#include <vector>

#include "cpu/BreakCondition.h"
#include "cpu/CallStack.h"
#include "machine/MachineState.h"

namespace tavrin {

class History;

enum class Interrupt { Nmi, Irq };

// Marks the interrupt as requested; the next instruction takes it when it may.
// Requesting it again before it is taken changes nothing.
inline void requestInterrupt(MachineState& state, Interrupt which) {
  state.pendingInterrupts |= which == Interrupt::Nmi ? kNmiPending : kIrqPending;
}

// Why a batch ended. After each instruction the reasons are tested in this order, and
// the first that holds (and was asked for) ends the batch.
enum class BatchEnd : std::uint8_t {
  Halted,          // HCF executed; or the machine was halted and nothing executed
  BreakCondition,  // the Break At condition holds (RunController's test and remembered byte)
  Watchpoint,      // the instruction read or wrote a byte a watchpoint covers
  MonitorReturn,   // PC is on an address of BatchStops::returns (the board's monitor)
  ProgramEnd,      // PC is at or above MachineState::programEnd, outside the board's ROM
  Target,          // BatchStops::target is reached
  SelfLoop,        // a JMP, branch, BRSET or BRCLR left PC where its pass began
  Breakpoint,      // PC is on an address of the breakpoint bitmap
  Waiting,         // WAI executed
  Starved,         // a device says the program waits for input that will not come
  DisplayWritten,  // the instruction stored into the display area
  CycleLimit,      // the machine's cycles reached BatchStops::cycleLimit
  Limit,           // `limit` instructions executed
};

// A place a debugger command runs to.
struct BatchTarget {
  enum class Kind : std::uint8_t {
    None,
    Address,          // PC == address
    AddressAndStack,  // PC == address and SP == stack (the instruction after a call)
    ReturnAbove,      // an RTS or RTI left SP above `stack` (out of the current subroutine)
  };
  Kind kind = Kind::None;
  std::uint16_t address = 0;
  std::uint16_t stack = 0;
};

// What a watchpoint watches: the bytes its instructions write, read, or both. A stack push
// is a write and a pull a read; an opcode's and its operand's own fetch and the fetch of a
// vector are not reads.
enum class WatchAccess : std::uint8_t { Write = 1, Read = 2, ReadWrite = 3 };

// `length` bytes from `first`, none past $FFFF.
struct Watchpoint {
  std::uint16_t first = 0;
  std::uint32_t length = 1;
  WatchAccess access = WatchAccess::Write;
  constexpr bool operator==(const Watchpoint&) const = default;
};

// The access that ended a batch on a watchpoint: the first of its instruction (a write
// before a read when a read-modify-write instruction makes both).
struct WatchHit {
  std::uint16_t address = 0;      // the byte
  std::uint16_t instruction = 0;  // the address of the instruction that made the access
  std::uint8_t before = 0;        // the byte before the access
  std::uint8_t value = 0;         // after it (what a read read)
  bool write = false;
  bool entry = false;             // made by an interrupt's entry before that instruction
};

// What ends a batch besides HCF, WAI and the limit.
struct BatchStops {
  // Tested after every instruction as RunController::endPass tests it. `remembered` is
  // the byte at v after the pass before the batch (for Memory Changed).
  BreakSetting breakAt{};
  std::uint8_t remembered = 0;
  // 1,024 words, a bit per address: bit (a & 63) of word (a >> 6). None when null.
  const std::uint64_t* breakpoints = nullptr;
  // When not 0: batches given the same bitmap with the same version are given the same
  // breakpoints (the core then need not compare them with the last batch's).
  std::uint64_t breakpointsVersion = 0;
  bool programEnd = false;    // stop at MachineState::programEnd
  bool selfLoop = false;      // stop on a self-loop
  bool displayWrite = false;  // stop after a store into the display area
  BatchTarget target{};
  // Stop after an instruction that accesses a byte these cover. None when null.
  const std::vector<Watchpoint>* watchpoints = nullptr;
  // Stop where PC reaches one of these (a return to the board's monitor).
  std::vector<std::uint16_t> returns = {};
  // Stop at the first instruction boundary at or after this machine cycle (0: never).
  std::uint64_t cycleLimit = 0;
};

struct BatchResult {
  BatchEnd end = BatchEnd::Limit;
  std::uint64_t executed = 0;   // instructions executed
  std::uint16_t ir = 0;         // the IR value of the last of them (0 when none)
  bool displayWritten = false;  // some instruction of the batch stored into the display
  WatchHit watch{};             // when it ended on a watchpoint
};

class CpuCore {
 public:
  explicit CpuCore(MachineState& state) : s_(state) {}

  // Executes up to `limit` instructions, ending after the first one that meets a stop
  // (BatchEnd gives the order). BatchResult::ir is the full opcode of the last (prefix in
  // the high byte), the value the IR readout shows. A pending interrupt is let in before the instruction it
  // precedes. The caller decides whether the machine may run while it waits in WAI: the
  // batch executes either way. A halted machine executes nothing (BatchEnd::Halted).
  BatchResult run(std::uint64_t limit, const BatchStops& stops = {});
  // The same, recording each instruction as a step of the history.
  BatchResult run(std::uint64_t limit, const BatchStops& stops, History& history);

  // The calls and interrupts in progress, kept by every batch; a recorded batch notes
  // what each of its steps pushed and dropped.
  [[nodiscard]] CallStack& callStack() { return calls_; }
  [[nodiscard]] const CallStack& callStack() const { return calls_; }

 private:
  // The addresses where the batch looks closer after an instruction, a byte each: the
  // breakpoints and, when asked for, every address from the program end up. Built again
  // only when the breakpoints or the end differ from the last batch's. `own`: stopMap_
  // itself, even when it holds no stop (a batch then adds the addresses of its condition).
  const std::uint8_t* stopMap(const BatchStops& stops, bool own);
  // The watch map for `stops`: the watchpoints' bytes, and the condition's byte when
  // `changed` (Memory Changed).
  const std::uint8_t* watchMap(const BatchStops& stops, bool changed);
  // Runs `batch` with the plan for `stops`.
  template <class Batch>
  BatchResult planned(const BatchStops& stops, Batch batch);

  MachineState& s_;
  std::vector<std::uint8_t> stopMap_;
  std::vector<std::uint64_t> mapBreakpoints_;  // the breakpoints stopMap_ was built from,
  const std::uint64_t* mapSource_ = nullptr;   // where they came from, in which version,
  std::uint64_t mapVersion_ = 0;
  int mapEnd_ = -1;                            // and its program end (-1: none)
  std::vector<std::uint16_t> mapReturns_;      // and its monitor returns
  const void* mapBus_ = nullptr;               // and the board whose ROM it leaves out
  std::vector<std::uint16_t> marked_;          // the condition's addresses added for a batch
  // A byte per address for the batches that watch (batch::kWatch* bits): the watchpoints,
  // built again when they differ from the last batch's, and the Memory Changed byte.
  std::vector<std::uint8_t> watchMap_;
  std::vector<Watchpoint> mapWatchpoints_;
  int mapChanged_ = -1;  // the Memory Changed address in watchMap_ (-1: none)
  CallStack calls_;
};

}  // namespace tavrin
