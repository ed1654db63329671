#pragma once

// The loops of the CPU core, internal to it: CpuCore.cpp calls them, and one source
// file per model (CpuCoreM6800.cpp, CpuCoreM6811.cpp) instantiates them, so that the
// two models compile side by side.
//
// A batch holds the registers in locals for its whole length. Each loop holds the
// handlers of every opcode inline (Execute.h), dispatched by one jump on the opcode byte.
// The instructions run in stretches counted down in a register: the only tests after an
// instruction are the count and the stop map (the breakpoints and the program end, a byte
// per address). Whatever else can end a batch ends the stretch: WAI, HCF and a display
// store cut it short themselves; a pending interrupt, a Break At condition, a target or a
// self-loop make every stretch one instruction long; the journal makes a stretch no longer
// than its chunk has room for. Between stretches the loop looks at what happened and
// decides whether the batch goes on.

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "emulator/CpuCore.h"
#include "emulator/Execute.h"
#include "emulator/History.h"

namespace tavrin::batch {

using execute::u16;
using execute::u8;

// The batch's own bookkeeping, in the order of BatchEnd, and one bit without an end.
enum Event : unsigned {
  kHaltEvent = 1u << static_cast<unsigned>(BatchEnd::Halted),
  kConditionEvent = 1u << static_cast<unsigned>(BatchEnd::BreakCondition),
  kEndEvent = 1u << static_cast<unsigned>(BatchEnd::ProgramEnd),
  kTargetEvent = 1u << static_cast<unsigned>(BatchEnd::Target),
  kSelfLoopEvent = 1u << static_cast<unsigned>(BatchEnd::SelfLoop),
  kBreakpointEvent = 1u << static_cast<unsigned>(BatchEnd::Breakpoint),
  kWaitEvent = 1u << static_cast<unsigned>(BatchEnd::Waiting),
  kDisplayEvent = 1u << static_cast<unsigned>(BatchEnd::DisplayWritten),
  kLimitEvent = 1u << static_cast<unsigned>(BatchEnd::Limit),
  kStopMapEvent = 1u << 15,  // PC is on an address of the stop map
};

// --- how many bytes each opcode writes ------------------------------------------------------

// A context in which a handler runs at compile time only to count its stores: every
// opcode writes the same number of bytes whatever the registers hold.
template <CpuModel Model>
struct StoreCounter {
  static constexpr CpuModel kModel = Model;
  struct Memory {
    std::uint8_t cell = 0;
    constexpr std::uint8_t& operator[](std::uint16_t) { return cell; }
    constexpr std::uint8_t operator[](std::uint16_t) const { return cell; }
  };
  Memory memory;
  std::uint8_t A = 0, B = 0;
  std::uint16_t X = 0, Y = 0, PC = 0, SP = 0;
  std::uint8_t CCR = 0;
  std::uint64_t cycles = 0;
  std::uint8_t pending = 0;
  unsigned stores = 0;

  [[nodiscard]] constexpr std::uint16_t read16(std::uint16_t) const { return 0; }
  [[nodiscard]] constexpr std::uint16_t D() const { return u16(A << 8 | B); }
  constexpr void setD(std::uint16_t value) {
    A = u8(value >> 8);
    B = u8(value);
  }
  constexpr void store8(std::uint16_t, unsigned) { ++stores; }
  constexpr void displayStore(bool) {}
  constexpr void noDisplayStore() {}
  constexpr void wait() {}
  constexpr void halt() {}
};

template <CpuModel Model, unsigned Opcode>
inline constexpr unsigned kStores = [] {
  StoreCounter<Model> counter;
  execute::instruction<Model, Opcode>(counter);
  return counter.stores;
}();

static_assert(kStores<CpuModel::M6811, 0x3F> == 9 && kStores<CpuModel::M6800, 0x3F> == 7);  // SWI
static_assert(kStores<CpuModel::M6811, 0x18ED> == 2 && kStores<CpuModel::M6811, 0x4A> == 0);  // STY, DECA

// --- journals: what becomes of the bytes an instruction overwrites -------------------------

struct NoJournal {
  static constexpr bool kRecords = false;
  template <class Cpu>
  [[gnu::always_inline]] void begin(const Cpu&, unsigned) {}
  [[gnu::always_inline]] void note(std::uint16_t, std::uint8_t) {}
  template <unsigned Length, unsigned Cycles>
  [[gnu::always_inline]] void end() {}
  [[gnu::always_inline]] void interrupted(unsigned, unsigned) {}
  [[gnu::always_inline]] std::uint64_t fit(std::uint64_t n, std::uint64_t) { return n; }
  [[gnu::always_inline]] void finish(std::uint64_t) {}
};

// Writes each instruction's undo record (History.h) straight into the history's current
// chunk, through one cursor. A record's length and cycles are constants of its opcode;
// an interrupt entry before the instruction adds its own.
class HistoryJournal {
 public:
  static constexpr bool kRecords = true;

  explicit HistoryJournal(History& history) : history_(&history) {}

  // `marks`: the marks byte of the record.
  template <class Cpu>
  [[gnu::always_inline]] void begin(const Cpu& s, unsigned marks) {
    const std::uint64_t registers = History::registerWord(s.X, s.Y, s.PC, s.SP);
    const std::uint32_t rest = History::markWord(s.A, s.B, s.CCR, marks);
    std::memcpy(at_, &registers, sizeof registers);
    std::memcpy(at_ + sizeof registers, &rest, sizeof rest);
    at_ += History::kBeforeBytes;
  }
  [[gnu::always_inline]] void note(std::uint16_t address, std::uint8_t old) {
    at_[0] = u8(address >> 8);
    at_[1] = u8(address);
    at_[2] = old;
    at_ += History::kWriteSize;
  }
  // `Length`: the record's bytes up to its After word.
  template <unsigned Length, unsigned Cycles>
  [[gnu::always_inline]] void end() {
    constexpr std::uint32_t kAfter = History::afterWord(Cycles, Length);
    std::memcpy(at_, &kAfter, sizeof kAfter);
    at_ += History::kAfterBytes;
  }
  // The last record also holds an interrupt entry: its cycles and `frame` bytes.
  void interrupted(unsigned cycles, unsigned frame) {
    std::uint32_t after = 0;
    std::memcpy(&after, at_ - History::kAfterBytes, sizeof after);
    after = History::afterWord((after & 0xFFFF) + cycles, (after >> 16) + frame * History::kWriteSize);
    std::memcpy(at_ - History::kAfterBytes, &after, sizeof after);
  }
  // At most `n`, and no more records than the chunk has room for (a new chunk when it has
  // none); `executed` instructions of the batch have been recorded so far.
  [[gnu::always_inline]] std::uint64_t fit(std::uint64_t n, std::uint64_t executed) {
    std::uint64_t room = static_cast<std::size_t>(end_ - at_) / kMostBytes;
    if (room == 0) {
      history_->appended(at_, executed - handedOver_);
      handedOver_ = executed;
      const History::Room fresh = history_->room(kMostBytes);
      at_ = fresh.begin;
      end_ = fresh.end;
      room = static_cast<std::size_t>(end_ - at_) / kMostBytes;
    }
    return n < room ? n : room;
  }
  // Hands the records of the batch's `executed` instructions to the history.
  [[gnu::always_inline]] void finish(std::uint64_t executed) { history_->appended(at_, executed - handedOver_); }

 private:
  // An instruction with the interrupt entry before it writes at most 18 bytes (two
  // frames of 9, SWI's behind an interrupt's).
  static constexpr std::size_t kMostBytes = History::kBeforeBytes + 18 * History::kWriteSize + History::kAfterBytes;

  History* history_;
  std::uint8_t* at_ = nullptr;
  std::uint8_t* end_ = nullptr;
  std::uint64_t handedOver_ = 0;  // records handed to the history
};

// --- the registers and marks during a batch --------------------------------------------------

// What a batch writes rarely and reads between stretches, kept in memory so that the
// registers of the machine can have the machine's registers.
struct Side {
  std::uint8_t pending;         // the pending interrupts
  unsigned events = 0;          // what the instructions raised
  std::uint64_t planned = 0;    // the length of the stretch
  std::uint64_t before = 0;     // instructions executed before it (in the end: all)
  std::uint64_t displayAt = 0;  // 1 + the number of the last instruction that stored into
                                // the display, counted from the batch's start
};

template <CpuModel Model, class Journal>
struct Core {
  static constexpr CpuModel kModel = Model;

  std::array<std::uint8_t, 0x10000>& memory;
  const std::array<std::uint32_t, 0x10000>& lineMap;
  std::uint8_t A, B;
  std::uint16_t X, Y, PC, SP;
  std::uint8_t CCR;
  std::uint64_t cycles;
  std::uint64_t left = 0;  // instructions of the stretch still to execute
  Side& side;
  std::uint8_t& pending;
  Journal journal;

  Core(MachineState& s, Side& rare, Journal j)
      : memory(s.memory), lineMap(s.lineMap), A(u8(s.A)), B(u8(s.B)), X(s.X), Y(s.Y), PC(s.PC), SP(s.SP),
        CCR(u8(s.CCR)), cycles(s.cycles), side(rare), pending(rare.pending), journal(j) {}

  // The display's mark after the last instruction (as it was when none executed).
  [[gnu::always_inline]] bool dirty(bool atStart) const {
    return side.before == 0 ? atStart : side.displayAt == side.before;
  }

  [[gnu::always_inline]] void storeTo(MachineState& s, bool dirtyAtStart) const {
    s.A = A;
    s.B = B;
    s.X = X;
    s.Y = Y;
    s.PC = PC;
    s.SP = SP;
    s.CCR = CCR;
    s.cycles = cycles;
    s.pendingInterrupts = pending;
    s.waitingForInput = s.waitingForInput || (side.events & kWaitEvent) != 0;
    s.halted = (side.events & kHaltEvent) != 0;
    s.displayDirty = dirty(dirtyAtStart);
  }

  [[gnu::always_inline]] std::uint16_t read16(std::uint16_t address) const {
    return u16(memory[address] << 8 | memory[u16(address + 1)]);
  }
  [[gnu::always_inline]] std::uint16_t D() const { return u16(A << 8 | B); }
  [[gnu::always_inline]] void setD(std::uint16_t value) {
    A = u8(value >> 8);
    B = u8(value);
  }

  [[gnu::always_inline]] void store8(std::uint16_t address, unsigned value) {
    journal.note(address, memory[address]);
    memory[address] = u8(value);
  }
  // The number, from 1, of the executing instruction in the batch.
  [[gnu::always_inline]] std::uint64_t number() const { return side.before + (side.planned - left) + 1; }
  // Ends the stretch after the executing instruction, which becomes a stretch of its own.
  [[gnu::always_inline]] void cut() {
    side.before += side.planned - left;
    side.planned = 1;
    left = 1;
  }
  // A store into the display ends the stretch, so that inside one the display's mark is
  // clear before every instruction but the first.
  [[gnu::always_inline]] void displayStore(bool inDisplay) {
    if (inDisplay) [[unlikely]] {
      side.displayAt = number();
      side.events |= kDisplayEvent;
      cut();
    }
  }
  [[gnu::always_inline]] void noDisplayStore() {}
  [[gnu::always_inline]] void wait() {
    side.events |= kWaitEvent;
    cut();
  }
  [[gnu::always_inline]] void halt() {
    side.events |= kHaltEvent;
    cut();
  }
};

// --- one instruction on the machine's own fields ---------------------------------------------

template <CpuModel Model>
struct Direct {
  static constexpr CpuModel kModel = Model;

  MachineState& state;
  std::array<std::uint8_t, 0x10000>& memory;
  std::uint16_t &A, &B, &X, &Y;
  std::uint16_t PC;  // in a register, stored back at the end
  std::uint16_t &SP, &CCR;
  std::uint64_t& cycles;
  std::uint8_t& pending;
  NoJournal journal;

  explicit Direct(MachineState& s)
      : state(s), memory(s.memory), A(s.A), B(s.B), X(s.X), Y(s.Y), PC(s.PC), SP(s.SP), CCR(s.CCR),
        cycles(s.cycles), pending(s.pendingInterrupts) {}

  [[gnu::always_inline]] std::uint16_t read16(std::uint16_t address) const {
    return u16(memory[address] << 8 | memory[u16(address + 1)]);
  }
  [[gnu::always_inline]] std::uint16_t D() const { return u16((A & 0xFF) << 8 | (B & 0xFF)); }
  [[gnu::always_inline]] void setD(std::uint16_t value) {
    A = u16(value >> 8);
    B = u16(value & 0xFF);
  }
  [[gnu::always_inline]] void store8(std::uint16_t address, unsigned value) { memory[address] = u8(value); }
  [[gnu::always_inline]] void displayStore(bool inDisplay) { state.displayDirty = inDisplay; }
  [[gnu::always_inline]] void noDisplayStore() { state.displayDirty = false; }
  [[gnu::always_inline]] void wait() { state.waitingForInput = true; }
  [[gnu::always_inline]] void halt() { state.halted = true; }
};

// --- dispatch ------------------------------------------------------------------------------

template <CpuModel Model, unsigned Page, class Cpu, std::size_t... Low>
[[gnu::always_inline]] inline std::uint16_t onPage(Cpu& s, unsigned low, std::index_sequence<Low...>);

// The instruction of a complete code, or behind a prefix the instruction of its page.
template <CpuModel Model, unsigned Opcode, class Cpu>
[[gnu::always_inline]] inline std::uint16_t one(Cpu& s) {
  if constexpr ((Opcode >> 8) == 0 && InstructionTable::isPagePrefix(u8(Opcode), Model)) {
    const unsigned low = execute::fetch8(s);
    return onPage<Model, Opcode>(s, low, std::make_index_sequence<256>{});
  } else {
    execute::instruction<Model, Opcode>(s);
    constexpr unsigned kLength = History::kBeforeBytes + kStores<Model, Opcode> * History::kWriteSize;
    s.journal.template end<kLength, opcodeInfo(Model, static_cast<std::uint16_t>(Opcode)).cycles>();
    return u16(Opcode);
  }
}

// One jump on the byte: the chain of comparisons is compiled as a jump table.
template <CpuModel Model, unsigned Page, class Cpu, std::size_t... Low>
[[gnu::always_inline]] inline std::uint16_t onPage(Cpu& s, unsigned low, std::index_sequence<Low...>) {
  std::uint16_t ir = 0;
  static_cast<void>(((low == Low && (ir = one<Model, (Page << 8) | static_cast<unsigned>(Low)>(s), true)) || ...));
  return ir;
}

// --- the entry points, instantiated per model ------------------------------------------------

// The stops, prepared by CpuCore::run: `stopMap` has a non-zero byte for each breakpoint
// and, when the program end is asked for, for every address from it up.
struct Plan {
  const BatchStops& stops;
  const std::uint8_t* stopMap;
};

template <CpuModel Model, class Journal>
BatchResult run(MachineState& state, std::uint64_t limit, const Plan& plan, Journal journal);

template <CpuModel Model>
std::uint16_t executeOne(MachineState& state);

}  // namespace tavrin::batch
