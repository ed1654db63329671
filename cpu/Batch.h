#pragma once

// The loops of the CPU core, internal to it: CpuCore.cpp calls them, and two source
// files per model instantiate them, one the plain loop (CpuCoreM6800.cpp,
// CpuCoreM6811.cpp, CpuCoreMC6800.cpp, CpuCoreMC68HC11.cpp) and one the loop that records
// the history (the same names ending in History), so that they compile side by side.
//
// A batch holds the registers in locals for its whole length. Each loop holds the
// handlers of every opcode inline (Execute.h), dispatched by one jump on the opcode byte.
// The instructions run in stretches counted down in a register: the only tests after an
// instruction are the count and the stop map (the breakpoints and the program end, a byte
// per address). Whatever else can end a batch ends the stretch: WAI, HCF and a display
// store cut it short themselves; a pending interrupt or a target makes every stretch one
// instruction long; the journal makes a stretch no longer than its chunk has room for.
// Between stretches the loop looks at what happened and decides whether the batch goes on.
//
// A third loop per model and journal watches: a byte map marks the bytes whose reads or
// writes end the stretch (the watchpoints, the byte of Memory Changed), and an instruction
// that can write the register of a Break At condition compares it, so that a condition on
// a register or memory is tested between stretches without a stretch per instruction.
//
// Every loop keeps the call stack: JSR, BSR, SWI and an interrupt's entry push a frame,
// and an instruction that moves SP looks whether SP reached the innermost frame.

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "cpu/CpuCore.h"
#include "cpu/Execute.h"
#include "cpu/History.h"
#include "cpu/RecordShapes.h"
#include "machine/DeviceBus.h"

namespace tavrin::batch {

using execute::u16;
using execute::u8;

// The batch's own bookkeeping, in the order of BatchEnd, and one bit without an end.
enum Event : unsigned {
  kHaltEvent = 1u << static_cast<unsigned>(BatchEnd::Halted),
  kConditionEvent = 1u << static_cast<unsigned>(BatchEnd::BreakCondition),
  kEndEvent = 1u << static_cast<unsigned>(BatchEnd::ProgramEnd),
  kMonitorEvent = 1u << static_cast<unsigned>(BatchEnd::MonitorReturn),
  kTargetEvent = 1u << static_cast<unsigned>(BatchEnd::Target),
  kSelfLoopEvent = 1u << static_cast<unsigned>(BatchEnd::SelfLoop),
  kBreakpointEvent = 1u << static_cast<unsigned>(BatchEnd::Breakpoint),
  kWaitEvent = 1u << static_cast<unsigned>(BatchEnd::Waiting),
  kStarvedEvent = 1u << static_cast<unsigned>(BatchEnd::Starved),
  kCycleLimitEvent = 1u << static_cast<unsigned>(BatchEnd::CycleLimit),
  kDisplayEvent = 1u << static_cast<unsigned>(BatchEnd::DisplayWritten),
  kLimitEvent = 1u << static_cast<unsigned>(BatchEnd::Limit),
  kWatchEvent = 1u << static_cast<unsigned>(BatchEnd::Watchpoint),
  kStopMapEvent = 1u << 15,  // PC is on an address of the stop map
  kStopEvent = 1u << 14,     // STOP, or an undefined MC6800 code: the machine is stopped
};

// --- journals: what becomes of the bytes an instruction overwrites -------------------------

struct NoJournal {
  static constexpr bool kNotes = false;  // the call stack notes nothing for undo
  template <class Cpu>
  [[gnu::always_inline]] void open(const Cpu&) {}
  [[gnu::always_inline]] void opened(unsigned, bool) {}
  template <unsigned Mask, unsigned Back, class Cpu>
  [[gnu::always_inline]] void begin(const Cpu&, unsigned) {}
  [[gnu::always_inline]] void note(std::uint16_t, std::uint8_t) {}
  template <std::uint8_t Shape>
  [[gnu::always_inline]] void end() {}
  [[gnu::always_inline]] std::uint64_t fit(std::uint64_t n, std::uint64_t) { return n; }
  [[gnu::always_inline]] void finish(std::uint64_t) {}
};

// Writes the undo records (History.h) straight into the history's current chunk, through
// one cursor: each stretch opens with the whole state and the interrupt entry before its
// first instruction, or with only the marks when no interrupt entered; each instruction's
// record holds what its opcode can change, its length and cycles constants of the opcode.
class HistoryJournal {
 public:
  static constexpr bool kNotes = true;
  explicit HistoryJournal(History& history) : history_(&history) {}

  // The opening record, before the interrupt entry.
  template <class Cpu>
  [[gnu::always_inline]] void open(const Cpu& s) {
    opening_ = at_;
    UndoRecord::writeEverything(at_, s.PC, s.SP, s.X, s.Y, s.A, s.B, s.CCR, u8(s.openingMarks()));
    at_ += UndoRecord::registerBytes(UndoRecord::kEverything);
  }
  // Closes it: the entry, if one came, added `cycles`. Without one the registers are
  // the first instruction's record's to hold, and only the marks stay.
  [[gnu::always_inline]] void opened(unsigned cycles, bool entered) {
    if (!entered) {
      opening_[0] = opening_[UndoRecord::registerOffset(UndoRecord::kEverything, UndoRecord::kMarksBit)];
      opening_[1] = UndoRecord::kShortOpening;
      at_ = opening_ + UndoRecord::kShortOpeningBytes;
      return;
    }
    const std::uint32_t after =
        UndoRecord::afterWord(static_cast<unsigned>(at_ - opening_), cycles, true, UndoRecord::kEverything);
    std::memcpy(at_, &after, sizeof after);
    at_[sizeof after] = UndoRecord::kLongForm;
    at_ += UndoRecord::kLongTail;
  }
  // An instruction's record: its opcode (and prefix) were `Back` bytes before PC.
  template <unsigned Mask, unsigned Back, class Cpu>
  [[gnu::always_inline]] void begin(const Cpu& s, unsigned marks) {
    if constexpr ((Mask & UndoRecord::kPcBit) != 0) put16<Mask, UndoRecord::kPcBit>(u16(s.PC - Back));
    if constexpr ((Mask & UndoRecord::kSpBit) != 0) put16<Mask, UndoRecord::kSpBit>(s.SP);
    if constexpr ((Mask & UndoRecord::kXBit) != 0) put16<Mask, UndoRecord::kXBit>(s.X);
    if constexpr ((Mask & UndoRecord::kYBit) != 0) put16<Mask, UndoRecord::kYBit>(s.Y);
    if constexpr ((Mask & UndoRecord::kABit) != 0) at_[UndoRecord::registerOffset(Mask, UndoRecord::kABit)] = s.A;
    if constexpr ((Mask & UndoRecord::kBBit) != 0) at_[UndoRecord::registerOffset(Mask, UndoRecord::kBBit)] = s.B;
    if constexpr ((Mask & UndoRecord::kCcrBit) != 0) at_[UndoRecord::registerOffset(Mask, UndoRecord::kCcrBit)] = s.CCR;
    if constexpr ((Mask & UndoRecord::kMarksBit) != 0) {
      at_[UndoRecord::registerOffset(Mask, UndoRecord::kMarksBit)] = u8(marks);
    }
    at_ += UndoRecord::registerBytes(Mask);
  }
  [[gnu::always_inline]] void note(std::uint16_t address, std::uint8_t old) {
    at_[0] = u8(address >> 8);
    at_[1] = u8(address);
    at_[2] = old;
    at_ += UndoRecord::kWriteSize;
  }
  // The record ends in its shape's number. The bytes written, noted as the long form
  // holds them, are packed behind the first one's address.
  template <std::uint8_t Shape>
  [[gnu::always_inline]] void end() {
    constexpr unsigned kStores = kShapes.shapes[Shape].stores;
    if constexpr (kStores > 1) {
      std::uint8_t* const first = at_ - kStores * UndoRecord::kWriteSize;
      for (unsigned i = 1; i < kStores; ++i) first[2 + i] = first[2 + i * UndoRecord::kWriteSize];
      at_ = first + UndoRecord::storedBytes(kStores);
    }
    *at_++ = Shape;
  }
  // At most `n`, and no more instructions than the chunk has room for (a new chunk when it
  // has none); `executed` instructions of the batch have been recorded so far.
  [[gnu::always_inline]] std::uint64_t fit(std::uint64_t n, std::uint64_t executed) {
    if (static_cast<std::size_t>(end_ - at_) < kOpeningBytes + kMostBytes) {
      history_->appended(at_, executed - handedOver_);
      handedOver_ = executed;
      const History::Room fresh = history_->room(kOpeningBytes + kMostBytes);
      at_ = fresh.begin;
      end_ = fresh.end;
    }
    const std::uint64_t room = (static_cast<std::size_t>(end_ - at_) - kOpeningBytes) / kMostBytes;
    return n < room ? n : room;
  }
  // Hands the records of the batch's `executed` instructions to the history.
  [[gnu::always_inline]] void finish(std::uint64_t executed) { history_->appended(at_, executed - handedOver_); }

 private:
  // The opening record with an interrupt frame of 9 bytes; an instruction with all its
  // registers and SWI's frame.
  static constexpr std::size_t kOpeningBytes =
      UndoRecord::registerBytes(UndoRecord::kEverything) + 9 * UndoRecord::kWriteSize + UndoRecord::kLongTail;
  static constexpr std::size_t kMostBytes = UndoRecord::registerBytes(UndoRecord::kEverything) + 9 * UndoRecord::kWriteSize + 1;
  static_assert(kOpeningBytes + kMostBytes == History::kStretchRoom);

  static void write16(std::uint8_t* at, std::uint16_t value) { std::memcpy(at, &value, sizeof value); }
  template <unsigned Mask, std::uint8_t Bit>
  [[gnu::always_inline]] void put16(std::uint16_t value) {
    write16(at_ + UndoRecord::registerOffset(Mask, Bit), value);
  }

  History* history_;
  std::uint8_t* at_ = nullptr;
  std::uint8_t* end_ = nullptr;
  std::uint8_t* opening_ = nullptr;
  std::uint64_t handedOver_ = 0;  // steps handed to the history
};

// --- the registers and marks during a batch --------------------------------------------------

// The bits of the watch map.
inline constexpr std::uint8_t kWatchWrite = 1;    // a write ends the stretch and the batch
inline constexpr std::uint8_t kWatchRead = 2;     // so does a read
inline constexpr std::uint8_t kWatchChanged = 4;  // a write ends the stretch (Memory Changed)

// What a loop watches: nothing (the plain loops), the writes of the watch map and the
// registers of the condition, or the reads of the map besides (a check on every data read
// is kept out of the loop that conditions and write watchpoints take).
enum class Watch : std::uint8_t { None, Writes, Accesses };

// A watchpoint's access is kept unless the instruction made one before (a write wins over
// a read); out of line, so that the loop keeps its registers.
struct Side;
// `pc` is PC at the access, from which the loop finds the instruction's address in the end.
[[gnu::noinline]] void noteAccess(Side& side, std::uint16_t address, std::uint8_t before, std::uint8_t value,
                                  bool write, std::uint16_t pc);

// What the watching loop compares: the watch map, and for each register the value of the
// Break At condition, one it cannot hold (above 16 bits) when the condition is not on it.
struct Watching {
  const std::uint8_t* map = nullptr;
  std::uint32_t a = 0x10000, b = 0x10000, x = 0x10000, sp = 0x10000;
};

// What a batch writes rarely and reads between stretches, kept in memory so that the
// registers of the machine can have the machine's registers; with it what the watching
// loop and the call stack look at now and then.
struct Side {
  std::uint8_t pending;         // the pending interrupts
  unsigned events = 0;          // what the instructions raised
  std::uint64_t planned = 0;    // the length of the stretch
  std::uint64_t before = 0;     // instructions executed before it (in the end: all)
  std::uint64_t displayAt = 0;  // 1 + the number of the last instruction that stored into
                                // the display, counted from the batch's start
  WatchHit watch{};             // the access that raised kWatchEvent
  Watching watching{};          // the watching loop's map and values
  bool inEntry = false;         // an interrupt's entry is making the access
  CallStack* calls = nullptr;
  std::uint64_t firstStep = 0;  // the call stack's step before the batch
  std::uint32_t dropAt = 0;     // CallStack::dropAt
  // The board's devices, on a board that has any (null on plain RAM), and the machine they
  // are accessed in; the first cycle at which a device's request line may rise by itself,
  // and whether its NMI line was high (NMI is taken on its rising edge).
  DeviceBus* bus = nullptr;
  MachineState* state = nullptr;
  // The board's page flags (DeviceBus.h): a page with a flag sends that access through the
  // bus. All clear on plain RAM, where every access is memory's. Read through Side rather
  // than held by the loop, which has no register to spare for it.
  const std::uint8_t* pages = nullptr;
  std::uint64_t deadline = kNever;
  bool nmiLine = false;
};

// A page flag per page, all clear: the map of plain RAM.
inline constexpr std::array<std::uint8_t, 256> kPlainPages{};

// Looks at the devices at `cycles`: their IRQ line into `pending`'s kDeviceIrq, a rising
// NMI line as a request, and when the next line may rise; whether the program starved.
// Out of line: between stretches and after a device access only.
[[gnu::noinline]] bool lookAtDevices(Side& side, std::uint8_t& pending, std::uint64_t cycles);

// An access of the CPU through the bus: a device register (whose read may have effects),
// ROM or empty space, at `cycles`; `step` (0: none) is the history's number of the step
// making it, under which the device's state is noted before it changes. Whether the
// stretch must end: a request line moved, an event came nearer, or the program starved.
// Out of line and free of the loop's context, so that the loop keeps its registers.
struct BusAccess {
  std::uint8_t value;
  bool cut;
};
[[gnu::noinline, gnu::cold]] BusAccess busRead(Side& side, std::uint16_t address, std::uint64_t cycles, std::uint64_t step);
[[gnu::noinline, gnu::cold]] bool busWrite(Side& side, std::uint16_t address, std::uint8_t value, std::uint64_t cycles,
                                std::uint64_t step);

// The most cycles one instruction takes on a model: a stretch that must end by a cycle is
// no longer than the instructions that certainly fit before it.
template <CpuModel Model>
constexpr unsigned kMostCycles = [] {
  unsigned most = 0;
  for (unsigned page : {0x00u, 0x18u, 0x1Au, 0xCDu}) {
    if (page != 0 && !hasHC11Set(Model)) continue;
    for (unsigned low = 0; low < 256; ++low) {
      const unsigned c = opcodeInfo(Model, static_cast<std::uint16_t>(page << 8 | low)).cycles;
      if (c > most) most = c;
    }
  }
  return most;
}();


template <CpuModel Model, class Journal, Watch Watched>
struct Core {
  static constexpr CpuModel kModel = Model;
  // Boards with devices, ROM or empty space run the exact models; the teaching models run
  // on plain RAM and pay nothing for the test of a page (which costs a loop a register it
  // needs: a third of its speed).
  static constexpr bool kBoards = isExact(Model);

  std::array<std::uint8_t, 0x10000>& memory;
  const std::array<std::uint32_t, 0x10000>& lineMap;

  std::uint8_t A, B;
  std::uint16_t X, Y, PC, SP;
  std::uint8_t CCR;
  std::uint64_t cycles;
  std::uint64_t left = 0;  // instructions of the stretch still to execute
  Side& side;
  std::uint8_t& pending;
  // The marks before an instruction that is not the first of its stretch: the wait as at
  // the start (WAI and HCF end a batch), no interrupt pending (that stretch would be one
  // instruction long), the display's mark clear (a store into the display ends a stretch).
  const std::uint8_t marks;
  // On the exact models, the wait in WAI (kWaitingMark) or STOP (kStoppedMark) the batch
  // began in; the interrupt that ends it clears it, before the first instruction.
  std::uint8_t waitMarks;
  const bool dirtyAtStart;
  Journal journal;

  Core(MachineState& s, Side& rare, Journal j)
      : memory(s.memory), lineMap(s.lineMap), A(u8(s.A)), B(u8(s.B)), X(s.X), Y(s.Y), PC(s.PC), SP(s.SP),
        CCR(u8(s.CCR)), cycles(s.cycles), side(rare), pending(rare.pending),
        marks(UndoRecord::marks(0, s.waitingForInput && !isExact(Model), false, false, Model)),
        waitMarks(isExact(Model) ? UndoRecord::marks(0, s.waitingForInput, false, false, Model, s.stopped) &
                                       (UndoRecord::kWaitingMark | UndoRecord::kStoppedMark)
                                 : 0),
        dirtyAtStart(s.displayDirty),
        journal(j) {}

  // The marks before the first instruction of a stretch, and the interrupt entry.
  [[gnu::always_inline]] unsigned openingMarks() const {
    // A device's request is a level the devices give again, not a mark (its bit is the
    // marks' kStoppedMark).
    return marks | waitMarks | (pending & (kNmiPending | kIrqPending)) | (dirty() ? UndoRecord::kDisplayDirtyMark : 0);
  }

  // The display's mark after the last instruction (as it was when none executed).
  [[gnu::always_inline]] bool dirty() const {
    return side.before == 0 ? dirtyAtStart : side.displayAt == side.before;
  }

  [[gnu::always_inline]] void storeTo(MachineState& s) const {
    s.A = A;
    s.B = B;
    s.X = X;
    s.Y = Y;
    s.PC = PC;
    s.SP = SP;
    s.CCR = CCR;
    s.cycles = cycles;
    s.pendingInterrupts = pending & u8(~kDeviceIrq);
    if constexpr (isExact(Model)) {
      s.waitingForInput = (waitMarks & UndoRecord::kWaitingMark) != 0 || (side.events & kWaitEvent) != 0;
      s.stopped = (waitMarks & UndoRecord::kStoppedMark) != 0 || (side.events & kStopEvent) != 0;
    } else {
      s.waitingForInput = s.waitingForInput || (side.events & kWaitEvent) != 0;
    }
    s.halted = (side.events & kHaltEvent) != 0;
    s.displayDirty = dirty();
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
    if constexpr (Watched != Watch::None) {
      if ((side.watching.map[address] & (kWatchWrite | kWatchChanged)) != 0) [[unlikely]] {
        accessed(address, u8(value), true);
      }
    }
    if (kBoards && (side.pages[address >> 8] & kPageWrites) != 0) [[unlikely]] {
      deviceWrite(address, u8(value));
      return;
    }
    memory[address] = u8(value);
  }
  // A byte an instruction reads as data (not its opcode, operand or a vector).
  [[gnu::always_inline]] std::uint8_t load8(std::uint16_t address) {
    if (kBoards && (side.pages[address >> 8] & kPageReads) != 0) [[unlikely]] {
      const std::uint8_t value = deviceRead(address);
      if constexpr (Watched == Watch::Accesses) {
        if ((side.watching.map[address] & kWatchRead) != 0) [[unlikely]] accessed(address, value, false);
      }
      return value;
    }
    if constexpr (Watched == Watch::Accesses) {
      if ((side.watching.map[address] & kWatchRead) != 0) [[unlikely]] accessed(address, memory[address], false);
    }
    return memory[address];
  }
  // An access through the bus (busRead, busWrite), which may end the stretch.
  [[gnu::always_inline]] std::uint8_t deviceRead(std::uint16_t address) {
    const BusAccess r = busRead(side, address, cycles, Journal::kNotes ? side.firstStep + number() : 0);
    if (r.cut) cut();
    return r.value;
  }
  [[gnu::always_inline]] void deviceWrite(std::uint16_t address, std::uint8_t value) {
    if (busWrite(side, address, value, cycles, Journal::kNotes ? side.firstStep + number() : 0)) cut();
  }
  // An instruction that may clear I (CLI, TAP, RTI) ends the stretch while a device
  // requests an interrupt, so that the request is taken before the next instruction.
  [[gnu::always_inline]] void maskMayDrop() {
    if ((pending & kDeviceIrq) != 0) [[unlikely]] cut();
  }
  [[gnu::always_inline]] std::uint16_t load16(std::uint16_t address) {
    const std::uint8_t high = load8(address);
    return u16(high << 8 | load8(u16(address + 1)));
  }
  // A watched byte is accessed: the stretch ends after the instruction.
  [[gnu::always_inline]] void accessed(std::uint16_t address, std::uint8_t value, bool write) {
    noteAccess(side, address, memory[address], value, write, PC);
    cut();
  }
  // A frame of the call stack, before its return address is stacked.
  [[gnu::always_inline]] void called(FrameKind kind, std::uint16_t caller) {
    side.dropAt = side.calls->push({SP, PC, caller, kind}, side.firstStep + number(), Journal::kNotes);
  }
  // After an instruction that can change the registers in `Mask`: SP at or above the
  // innermost frame drops it; in the watching loop a register of the condition that now
  // holds its value ends the stretch.
  template <unsigned Mask>
  [[gnu::always_inline]] void after() {
    if constexpr ((Mask & UndoRecord::kSpBit) != 0) {
      if (SP >= side.dropAt) [[unlikely]] {
        side.dropAt = side.calls->moved(SP, side.firstStep + number(), Journal::kNotes);
      }
    }
    if constexpr (Watched != Watch::None) {
      bool holds = false;
      if constexpr ((Mask & UndoRecord::kABit) != 0) holds |= A == side.watching.a;
      if constexpr ((Mask & UndoRecord::kBBit) != 0) holds |= B == side.watching.b;
      if constexpr ((Mask & UndoRecord::kXBit) != 0) holds |= X == side.watching.x;
      if constexpr ((Mask & UndoRecord::kSpBit) != 0) holds |= SP == side.watching.sp;
      if (holds) [[unlikely]] cut();
    }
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
  [[gnu::always_inline]] void wait() {
    side.events |= kWaitEvent;
    cut();
  }
  [[gnu::always_inline]] void halt() {
    side.events |= kHaltEvent;
    cut();
  }
  // STOP: the batch ends as after WAI, the machine stopped.
  [[gnu::always_inline]] void stop() {
    side.events |= kStopEvent;
    cut();
  }
  // Before a code the MC6800 does not define: halted and stopped.
  [[gnu::always_inline]] void undefined() {
    side.events |= kHaltEvent | kStopEvent;
    cut();
  }
  // A jump or branch landed on itself: the stretch ends there, so that a batch that stops
  // on a self-loop need not look after every instruction (one that does not goes on).
  [[gnu::always_inline]] void selfLoop() {
    side.events |= kSelfLoopEvent;
    cut();
  }
};

// --- dispatch ------------------------------------------------------------------------------

template <CpuModel Model, unsigned Page, class Cpu, std::size_t... Low>
[[gnu::always_inline]] inline std::uint16_t onPage(Cpu& s, unsigned low, std::index_sequence<Low...>);

// The MC68HC11's illegal codes all trap alike, with records of one shape: one copy,
// out of line, serves the codes of page 1 (`Code` 0x41) or of the prefixed pages (0x1800).
template <CpuModel Model, unsigned Code, class Cpu>
[[gnu::noinline]] void illegalCode(Cpu& s) {
  s.journal.template begin<Traced<Model, Code>::kMask, (Code >> 8) != 0 ? 2 : 1>(s, s.marks);
  execute::instruction<Model, Code>(s);
  s.journal.template end<kShapeCode<Model, Code>>();
}

// The instruction of a complete code, or behind a prefix the instruction of its page.
template <CpuModel Model, unsigned Opcode, class Cpu>
[[gnu::always_inline]] inline std::uint16_t one(Cpu& s) {
  if constexpr (Model == CpuModel::MC68HC11 && opcodeInfo(Model, u16(Opcode)).op == Op::Illegal) {
    constexpr unsigned kShared = (Opcode >> 8) != 0 ? 0x1800 : 0x41;
    static_assert(shapeOf<Model, Opcode>() == shapeOf<Model, kShared>());
    illegalCode<Model, kShared>(s);
    return u16(Opcode);
  } else if constexpr ((Opcode >> 8) == 0 && InstructionTable::isPagePrefix(u8(Opcode), Model)) {
    const unsigned low = execute::fetch8(s);
    return onPage<Model, Opcode>(s, low, std::make_index_sequence<256>{});
  } else {
    s.journal.template begin<Traced<Model, Opcode>::kMask, (Opcode >> 8) != 0 ? 2 : 1>(s, s.marks);
    execute::instruction<Model, Opcode>(s);
    s.template after<Traced<Model, Opcode>::kMask>();
    constexpr OpcodeInfo kInfo = opcodeInfo(Model, u16(Opcode));
    if constexpr (kInfo.op == Op::Rti || kInfo.op == Op::Tap || (kInfo.op == Op::ClearFlag && kInfo.flag == ccr::I)) {
      s.maskMayDrop();
    }
    s.journal.template end<kShapeCode<Model, Opcode>>();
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
  // The Break At condition is on PC alone and its addresses are in the stop map: tested
  // only where the map stops the stretch.
  bool conditionInMap;
  // The condition is on a register or memory and the watching loop ends a stretch where it
  // may hold: tested between stretches.
  bool conditionInLoop = false;
  Watching watching{};  // for the watching loop
};

template <CpuModel Model, class Journal, Watch Watched>
BatchResult run(MachineState& state, std::uint64_t limit, const Plan& plan, Journal journal, CallStack& calls);

}  // namespace tavrin::batch
