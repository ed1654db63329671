#pragma once

// What every opcode does, written once for any processor context `Cpu`: the batch loop's
// registers held in locals, with or without a history being recorded. Internal to the
// CPU core (CpuCore.cpp); nothing else includes it.
//
// A context has the registers A, B, X, Y, SP, PC, CCR (A, B and CCR hold 8-bit values),
// `memory` (the 64 KiB array), `cycles`, read16/D/setD as MachineState has them, and
// these hooks:
//   store8(address, value)   every byte the CPU writes goes through it
//   load8(address), load16   every byte an instruction reads as data (a pull too), but
//                            not its own opcode and operand bytes, nor a vector
//   called(kind, caller)     a call or interrupt frame is about to be stacked (SP and PC
//                            as its return address will be stacked)
//   displayStore(bool)       called by each instruction that marks the display
//                            (OpcodeInfo::marksDisplay): whether the byte it writes at
//                            its effective address lies in the display area
//   wait(), halt()           WAI and HCF
//   stop()                   STOP on the MC68HC11 with S clear
//   undefined()              an MC6800 code the chip does not define: the CPU stops
//                            before it
//   selfLoop()               a jump or branch left PC on its own address
//
// The opcode grid (cpu/OpcodeGrid.h) gives each handler its operation, register,
// addressing mode, operand length and cycles as constants of its instantiation.

#include <cstdint>

#include "cpu/CallStack.h"
#include "cpu/Flags.h"
#include "cpu/History.h"
#include "cpu/OpcodeGrid.h"

namespace tavrin::execute {

using flags::nz16;
using flags::nz8;
using flags::when;

constexpr std::uint16_t u16(unsigned value) { return static_cast<std::uint16_t>(value); }
constexpr std::uint8_t u8(unsigned value) { return static_cast<std::uint8_t>(value); }

// ---------------------------------------------------------------------------------------
// The machine as a handler sees it

template <class Cpu>
[[gnu::always_inline]] constexpr std::uint8_t fetch8(Cpu& s) {
  return s.memory[s.PC++];
}
template <class Cpu>
[[gnu::always_inline]] constexpr std::uint16_t fetch16(Cpu& s) {
  const std::uint8_t hi = fetch8(s);
  return u16(hi << 8 | fetch8(s));
}
// 16-bit values are big-endian; the second byte's address wraps at 0xFFFF.
template <class Cpu>
[[gnu::always_inline]] constexpr void store16(Cpu& s, std::uint16_t address, unsigned value) {
  s.store8(address, value >> 8);
  s.store8(u16(address + 1), value);
}
template <class Cpu>
[[gnu::always_inline]] constexpr void push8(Cpu& s, unsigned v) {
  s.store8(s.SP, v);
  s.SP = u16(s.SP - 1);
}
template <class Cpu>
[[gnu::always_inline]] constexpr std::uint8_t pull8(Cpu& s) {
  s.SP = u16(s.SP + 1);
  return s.load8(s.SP);
}
template <class Cpu>
[[gnu::always_inline]] constexpr void push16(Cpu& s, unsigned v) {  // low byte first: reads big-endian
  push8(s, v);
  push8(s, v >> 8);
}
template <class Cpu>
[[gnu::always_inline]] constexpr std::uint16_t pull16(Cpu& s) {
  const std::uint8_t hi = pull8(s);
  return u16(hi << 8 | pull8(s));
}
template <class Cpu>
[[gnu::always_inline]] constexpr void setFlags(Cpu& s, std::uint8_t affected, std::uint8_t set) {
  s.CCR = flags::update(s.CCR, affected, set);
}
template <class Cpu>
[[gnu::always_inline]] constexpr bool flag(const Cpu& s, std::uint8_t bit) {
  return (s.CCR & bit) != 0;
}
template <class Cpu>
[[gnu::always_inline]] constexpr unsigned carry(const Cpu& s) {
  return s.CCR & ccr::C;
}

template <Reg R, class Cpu>
[[gnu::always_inline]] constexpr std::uint16_t get(const Cpu& s) {
  if constexpr (R == Reg::A) return s.A;
  if constexpr (R == Reg::B) return s.B;
  if constexpr (R == Reg::D) return s.D();
  if constexpr (R == Reg::X) return s.X;
  if constexpr (R == Reg::Y) return s.Y;
  if constexpr (R == Reg::SP) return s.SP;
  return 0;
}
template <Reg R, class Cpu>
[[gnu::always_inline]] constexpr void set(Cpu& s, unsigned v) {
  if constexpr (R == Reg::A) s.A = u16(v & 0xFF);
  if constexpr (R == Reg::B) s.B = u16(v & 0xFF);
  if constexpr (R == Reg::D) s.setD(u16(v));
  if constexpr (R == Reg::X) s.X = u16(v);
  if constexpr (R == Reg::Y) s.Y = u16(v);
  if constexpr (R == Reg::SP) s.SP = u16(v);
}

// --- condition-code helpers ------------------------------------------------------------

template <class Cpu>
[[gnu::always_inline]] constexpr unsigned add8(Cpu& s, unsigned x, unsigned m, unsigned carryIn) {
  using namespace ccr;
  const unsigned w = x + m + carryIn;
  setFlags(s, H | N | Z | V | C,
           flags::halfCarry(x, m, w) | nz8(w) | flags::addOverflow(x, m, w, 0x80) | flags::carry(w, 0x80));
  return w & 0xFF;
}
template <class Cpu>
[[gnu::always_inline]] constexpr unsigned sub8(Cpu& s, unsigned x, unsigned m, unsigned borrowIn) {
  using namespace ccr;
  const unsigned w = x - m - borrowIn;
  setFlags(s, N | Z | V | C, nz8(w) | flags::subOverflow(x, m, w, 0x80) | flags::carry(w, 0x80));
  return w & 0xFF;
}
template <class Cpu>
[[gnu::always_inline]] constexpr unsigned logic8(Cpu& s, unsigned r) {  // AND, BIT, EOR, OR, loads, stores, TAB
  using namespace ccr;
  setFlags(s, N | Z | V, nz8(r));
  return r;
}
template <class Cpu>
[[gnu::always_inline]] constexpr unsigned add16(Cpu& s, unsigned x, unsigned m) {
  using namespace ccr;
  const unsigned w = x + m;
  setFlags(s, N | Z | V | C, nz16(w) | flags::addOverflow(x, m, w, 0x8000) | flags::carry(w, 0x8000));
  return w & 0xFFFF;
}
template <class Cpu>
[[gnu::always_inline]] constexpr unsigned sub16(Cpu& s, unsigned x, unsigned m) {
  using namespace ccr;
  const unsigned w = x - m;
  setFlags(s, N | Z | V | C, nz16(w) | flags::subOverflow(x, m, w, 0x8000) | flags::carry(w, 0x8000));
  return w & 0xFFFF;
}
template <class Cpu>
[[gnu::always_inline]] constexpr unsigned load16(Cpu& s, unsigned v) {
  using namespace ccr;
  setFlags(s, N | Z | V, nz16(v));
  return v;
}

// The read-modify-write operations (H is never changed). The shifts set V from N XOR C
// as they have just been set.
template <class Cpu>
[[gnu::always_inline]] constexpr unsigned shifted(Cpu& s, unsigned r, bool carryOut) {
  using namespace ccr;
  const std::uint8_t nz = nz8(r);
  setFlags(s, N | Z | V | C, nz | when(((nz & N) != 0) != carryOut, V) | when(carryOut, C));
  return r;
}
template <Op O, class Cpu>
[[gnu::always_inline]] constexpr unsigned modify(Cpu& s, unsigned m) {
  using namespace ccr;
  if constexpr (O == Op::Neg) {
    const unsigned r = (0u - m) & 0xFF;
    setFlags(s, N | Z | V | C, nz8(r) | when(m == 0x80, V) | when(r != 0, C));
    return r;
  } else if constexpr (O == Op::Com) {
    const unsigned r = ~m & 0xFF;
    setFlags(s, N | Z | V | C, nz8(r) | C);
    return r;
  } else if constexpr (O == Op::Lsr) {
    return shifted(s, m >> 1, (m & 1) != 0);
  } else if constexpr (O == Op::Ror) {
    return shifted(s, (m >> 1) | (carry(s) << 7), (m & 1) != 0);
  } else if constexpr (O == Op::Asr) {
    return shifted(s, (m >> 1) | (m & 0x80), (m & 1) != 0);
  } else if constexpr (O == Op::Asl) {
    return shifted(s, (m << 1) & 0xFF, (m & 0x80) != 0);
  } else if constexpr (O == Op::Rol) {
    return shifted(s, ((m << 1) | carry(s)) & 0xFF, (m & 0x80) != 0);
  } else if constexpr (O == Op::Dec) {
    const unsigned r = (m - 1) & 0xFF;
    setFlags(s, N | Z | V, nz8(r) | when(m == 0x80, V));
    return r;
  } else if constexpr (O == Op::Inc) {
    const unsigned r = (m + 1) & 0xFF;
    setFlags(s, N | Z | V, nz8(r) | when(m == 0x7F, V));
    return r;
  } else if constexpr (O == Op::Tst) {
    setFlags(s, N | Z | V | C, nz8(m));
    return m;
  } else {  // Clr
    setFlags(s, N | Z | V | C, Z);
    return 0;
  }
}

template <unsigned Opcode, class Cpu>
[[gnu::always_inline]] constexpr bool branchTaken(const Cpu& s) {
  using namespace ccr;
  const bool c = flag(s, C), z = flag(s, Z), n = flag(s, N), v = flag(s, V);
  switch (Opcode) {
    case 0x20: return true;            // BRA
    case 0x22: return !(c || z);       // BHI
    case 0x23: return c || z;          // BLS
    case 0x24: return !c;              // BCC
    case 0x25: return c;               // BCS
    case 0x26: return !z;              // BNE
    case 0x27: return z;               // BEQ
    case 0x28: return !v;              // BVC
    case 0x29: return v;               // BVS
    case 0x2A: return !n;              // BPL
    case 0x2B: return n;               // BMI
    case 0x2C: return n == v;          // BGE
    case 0x2D: return n != v;          // BLT
    case 0x2E: return !z && n == v;    // BGT
    case 0x2F: return z || n != v;     // BLE
    default: return false;             // BRN never branches
  }
}
template <class Cpu>
[[gnu::always_inline]] constexpr void branch(Cpu& s, unsigned offset) {
  s.PC = u16(s.PC + static_cast<std::int8_t>(u8(offset)));
}

// PC, [Y], X, A, B, CCR: 9 bytes on the M6811 and the MC68HC11, 7 on the M6800 and the
// MC6800.
template <CpuModel Model, class Cpu>
[[gnu::always_inline]] constexpr void pushFrame(Cpu& s) {
  push16(s, s.PC);
  if constexpr (hasHC11Set(Model)) push16(s, s.Y);
  push16(s, s.X);
  push8(s, s.A);
  push8(s, s.B);
  push8(s, s.CCR);
}

// A CCR value the program writes (TAP, RTI): bits 7 and 6 read as 1 on the MC6800; on
// the MC68HC11 X can be cleared but never set again.
template <CpuModel Model, class Cpu>
[[gnu::always_inline]] constexpr std::uint8_t programCcr(const Cpu& s, unsigned value) {
  if constexpr (Model == CpuModel::MC68HC11) return u8(value & (s.CCR | ~unsigned{ccr::XirqMask}));
  return u8(value | ccr::Unused);
}

// Whether a pending interrupt ends the wait of an exact model: NMI, or on the MC68HC11
// XIRQ while X is clear; an IRQ while I is clear. STOP ends on XIRQ whatever X holds.
constexpr bool endsWait(CpuModel model, std::uint8_t pending, std::uint8_t ccrValue, bool stopped) {
  const bool xirqMasked = model == CpuModel::MC68HC11 && (ccrValue & ccr::XirqMask) != 0 && !stopped;
  return ((pending & kNmiPending) != 0 && !xirqMasked) ||
         ((pending & (kIrqPending | kDeviceIrq)) != 0 && (ccrValue & ccr::I) == 0);
}

// Lets a pending interrupt in before the next instruction: NMI first, an IRQ only while
// I is clear. On the teaching models an empty vector takes nothing and the request stays
// pending; the exact models take it whatever the vector holds. On the MC68HC11 the NMI
// request is XIRQ, masked by X, and its entry sets X and I. An exact model waiting in WAI
// has stacked its registers already; stopped by STOP, an MC68HC11 that XIRQ wakes while X
// is set goes on after the STOP without an interrupt. Whether one came (or the machine
// woke).
template <CpuModel Model, class Cpu>
[[gnu::always_inline]] constexpr bool takeInterrupt(Cpu& s) {
  constexpr Vectors kVectors = vectorsOf(Model);
  constexpr bool kXirq = Model == CpuModel::MC68HC11;
  bool stacked = false;
  if constexpr (isExact(Model)) {
    if (s.waitMarks != 0) {
      const bool stopped = (s.waitMarks & UndoRecord::kStoppedMark) != 0;
      if (!endsWait(Model, s.pending, s.CCR, stopped)) return false;
      stacked = !stopped;
      s.waitMarks = 0;
      if (kXirq && stopped && (s.pending & kNmiPending) != 0 && flag(s, ccr::XirqMask)) {
        s.pending &= u8(~kNmiPending);
        return true;
      }
    }
  }
  std::uint8_t taken = 0;
  std::uint16_t vector = 0;
  if ((s.pending & kNmiPending) != 0 && !(kXirq && flag(s, ccr::XirqMask))) {
    taken = kNmiPending;
    vector = s.read16(kVectors.nmi);
  } else if ((s.pending & (kIrqPending | kDeviceIrq)) != 0 && !flag(s, ccr::I)) {
    taken = kIrqPending;
    vector = s.read16(kVectors.irq);
  }
  if (taken == 0 || (vector == 0 && !isExact(Model))) return false;
  // A frame WAI stacked already lies above SP: the call stack drops it no later than its RTI.
  s.called(taken == kNmiPending ? FrameKind::Nmi : FrameKind::Irq, s.PC);
  if constexpr (!isExact(Model)) {
    s.CCR |= ccr::I;  // before the frame, so that the stacked CCR has I set
    pushFrame<Model>(s);
  } else if (!stacked) {
    pushFrame<Model>(s);
  }
  s.CCR |= kXirq && taken == kNmiPending ? ccr::I | ccr::XirqMask : ccr::I;
  s.PC = vector;
  s.pending &= u8(~taken);
  // After WAI the registers were stacked in its own cycles.
  if (!stacked) s.cycles += interruptEntryCycles(Model);
  return true;
}


// The MC68HC11's illegal-opcode trap, PC on the opcode's first byte. Out of line: most
// of the codes behind the prefixes take it, and one copy serves them all.
template <CpuModel Model, class Cpu>
[[gnu::noinline]] constexpr void illegalTrap(Cpu& s) {
  pushFrame<Model>(s);
  s.CCR |= ccr::I;
  s.PC = s.read16(vectorsOf(Model).illegal);
}

// ---------------------------------------------------------------------------------------
// One handler per opcode: PC is on the byte after the opcode (and its prefix).

template <CpuModel Model, unsigned Opcode, class Cpu>
[[gnu::always_inline]] constexpr void instruction(Cpu& s) {
  using namespace ccr;
  constexpr unsigned kByte = Opcode & 0xFF;
  constexpr const OpcodeInfo& kInfo = opcodeInfo(Model, static_cast<std::uint16_t>(Opcode));
  constexpr Op kOp = kInfo.op;
  constexpr Reg kReg = kInfo.reg;
  // The address comes from the complete code; the operand length from the byte's page-1
  // mode alone. Bytes beyond it belong to a bit instruction, or are skipped.
  constexpr AddressingMode kMode = kInfo.mode;
  constexpr int kLength = kInfo.operandBytes;
  constexpr int kOwnBytes = kInfo.length - ((Opcode >> 8) != 0 ? 2 : 1) - kLength;
  static_assert(kOwnBytes == 0 || kOp == Op::None || kOp == Op::Illegal || kOp == Op::Bset || kOp == Op::Bclr ||
                kOp == Op::Brset || kOp == Op::Brclr);
  s.cycles += kInfo.cycles;

  // A code the chip does not define reads nothing after its opcode. The MC68HC11 takes
  // the illegal-opcode trap, stacking the address of the opcode's first byte (its prefix);
  // the MC6800 stops before it.
  if constexpr (kOp == Op::Illegal) {
    s.PC = u16(s.PC - ((Opcode >> 8) != 0 ? 2 : 1));
    if constexpr (Model == CpuModel::MC68HC11) {
      illegalTrap<Model>(s);
    } else {
      s.undefined();
    }
    return;
  }

  // The operand as fetched (the opcode byte when there is none) and the effective address
  // (the operand itself outside the memory modes).
  std::uint16_t value = kByte;
  if constexpr (kLength == 1) {
    value = fetch8(s);
  } else if constexpr (kLength == 2) {
    value = fetch16(s);
  }
  std::uint16_t ea = value;
  if constexpr (kMode == IndexedX) {
    ea = u16(s.X + value);
  } else if constexpr (kMode == IndexedY) {
    ea = u16(s.Y + value);
  }
  auto m8 = [&]() -> unsigned {
    if constexpr (kMode == Immediate) return value & 0xFF;
    return s.load8(ea);
  };
  auto m16 = [&]() -> unsigned {
    if constexpr (kMode == Immediate) return value;
    return s.load16(ea);
  };

  // The bit instructions form their address themselves, below.
  constexpr bool kBitOp = kOp == Op::Bset || kOp == Op::Bclr || kOp == Op::Brset || kOp == Op::Brclr;
  if constexpr (kInfo.marksDisplay && !kBitOp) s.displayStore(ea >= kDisplayDirtyFirst && ea <= kDisplayDirtyLast);

  // 8-bit two-operand group
  if constexpr (kOp == Op::Sub) set<kReg>(s, sub8(s, get<kReg>(s), m8(), 0));
  if constexpr (kOp == Op::Cmp) sub8(s, get<kReg>(s), m8(), 0);
  if constexpr (kOp == Op::Sbc) set<kReg>(s, sub8(s, get<kReg>(s), m8(), carry(s)));
  if constexpr (kOp == Op::And) set<kReg>(s, logic8(s, get<kReg>(s) & m8()));
  if constexpr (kOp == Op::Bit) logic8(s, get<kReg>(s) & m8());
  if constexpr (kOp == Op::Lda) set<kReg>(s, logic8(s, m8()));
  if constexpr (kOp == Op::Sta) s.store8(ea, logic8(s, get<kReg>(s)));
  if constexpr (kOp == Op::Eor) set<kReg>(s, logic8(s, get<kReg>(s) ^ m8()));
  if constexpr (kOp == Op::Adc) set<kReg>(s, add8(s, get<kReg>(s), m8(), carry(s)));
  if constexpr (kOp == Op::Ora) set<kReg>(s, logic8(s, get<kReg>(s) | m8()));
  if constexpr (kOp == Op::Add) set<kReg>(s, add8(s, get<kReg>(s), m8(), 0));

  // 16-bit; the teaching models' compares set N and Z only. The MC68HC11's set N, Z, V
  // and C from the subtraction; the MC6800's CPX sets N and V from the subtraction of the
  // high bytes alone, Z from the whole, and leaves C.
  if constexpr (kOp == Op::Subd) s.setD(u16(sub16(s, s.D(), m16())));
  if constexpr (kOp == Op::Addd) s.setD(u16(add16(s, s.D(), m16())));
  if constexpr (kOp == Op::Compare16) {
    if constexpr (Model == CpuModel::MC68HC11) {
      sub16(s, get<kReg>(s), m16());
    } else if constexpr (Model == CpuModel::MC6800) {
      const unsigned x = get<kReg>(s), m = m16();
      const unsigned high = (x >> 8) - (m >> 8);
      setFlags(s, N | Z | V,
               when((high & 0x80) != 0, N) | when(x == m, Z) | flags::subOverflow(x >> 8, m >> 8, high, 0x80));
    } else {
      setFlags(s, N | Z, nz16((get<kReg>(s) - m16()) & 0xFFFF));
    }
  }
  if constexpr (kOp == Op::Load16) set<kReg>(s, load16(s, m16()));
  if constexpr (kOp == Op::Store16) store16(s, ea, load16(s, get<kReg>(s)));

  // read-modify-write
  if constexpr (kOp == Op::Neg || kOp == Op::Com || kOp == Op::Lsr || kOp == Op::Ror ||
                kOp == Op::Asr || kOp == Op::Asl || kOp == Op::Rol || kOp == Op::Dec ||
                kOp == Op::Inc || kOp == Op::Clr) {
    if constexpr (kReg == Reg::Memory) {
      s.store8(ea, modify<kOp>(s, s.load8(ea)));
    } else {
      set<kReg>(s, modify<kOp>(s, get<kReg>(s)));
    }
  }
  if constexpr (kOp == Op::Tst) {
    if constexpr (kReg == Reg::Memory) {
      modify<kOp>(s, s.load8(ea));
    } else {
      modify<kOp>(s, get<kReg>(s));
    }
  }

  // jumps, branches, subroutines, interrupts
  // A jump or branch that leaves PC on its own first byte (prefix included) loops on
  // itself for ever: a branch whose offset is minus its length, a JMP to its own address.
  constexpr int kBackToItself = -static_cast<int>(kInfo.length);
  if constexpr (kOp == Op::Jmp) {
    if (ea == u16(s.PC + kBackToItself)) [[unlikely]] s.selfLoop();
    s.PC = ea;
  }
  if constexpr (kOp == Op::Jsr) {
    s.called(FrameKind::Call, u16(s.PC - kInfo.length));
    push16(s, s.PC);
    s.PC = ea;
  }
  if constexpr (kOp == Op::Bsr) {
    s.called(FrameKind::Call, u16(s.PC - kInfo.length));
    push16(s, s.PC);
    branch(s, value);
  }
  if constexpr (kOp == Op::Branch) {
    if (branchTaken<kByte>(s)) {
      branch(s, value);
      if (static_cast<std::int8_t>(u8(value)) == kBackToItself) [[unlikely]] s.selfLoop();
    }
  }
  if constexpr (kOp == Op::Rts) s.PC = pull16(s);
  if constexpr (kOp == Op::Rti) {  // CCR, B, A, X, (Y on the 68HC11 set), PC
    const std::uint8_t ccr = pull8(s);
    s.CCR = isExact(Model) ? programCcr<Model>(s, ccr) : ccr;
    s.B = pull8(s);
    s.A = pull8(s);
    s.X = pull16(s);
    if constexpr (hasHC11Set(Model)) s.Y = pull16(s);
    s.PC = pull16(s);
  }
  if constexpr (kOp == Op::Swi) {  // the stacked CCR keeps I as it was
    s.called(FrameKind::Swi, u16(s.PC - kInfo.length));
    pushFrame<Model>(s);
    s.CCR |= I;
    s.PC = s.read16(vectorsOf(Model).swi);
  }
  // The exact models stack every register, then wait for an interrupt.
  if constexpr (kOp == Op::Wai && isExact(Model)) pushFrame<Model>(s);
  if constexpr (kOp == Op::Wai) s.wait();
  // STOP with S set is a no-op.
  if constexpr (kOp == Op::Stop) {
    if (!flag(s, S)) s.stop();
  }
  if constexpr (kOp == Op::Hcf) s.halt();

  // inherent register and condition-code instructions
  if constexpr ((kOp == Op::Idiv || kOp == Op::Fdiv) && Model == CpuModel::MC68HC11) {
    // Z from the quotient, C for a division by zero; FDIV sets V when X <= D, IDIV clears
    // it. By zero, and FDIV's overflow: X = 0xFFFF, D as it was.
    const unsigned d = s.D(), x = s.X;
    const bool overflow = kOp == Op::Fdiv && x <= d;
    if (x == 0 || overflow) {
      s.X = 0xFFFF;
    } else {
      const std::uint32_t dividend = kOp == Op::Idiv ? d : std::uint32_t{d} << 16;
      s.X = u16(dividend / x);
      s.setD(u16(dividend % x));
    }
    setFlags(s, Z | V | C, when(s.X == 0, Z) | when(overflow, V) | when(x == 0, C));
  } else if constexpr (kOp == Op::Idiv || kOp == Op::Fdiv) {  // CCR unchanged; by zero: X = 0xFFFF
    if (s.X == 0) {
      s.X = 0xFFFF;
    } else {
      const std::uint32_t dividend = kOp == Op::Idiv ? s.D() : std::uint32_t{s.D()} << 16;
      const std::uint32_t divisor = s.X;
      s.X = u16(dividend / divisor);
      s.setD(u16(dividend % divisor));
    }
  }
  // The teaching models keep V; the MC68HC11 sets it to N XOR C.
  constexpr bool kShiftV = Model == CpuModel::MC68HC11;
  if constexpr (kOp == Op::Lsrd) {  // N <- 0, Z, C <- bit 0
    const unsigned d = s.D();
    s.setD(u16(d >> 1));
    const bool c = (d & 1) != 0;
    setFlags(s, N | Z | C | (kShiftV ? V : 0), when((d >> 1) == 0, Z) | when(c, C) | when(kShiftV && c, V));
  }
  if constexpr (kOp == Op::Asld) {  // N, Z, C <- bit 15
    const unsigned d = s.D();
    const unsigned r = (d << 1) & 0xFFFF;
    s.setD(u16(r));
    const bool c = (d & 0x8000) != 0;
    setFlags(s, N | Z | C | (kShiftV ? V : 0),
             nz16(r) | when(c, C) | when(kShiftV && c != ((r & 0x8000) != 0), V));
  }
  if constexpr (kOp == Op::Tap) s.CCR = isExact(Model) ? programCcr<Model>(s, s.A) : u16((s.A & 0xFF) | Unused);
  if constexpr (kOp == Op::Tpa) s.A = s.CCR & 0xFF;
  if constexpr (kOp == Op::Increment16 || kOp == Op::Decrement16) {  // Z only
    const unsigned r = (get<kReg>(s) + (kOp == Op::Increment16 ? 1u : 0xFFFFu)) & 0xFFFF;
    set<kReg>(s, r);
    setFlags(s, Z, when(r == 0, Z));
  }
  if constexpr (kOp == Op::ClearFlag) s.CCR &= u16(~kInfo.flag);
  if constexpr (kOp == Op::SetFlag) s.CCR |= kInfo.flag;
  if constexpr (kOp == Op::Sba) s.A = u16(sub8(s, s.A, s.B, 0));
  if constexpr (kOp == Op::Cba) sub8(s, s.A, s.B, 0);
  if constexpr (kOp == Op::Nba) {  // A <- A AND B; Z, V <- 0; N and C kept
    s.A = s.A & s.B;
    setFlags(s, Z | V, when(s.A == 0, Z));
  }
  if constexpr (kOp == Op::Tab) s.B = u16(logic8(s, s.A));
  if constexpr (kOp == Op::Tba) s.A = u16(logic8(s, s.B));
  if constexpr (kOp == Op::Daa) {  // decimal adjust of A after an addition
    const unsigned a = s.A;
    const unsigned low = a & 0x0F;
    const unsigned high = a >> 4;
    unsigned correction = 0;
    bool carryOut = flag(s, C);
    if (flag(s, H) || low > 9) correction |= 0x06;
    if (carryOut || high > 9 || (high >= 9 && low > 9)) {
      correction |= 0x60;
      carryOut = true;
    }
    const unsigned r = (a + correction) & 0xFF;
    s.A = u16(r);
    setFlags(s, N | Z | V | C, nz8(r) | when(carryOut, C));
  }
  if constexpr (kOp == Op::Aba) s.A = u16(add8(s, s.A, s.B, 0));
  if constexpr (kOp == Op::Tsx) set<kReg>(s, s.SP + 1u);
  if constexpr (kOp == Op::Txs) s.SP = u16(get<kReg>(s) - 1u);
  if constexpr (kOp == Op::Ins) s.SP = u16(s.SP + 1);
  if constexpr (kOp == Op::Des) s.SP = u16(s.SP - 1);
  if constexpr (kOp == Op::Push) {
    if constexpr (kReg == Reg::A || kReg == Reg::B) {
      push8(s, get<kReg>(s));
    } else {
      push16(s, get<kReg>(s));
    }
  }
  if constexpr (kOp == Op::Pull) {
    if constexpr (kReg == Reg::A || kReg == Reg::B) {
      set<kReg>(s, pull8(s));
    } else {
      set<kReg>(s, pull16(s));
    }
  }
  if constexpr (kOp == Op::Abx) set<kReg>(s, get<kReg>(s) + s.B);
  if constexpr (kOp == Op::Mul) {  // CCR unchanged; the MC68HC11 sets C from bit 7 of B
    s.setD(u16((s.A & 0xFF) * (s.B & 0xFF)));
    if constexpr (Model == CpuModel::MC68HC11) setFlags(s, C, when((s.B & 0x80) != 0, C));
  }
  if constexpr (kOp == Op::Exchange) {
    const std::uint16_t d = s.D();
    s.setD(get<kReg>(s));
    set<kReg>(s, d);
  }

  // Bit instructions carry the address (direct) or offset (indexed), the mask and, for
  // the branches, an offset counted from the address after the instruction.
  if constexpr (kBitOp) {
    const std::uint8_t first = fetch8(s);
    std::uint16_t address = first;
    if constexpr (kReg == Reg::X || kReg == Reg::Y) address = u16(get<kReg>(s) + first);
    const unsigned mask = fetch8(s);
    const unsigned m = s.load8(address);
    if constexpr (kOp == Op::Brset || kOp == Op::Brclr) {
      const std::uint8_t offset = fetch8(s);
      const unsigned tested = kOp == Op::Brset ? (~m & mask) : (m & mask);
      if (tested == 0) {
        branch(s, offset);
      }
    } else {
      const unsigned r = kOp == Op::Bset ? (m | mask) : (m & ~mask & 0xFFu);
      if constexpr (kInfo.marksDisplay) s.displayStore(address >= kDisplayDirtyFirst && address <= kDisplayDirtyLast);
      s.store8(address, r);
      setFlags(s, N | Z | V, nz8(r));
    }
  }

  // No entry: behind a prefix the bit-instruction bytes still carry their mask and
  // offset bytes, which the common fetch above did not take.
  if constexpr (kOp == Op::None && kOwnBytes > 0) s.PC = u16(s.PC + kOwnBytes);
}

}  // namespace tavrin::execute
