#include "emulator/CpuCore.h"

#include <array>
#include <utility>

#include "emulator/Flags.h"
#include "machine/InstructionTable.h"

// The instruction set is one table, `semanticOf`, that names for every opcode of each
// model what it does (an operation and the register it works on). From it, and from the
// opcode table's addressing modes and lengths, one handler per opcode is generated at
// compile time; executeNext dispatches to it with a single indirect call. Everything a
// handler needs (mode, operand length, register, whether it can touch the display) is a
// constant of its instantiation.

namespace tavrin {

namespace {

using flags::nz16;
using flags::nz8;
using flags::when;
using namespace ccr;

constexpr std::uint16_t u16(unsigned value) { return static_cast<std::uint16_t>(value); }
constexpr std::uint8_t u8(unsigned value) { return static_cast<std::uint8_t>(value); }

// ---------------------------------------------------------------------------------------
// What each opcode does

enum class Op : std::uint8_t {
  None,
  // 8-bit two-operand group, on A or B
  Sub, Cmp, Sbc, And, Bit, Lda, Sta, Eor, Adc, Ora, Add,
  // 16-bit
  Subd, Addd, Compare16, Load16, Store16,
  // read-modify-write, on A, B or memory
  Neg, Com, Lsr, Ror, Asr, Asl, Rol, Dec, Inc, Tst, Clr,
  // jumps and branches
  Jmp, Jsr, Bsr, Branch, Rts, Rti, Swi, Wai, Hcf,
  // inherent
  Idiv, Fdiv, Lsrd, Asld, Tap, Tpa, Increment16, Decrement16, ClearFlag, SetFlag,
  Sba, Cba, Nba, Tab, Tba, Daa, Aba, Tsx, Txs, Ins, Des, Push, Pull, Abx, Mul, Exchange,
  // M6811 bit instructions
  Bset, Bclr, Brset, Brclr,
};

enum class Reg : std::uint8_t { None, A, B, D, X, Y, SP, Memory };

struct Semantic {
  Op op = Op::None;
  Reg reg = Reg::None;
  std::uint8_t flag = 0;  // ClearFlag, SetFlag
};

constexpr Semantic kNone{};

// The two-operand digits 0-2 and 4-B.
constexpr Op twoOperandOp(unsigned digit) {
  constexpr Op ops[16] = {Op::Sub, Op::Cmp, Op::Sbc, Op::None, Op::And, Op::Bit,
                          Op::Lda, Op::Sta, Op::Eor, Op::Adc, Op::Ora, Op::Add,
                          Op::None, Op::None, Op::None, Op::None};
  return ops[digit];
}

constexpr Op readModifyWriteOp(unsigned digit) {
  constexpr Op ops[16] = {Op::Neg, Op::None, Op::None, Op::Com, Op::Lsr, Op::None,
                          Op::Ror, Op::Asr, Op::Asl, Op::Rol, Op::Dec, Op::None,
                          Op::Inc, Op::Tst, Op::Jmp, Op::Clr};
  return ops[digit];
}

// Page 1 of a model.
constexpr Semantic pageOneSemantic(CpuModel model, unsigned op) {
  const bool m6811 = model == CpuModel::M6811;
  const unsigned digit = op & 0x0F;
  if (op >= 0x80) {
    const bool sideA = op < 0xC0;
    const Reg acc = sideA ? Reg::A : Reg::B;
    switch (digit) {
      case 0x3:
        if (sideA) return m6811 ? Semantic{Op::Subd, Reg::D} : kNone;
        return {Op::Addd, Reg::D};
      case 0xC: return sideA ? Semantic{Op::Compare16, Reg::X} : Semantic{Op::Load16, Reg::D};
      case 0xD:
        if (op == 0x8D) return {Op::Bsr};
        if (op == 0x9D) return m6811 ? Semantic{Op::Jsr} : Semantic{Op::Hcf};
        if (sideA) return {Op::Jsr};
        if (op == 0xCD) return kNone;  // a page prefix on the M6811
        if (op == 0xDD) return m6811 ? Semantic{Op::Store16, Reg::D} : Semantic{Op::Hcf};
        return {Op::Store16, Reg::D};
      case 0xE: return {Op::Load16, sideA ? Reg::SP : Reg::X};
      case 0xF:
        if (op == 0x8F && m6811) return {Op::Exchange, Reg::X};  // XGDX
        return {Op::Store16, sideA ? Reg::SP : Reg::X};          // 0x8F on the M6800: STS
      default: return {twoOperandOp(digit), acc};
    }
  }
  if (op >= 0x60) {
    const Op rmw = readModifyWriteOp(digit);
    return rmw == Op::None ? kNone : Semantic{rmw, Reg::Memory};
  }
  if (op >= 0x40) {
    const Op rmw = readModifyWriteOp(digit);
    if (rmw == Op::None || rmw == Op::Jmp) return kNone;
    return {rmw, op < 0x50 ? Reg::A : Reg::B};
  }
  if (op >= 0x20 && op <= 0x2F) return {Op::Branch};
  switch (op) {
    case 0x02: return {Op::Idiv};
    case 0x03: return {Op::Fdiv};
    case 0x04: return {Op::Lsrd};
    case 0x05: return {Op::Asld};
    case 0x06: return {Op::Tap};
    case 0x07: return {Op::Tpa};
    case 0x08: return {Op::Increment16, Reg::X};
    case 0x09: return {Op::Decrement16, Reg::X};
    case 0x0A: return {Op::ClearFlag, Reg::None, V};
    case 0x0B: return {Op::SetFlag, Reg::None, V};
    case 0x0C: return {Op::ClearFlag, Reg::None, C};
    case 0x0D: return {Op::SetFlag, Reg::None, C};
    case 0x0E: return {Op::ClearFlag, Reg::None, I};
    case 0x0F: return {Op::SetFlag, Reg::None, I};
    case 0x10: return {Op::Sba};
    case 0x11: return {Op::Cba};
    case 0x12: return m6811 ? Semantic{Op::Brset, Reg::None} : kNone;  // direct
    case 0x13: return m6811 ? Semantic{Op::Brclr, Reg::None} : kNone;
    case 0x14: return {Op::Nba};
    case 0x15: return m6811 ? Semantic{Op::Bclr, Reg::None} : kNone;
    case 0x16: return {Op::Tab};
    case 0x17: return {Op::Tba};
    case 0x19: return {Op::Daa};
    case 0x1B: return {Op::Aba};
    case 0x1C: return m6811 ? Semantic{Op::Bset, Reg::X} : kNone;  // indexed
    case 0x1D: return m6811 ? Semantic{Op::Bclr, Reg::X} : kNone;
    case 0x1E: return m6811 ? Semantic{Op::Brset, Reg::X} : kNone;
    case 0x1F: return m6811 ? Semantic{Op::Brclr, Reg::X} : kNone;
    case 0x30: return {Op::Tsx, Reg::X};
    case 0x31: return {Op::Ins};
    case 0x32: return {Op::Pull, Reg::A};
    case 0x33: return {Op::Pull, Reg::B};
    case 0x34: return {Op::Des};
    case 0x35: return {Op::Txs, Reg::X};
    case 0x36: return {Op::Push, Reg::A};
    case 0x37: return {Op::Push, Reg::B};
    case 0x38: return {Op::Pull, Reg::X};
    case 0x39: return {Op::Rts};
    case 0x3A: return {Op::Abx, Reg::X};
    case 0x3B: return {Op::Rti};
    case 0x3C: return {Op::Push, Reg::X};
    case 0x3D: return {Op::Mul};
    case 0x3E: return {Op::Wai};
    case 0x3F: return {Op::Swi};
    default: return kNone;  // 0x00, NOP 0x01 and the codes without an entry
  }
}

// The M6811's prefixed pages. Most of page 0x18 is the page-1 instruction of the same
// byte with Y in place of X.
constexpr Semantic prefixedSemantic(unsigned page, unsigned op) {
  if (page == 0x18) {
    switch (op) {
      case 0x08: return {Op::Increment16, Reg::Y};
      case 0x09: return {Op::Decrement16, Reg::Y};
      case 0x1C: return {Op::Bset, Reg::Y};
      case 0x1D: return {Op::Bclr, Reg::Y};
      case 0x1E: return {Op::Brset, Reg::Y};
      case 0x1F: return {Op::Brclr, Reg::Y};
      case 0x30: return {Op::Tsx, Reg::Y};
      case 0x35: return {Op::Txs, Reg::Y};
      case 0x38: return {Op::Pull, Reg::Y};
      case 0x3A: return {Op::Abx, Reg::Y};
      case 0x3C: return {Op::Push, Reg::Y};
      case 0x8F: return {Op::Exchange, Reg::Y};
      case 0x8C: case 0x9C: case 0xAC: case 0xBC: return {Op::Compare16, Reg::Y};
      case 0xCE: case 0xDE: case 0xEE: case 0xFE: return {Op::Load16, Reg::Y};
      case 0xCF: case 0xDF: case 0xEF: case 0xFF: return {Op::Store16, Reg::Y};
      default: break;
    }
    const unsigned column = op & 0xF0;
    if (column == 0x60 || column == 0xA0 || column == 0xE0) {
      return pageOneSemantic(CpuModel::M6811, op);
    }
    return kNone;
  }
  if (page == 0x1A) {
    switch (op) {
      case 0x83: case 0x93: case 0xA3: case 0xB3: return {Op::Compare16, Reg::D};
      case 0xAC: return {Op::Compare16, Reg::Y};
      case 0xEE: return {Op::Load16, Reg::Y};
      case 0xEF: return {Op::Store16, Reg::Y};
      default: return kNone;
    }
  }
  switch (op) {  // page 0xCD
    case 0xA3: return {Op::Compare16, Reg::D};
    case 0xAC: return {Op::Compare16, Reg::X};
    case 0xEE: return {Op::Load16, Reg::X};
    case 0xEF: return {Op::Store16, Reg::X};
    default: return kNone;
  }
}

constexpr Semantic semanticOf(CpuModel model, unsigned opcode) {
  const unsigned page = opcode >> 8;
  return page == 0 ? pageOneSemantic(model, opcode) : prefixedSemantic(page, opcode & 0xFF);
}

// A store-shaped or read-modify-write opcode marks the display dirty when its effective
// address lies in 0xFB00..0xFF40. The test looks at the full opcode, prefix included.
// The bit instructions never do.
constexpr bool displayShaped(CpuModel model, unsigned opcode) {
  const Op op = semanticOf(model, opcode).op;
  if (op == Op::Bset || op == Op::Bclr || op == Op::Brset || op == Op::Brclr) return false;
  const unsigned low = opcode & 0x0F;
  const bool store = opcode > 0x80 && (low == 0x7 || low == 0xF);
  const bool readModifyWrite = (opcode & 0xFFF0) == 0x60 || (opcode & 0xFFF0) == 0x70;
  return store || readModifyWrite;
}

// ---------------------------------------------------------------------------------------
// The machine as a handler sees it

struct Operand {
  std::uint16_t ea;     // effective address; the operand itself outside the memory modes
  std::uint16_t value;  // the operand as fetched, or the opcode byte when there is none
};

// The program counter travels through a handler in a machine register, as `pc`, and is
// stored back once at its end.
[[gnu::always_inline]] inline std::uint8_t fetch8(const MachineState& s, std::uint16_t& pc) {
  return s.memory[pc++];
}
[[gnu::always_inline]] inline std::uint16_t fetch16(const MachineState& s, std::uint16_t& pc) {
  const std::uint8_t hi = fetch8(s, pc);
  return u16(hi << 8 | fetch8(s, pc));
}
[[gnu::always_inline]] inline void push8(MachineState& s, unsigned v) { s.memory[s.SP--] = u8(v); }
[[gnu::always_inline]] inline std::uint8_t pull8(MachineState& s) { return s.memory[++s.SP]; }
[[gnu::always_inline]] inline void push16(MachineState& s, unsigned v) {  // low byte first: reads big-endian
  push8(s, v);
  push8(s, v >> 8);
}
[[gnu::always_inline]] inline std::uint16_t pull16(MachineState& s) {
  const std::uint8_t hi = pull8(s);
  return u16(hi << 8 | pull8(s));
}
[[gnu::always_inline]] inline void setFlags(MachineState& s, std::uint8_t affected, std::uint8_t set) {
  s.CCR = flags::update(s.CCR, affected, set);
}
[[gnu::always_inline]] inline bool flag(const MachineState& s, std::uint8_t bit) { return (s.CCR & bit) != 0; }
[[gnu::always_inline]] inline unsigned carry(const MachineState& s) { return s.CCR & C; }

template <Reg R>
[[gnu::always_inline]] inline std::uint16_t get(const MachineState& s) {
  if constexpr (R == Reg::A) return s.A;
  if constexpr (R == Reg::B) return s.B;
  if constexpr (R == Reg::D) return s.D();
  if constexpr (R == Reg::X) return s.X;
  if constexpr (R == Reg::Y) return s.Y;
  if constexpr (R == Reg::SP) return s.SP;
  return 0;
}
template <Reg R>
[[gnu::always_inline]] inline void set(MachineState& s, unsigned v) {
  if constexpr (R == Reg::A) s.A = u16(v & 0xFF);
  if constexpr (R == Reg::B) s.B = u16(v & 0xFF);
  if constexpr (R == Reg::D) s.setD(u16(v));
  if constexpr (R == Reg::X) s.X = u16(v);
  if constexpr (R == Reg::Y) s.Y = u16(v);
  if constexpr (R == Reg::SP) s.SP = u16(v);
}

// --- condition-code helpers ------------------------------------------------------------

[[gnu::always_inline]] inline unsigned add8(MachineState& s, unsigned x, unsigned m, unsigned carryIn) {
  const unsigned w = x + m + carryIn;
  setFlags(s, H | N | Z | V | C,
           flags::halfCarry(x, m, w) | nz8(w) | flags::addOverflow(x, m, w, 0x80) |
               flags::carry(w, 0x80));
  return w & 0xFF;
}
[[gnu::always_inline]] inline unsigned sub8(MachineState& s, unsigned x, unsigned m, unsigned borrowIn) {
  const unsigned w = x - m - borrowIn;
  setFlags(s, N | Z | V | C, nz8(w) | flags::subOverflow(x, m, w, 0x80) | flags::carry(w, 0x80));
  return w & 0xFF;
}
[[gnu::always_inline]] inline unsigned logic8(MachineState& s, unsigned r) {  // AND, BIT, EOR, OR, loads, stores, TAB
  setFlags(s, N | Z | V, nz8(r));
  return r;
}
[[gnu::always_inline]] inline unsigned add16(MachineState& s, unsigned x, unsigned m) {
  const unsigned w = x + m;
  setFlags(s, N | Z | V | C,
           nz16(w) | flags::addOverflow(x, m, w, 0x8000) | flags::carry(w, 0x8000));
  return w & 0xFFFF;
}
[[gnu::always_inline]] inline unsigned sub16(MachineState& s, unsigned x, unsigned m) {
  const unsigned w = x - m;
  setFlags(s, N | Z | V | C,
           nz16(w) | flags::subOverflow(x, m, w, 0x8000) | flags::carry(w, 0x8000));
  return w & 0xFFFF;
}
[[gnu::always_inline]] inline unsigned load16(MachineState& s, unsigned v) {
  setFlags(s, N | Z | V, nz16(v));
  return v;
}

// The read-modify-write operations (H is never changed). The shifts set V from N XOR C
// as they have just been set.
[[gnu::always_inline]] inline unsigned shifted(MachineState& s, unsigned r, bool carryOut) {
  const std::uint8_t nz = nz8(r);
  setFlags(s, N | Z | V | C, nz | when(((nz & N) != 0) != carryOut, V) | when(carryOut, C));
  return r;
}
template <Op O>
[[gnu::always_inline]] inline unsigned modify(MachineState& s, unsigned m) {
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

[[gnu::always_inline]] inline bool branchTaken(const MachineState& s, unsigned op) {
  const bool c = flag(s, C), z = flag(s, Z), n = flag(s, N), v = flag(s, V);
  switch (op) {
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
[[gnu::always_inline]] inline void branch(std::uint16_t& pc, unsigned offset) {
  pc = u16(pc + static_cast<std::int8_t>(u8(offset)));
}

// PC, [Y], X, A, B, CCR: 9 bytes on the M6811, 7 on the M6800.
[[gnu::always_inline]] inline void pushFrame(MachineState& s, std::uint16_t pc) {
  push16(s, pc);
  if (s.cpuModel == CpuModel::M6811) push16(s, s.Y);
  push16(s, s.X);
  push8(s, s.A);
  push8(s, s.B);
  push8(s, s.CCR);
}

void takeInterrupt(MachineState& s) {
  std::uint8_t taken = 0;
  std::uint16_t vector = 0;
  if ((s.pendingInterrupts & kNmiPending) != 0) {
    taken = kNmiPending;
    vector = s.read16(kNmiVector);
  } else if ((s.pendingInterrupts & kIrqPending) != 0 && !flag(s, I)) {
    taken = kIrqPending;
    vector = s.read16(kIrqVector);
  }
  // An empty vector takes nothing; the request stays pending.
  if (taken == 0 || vector == 0) return;
  s.CCR |= I;  // before the frame, so that the stacked CCR has I set
  pushFrame(s, s.PC);
  s.PC = vector;
  s.pendingInterrupts &= u8(~taken);
}

// ---------------------------------------------------------------------------------------
// One handler per opcode

template <CpuModel Model, unsigned Opcode>
std::uint16_t execute(MachineState& s, std::uint16_t pc) {
  constexpr unsigned kByte = Opcode & 0xFF;
  constexpr Semantic kSem = semanticOf(Model, Opcode);
  constexpr Op kOp = kSem.op;
  constexpr Reg kReg = kSem.reg;
  // The address comes from the complete code; the operand length from the byte's page-1
  // mode alone.
  constexpr AddressingMode kMode = addressingModeOf(Opcode, Model);
  constexpr int kLength = Opcode == 0 ? 0 : operandLength(kByte, addressingModeOf(kByte, Model));

  Operand o{kByte, kByte};
  if constexpr (kLength == 1) {
    o.value = fetch8(s, pc);
  } else if constexpr (kLength == 2) {
    o.value = fetch16(s, pc);
  }
  if constexpr (kMode == IndexedX) {
    o.ea = u16(s.X + o.value);
  } else if constexpr (kMode == IndexedY) {
    o.ea = u16(s.Y + o.value);
  } else {
    o.ea = o.value;
  }
  auto m8 = [&s, o]() -> unsigned { return kMode == Immediate ? (o.value & 0xFF) : s.memory[o.ea]; };
  auto m16 = [&s, o]() -> unsigned { return kMode == Immediate ? o.value : s.read16(o.ea); };

  if constexpr (displayShaped(Model, Opcode)) {
    s.displayDirty = o.ea >= kDisplayDirtyFirst && o.ea <= kDisplayDirtyLast;
  } else {
    s.displayDirty = false;
  }

  // 8-bit two-operand group
  if constexpr (kOp == Op::Sub) set<kReg>(s, sub8(s, get<kReg>(s), m8(), 0));
  if constexpr (kOp == Op::Cmp) sub8(s, get<kReg>(s), m8(), 0);
  if constexpr (kOp == Op::Sbc) set<kReg>(s, sub8(s, get<kReg>(s), m8(), carry(s)));
  if constexpr (kOp == Op::And) set<kReg>(s, logic8(s, get<kReg>(s) & m8()));
  if constexpr (kOp == Op::Bit) logic8(s, get<kReg>(s) & m8());
  if constexpr (kOp == Op::Lda) set<kReg>(s, logic8(s, m8()));
  if constexpr (kOp == Op::Sta) s.memory[o.ea] = u8(logic8(s, get<kReg>(s)));
  if constexpr (kOp == Op::Eor) set<kReg>(s, logic8(s, get<kReg>(s) ^ m8()));
  if constexpr (kOp == Op::Adc) set<kReg>(s, add8(s, get<kReg>(s), m8(), carry(s)));
  if constexpr (kOp == Op::Ora) set<kReg>(s, logic8(s, get<kReg>(s) | m8()));
  if constexpr (kOp == Op::Add) set<kReg>(s, add8(s, get<kReg>(s), m8(), 0));

  // 16-bit; the compares set N and Z only
  if constexpr (kOp == Op::Subd) s.setD(u16(sub16(s, s.D(), m16())));
  if constexpr (kOp == Op::Addd) s.setD(u16(add16(s, s.D(), m16())));
  if constexpr (kOp == Op::Compare16) setFlags(s, N | Z, nz16((get<kReg>(s) - m16()) & 0xFFFF));
  if constexpr (kOp == Op::Load16) set<kReg>(s, load16(s, m16()));
  if constexpr (kOp == Op::Store16) s.write16(o.ea, u16(load16(s, get<kReg>(s))));

  // read-modify-write
  if constexpr (kOp == Op::Neg || kOp == Op::Com || kOp == Op::Lsr || kOp == Op::Ror ||
                kOp == Op::Asr || kOp == Op::Asl || kOp == Op::Rol || kOp == Op::Dec ||
                kOp == Op::Inc || kOp == Op::Clr) {
    if constexpr (kReg == Reg::Memory) {
      s.memory[o.ea] = u8(modify<kOp>(s, s.memory[o.ea]));
    } else {
      set<kReg>(s, modify<kOp>(s, get<kReg>(s)));
    }
  }
  if constexpr (kOp == Op::Tst) {
    if constexpr (kReg == Reg::Memory) {
      modify<kOp>(s, s.memory[o.ea]);
    } else {
      modify<kOp>(s, get<kReg>(s));
    }
  }

  // jumps, branches, subroutines, interrupts
  if constexpr (kOp == Op::Jmp) pc = o.ea;
  if constexpr (kOp == Op::Jsr) {
    push16(s, pc);
    pc = o.ea;
  }
  if constexpr (kOp == Op::Bsr) {
    push16(s, pc);
    branch(pc, o.value);
  }
  if constexpr (kOp == Op::Branch) {
    if (branchTaken(s, kByte)) branch(pc, o.value);
  }
  if constexpr (kOp == Op::Rts) pc = pull16(s);
  if constexpr (kOp == Op::Rti) {  // CCR, B, A, X, (Y on the M6811), PC
    s.CCR = pull8(s);
    s.B = pull8(s);
    s.A = pull8(s);
    s.X = pull16(s);
    if constexpr (Model == CpuModel::M6811) s.Y = pull16(s);
    pc = pull16(s);
  }
  if constexpr (kOp == Op::Swi) {  // the stacked CCR keeps I as it was
    pushFrame(s, pc);
    s.CCR |= I;
    pc = s.read16(kSwiVector);
  }
  if constexpr (kOp == Op::Wai) s.waitingForInput = true;
  if constexpr (kOp == Op::Hcf) s.halted = true;

  // inherent register and condition-code instructions
  if constexpr (kOp == Op::Idiv || kOp == Op::Fdiv) {  // CCR unchanged; by zero: X = 0xFFFF
    if (s.X == 0) {
      s.X = 0xFFFF;
    } else {
      const std::uint32_t dividend = kOp == Op::Idiv ? s.D() : std::uint32_t{s.D()} << 16;
      const std::uint32_t divisor = s.X;
      s.X = u16(dividend / divisor);
      s.setD(u16(dividend % divisor));
    }
  }
  if constexpr (kOp == Op::Lsrd) {  // N <- 0, Z, C <- bit 0; V kept
    const unsigned d = s.D();
    s.setD(u16(d >> 1));
    setFlags(s, N | Z | C, when((d >> 1) == 0, Z) | when((d & 1) != 0, C));
  }
  if constexpr (kOp == Op::Asld) {  // N, Z, C <- bit 15; V kept
    const unsigned d = s.D();
    const unsigned r = (d << 1) & 0xFFFF;
    s.setD(u16(r));
    setFlags(s, N | Z | C, nz16(r) | when((d & 0x8000) != 0, C));
  }
  if constexpr (kOp == Op::Tap) s.CCR = u16((s.A & 0xFF) | Unused);
  if constexpr (kOp == Op::Tpa) s.A = s.CCR & 0xFF;
  if constexpr (kOp == Op::Increment16 || kOp == Op::Decrement16) {  // Z only
    const unsigned r = (get<kReg>(s) + (kOp == Op::Increment16 ? 1u : 0xFFFFu)) & 0xFFFF;
    set<kReg>(s, r);
    setFlags(s, Z, when(r == 0, Z));
  }
  if constexpr (kOp == Op::ClearFlag) s.CCR &= u16(~kSem.flag);
  if constexpr (kOp == Op::SetFlag) s.CCR |= kSem.flag;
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
  if constexpr (kOp == Op::Mul) s.setD(u16((s.A & 0xFF) * (s.B & 0xFF)));  // CCR unchanged
  if constexpr (kOp == Op::Exchange) {
    const std::uint16_t d = s.D();
    s.setD(get<kReg>(s));
    set<kReg>(s, d);
  }

  // Bit instructions carry the address (direct) or offset (indexed), the mask and, for
  // the branches, an offset counted from the address after the instruction.
  if constexpr (kOp == Op::Bset || kOp == Op::Bclr || kOp == Op::Brset || kOp == Op::Brclr) {
    const std::uint8_t first = fetch8(s, pc);
    std::uint16_t ea = first;
    if constexpr (kReg == Reg::X || kReg == Reg::Y) ea = u16(get<kReg>(s) + first);
    const unsigned mask = fetch8(s, pc);
    const unsigned m = s.memory[ea];
    if constexpr (kOp == Op::Brset || kOp == Op::Brclr) {
      const std::uint8_t offset = fetch8(s, pc);
      const unsigned tested = kOp == Op::Brset ? (~m & mask) : (m & mask);
      if (tested == 0) branch(pc, offset);
    } else {
      const unsigned r = kOp == Op::Bset ? (m | mask) : (m & ~mask & 0xFFu);
      s.memory[ea] = u8(r);
      setFlags(s, N | Z | V, nz8(r));
    }
  }

  // No entry: behind a prefix the bit-instruction bytes still carry their mask and
  // offset bytes, which the common fetch above did not take.
  if constexpr (kOp == Op::None && (Opcode >> 8) != 0) {
    constexpr int kExtra = fetchLength(kByte, Model) - kLength;
    if constexpr (kExtra > 0) pc = u16(pc + kExtra);
  }
  s.PC = pc;
  return static_cast<std::uint16_t>(Opcode);
}

// A handler executes one opcode, given the address after its opcode byte, and returns the
// full opcode, the IR value.
using Handler = std::uint16_t (*)(MachineState&, std::uint16_t);
using HandlerTable = std::array<Handler, 256>;

template <CpuModel Model, unsigned Page, std::size_t... Bytes>
constexpr HandlerTable makeTable(std::index_sequence<Bytes...>) {
  return {&execute<Model, (Page << 8) | static_cast<unsigned>(Bytes)>...};
}
template <CpuModel Model, unsigned Page>
constexpr HandlerTable kHandlers = makeTable<Model, Page>(std::make_index_sequence<256>{});

// A page prefix fetches the next byte and dispatches to the page's handlers.
template <unsigned Page>
std::uint16_t prefixed(MachineState& s, std::uint16_t pc) {
  const std::uint8_t op = fetch8(s, pc);
  return kHandlers<CpuModel::M6811, Page>[op](s, pc);
}

constexpr HandlerTable withPrefixes(HandlerTable table) {
  table[0x18] = &prefixed<0x18>;
  table[0x1A] = &prefixed<0x1A>;
  table[0xCD] = &prefixed<0xCD>;
  return table;
}

// Page 1 of each model, indexed by CpuModel.
constexpr std::array<HandlerTable, 2> kPageOne = {
    kHandlers<CpuModel::M6800, 0>,
    withPrefixes(kHandlers<CpuModel::M6811, 0>),
};

}  // namespace

std::uint16_t CpuCore::executeNext() {
  MachineState& s = s_;
  // One test on the fast path for the two rare cases.
  if ((s.pendingInterrupts | static_cast<unsigned>(s.halted)) != 0) [[unlikely]] {
    if (s.halted) return 0;
    takeInterrupt(s);
  }
  std::uint16_t pc = s.PC;
  const std::uint8_t op = fetch8(s, pc);
  return kPageOne[static_cast<std::size_t>(s.cpuModel)][op](s, pc);
}

}  // namespace tavrin
