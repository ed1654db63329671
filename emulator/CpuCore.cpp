#include "emulator/CpuCore.h"

#include <array>

#include "emulator/Flags.h"
#include "machine/InstructionTable.h"

namespace tavrin {

namespace {

using flags::nz16;
using flags::nz8;
using flags::when;
using namespace ccr;

struct Decode {
  AddressingMode mode;
  std::uint8_t length;  // operand bytes fetched by the common decode
};

// Page-1 decode table of a model. The M6811 bit instructions decode as Inherent here;
// their handlers fetch their own address, mask and offset bytes.
constexpr std::array<Decode, 256> makeDecodeTable(CpuModel model) {
  std::array<Decode, 256> table{};
  for (unsigned op = 0; op < 256; ++op) {
    const auto byte = static_cast<std::uint8_t>(op);
    const AddressingMode mode = addressingModeOf(byte, model);
    table[op] = {mode, static_cast<std::uint8_t>(op == 0 ? 0 : operandLength(byte, mode))};
  }
  return table;
}
constexpr auto kDecode6800 = makeDecodeTable(CpuModel::M6800);
constexpr auto kDecode6811 = makeDecodeTable(CpuModel::M6811);

// A store-shaped or read-modify-write opcode marks the display dirty when its effective
// address lies in 0xFB00..0xFF40. The test looks at the full opcode, prefix included.
constexpr bool displayShaped(unsigned opcode) {
  const unsigned low = opcode & 0x0F;
  const bool store = opcode > 0x80 && (low == 0x7 || low == 0xF);
  const bool readModifyWrite = (opcode & 0xFFF0) == 0x60 || (opcode & 0xFFF0) == 0x70;
  return store || readModifyWrite;
}
constexpr auto kDisplayShaped = [] {
  std::array<bool, 256> table{};
  for (unsigned op = 0; op < 256; ++op) table[op] = displayShaped(op);
  return table;
}();

constexpr bool inDisplay(std::uint16_t address) {
  return address >= kDisplayDirtyFirst && address <= kDisplayDirtyLast;
}

constexpr std::uint16_t u16(unsigned value) { return static_cast<std::uint16_t>(value); }
constexpr std::uint8_t u8(unsigned value) { return static_cast<std::uint8_t>(value); }

// One instruction's work on the machine. Everything here is inlined into executeNext.
class Executor {
 public:
  explicit Executor(MachineState& state) : s(state) {}

  std::uint16_t run();

 private:
  struct Operand {
    std::uint16_t ea;     // effective address; the operand itself outside the memory modes
    std::uint16_t value;  // the operand as fetched, or the opcode byte when none is
  };

  // --- memory and stack --------------------------------------------------------------
  std::uint8_t fetch8() { return s.memory[s.PC++]; }
  std::uint16_t fetch16() {
    const std::uint8_t hi = fetch8();
    return u16(hi << 8 | fetch8());
  }
  [[nodiscard]] std::uint8_t rd(std::uint16_t a) const { return s.memory[a]; }
  void wr(std::uint16_t a, std::uint8_t v) { s.memory[a] = v; }
  void push8(std::uint8_t v) { s.memory[s.SP--] = v; }
  std::uint8_t pull8() { return s.memory[++s.SP]; }
  void push16(std::uint16_t v) {  // low byte first, so the value reads big-endian
    push8(u8(v));
    push8(u8(v >> 8));
  }
  std::uint16_t pull16() {
    const std::uint8_t hi = pull8();
    return u16(hi << 8 | pull8());
  }

  // --- condition codes ----------------------------------------------------------------
  void setFlags(std::uint8_t affected, std::uint8_t set) {
    s.CCR = flags::update(s.CCR, affected, set);
  }
  [[nodiscard]] bool flag(std::uint8_t bit) const { return (s.CCR & bit) != 0; }
  [[nodiscard]] unsigned carry() const { return s.CCR & C; }

  // --- operands -----------------------------------------------------------------------
  Operand decode(AddressingMode mode, std::uint8_t opcodeByte, unsigned length) {
    std::uint16_t value = opcodeByte;
    if (length == 1) {
      value = fetch8();
    } else if (length == 2) {
      value = fetch16();
    }
    switch (mode) {
      case IndexedX: return {u16(s.X + value), value};
      case IndexedY: return {u16(s.Y + value), value};
      default: return {value, value};  // Direct and Extended address the operand itself
    }
  }
  // The 8-bit memory operand: the immediate byte or the byte at the address.
  [[nodiscard]] std::uint8_t m8(AddressingMode mode, Operand o) const {
    return mode == Immediate ? u8(o.value) : rd(o.ea);
  }
  [[nodiscard]] std::uint16_t m16(AddressingMode mode, Operand o) const {
    return mode == Immediate ? o.value : s.read16(o.ea);
  }

  // --- 8-bit arithmetic ---------------------------------------------------------------
  std::uint8_t add8(unsigned x, unsigned m, unsigned carryIn) {
    const unsigned r = (x + m + carryIn) & 0xFF;
    setFlags(H | N | Z | V | C, when(flags::halfCarry(x, m, r), H) | nz8(r) |
                                    when(flags::addOverflow(x, m, r, 0x80), V) |
                                    when(flags::addCarry(x, m, r, 0x80), C));
    return u8(r);
  }
  std::uint8_t sub8(unsigned x, unsigned m, unsigned borrowIn) {
    const unsigned r = (x - m - borrowIn) & 0xFF;
    setFlags(N | Z | V | C, nz8(r) | when(flags::subOverflow(x, m, r, 0x80), V) |
                                when(flags::borrow(x, m, borrowIn), C));
    return u8(r);
  }
  std::uint8_t logic8(unsigned r) {  // AND, BIT, EOR, OR, LDA, TAB, TBA
    setFlags(N | Z | V, nz8(r));
    return u8(r);
  }
  void store8(std::uint16_t ea, unsigned value) {
    wr(ea, u8(value));
    setFlags(N | Z | V, nz8(value));
  }

  // --- 16-bit arithmetic --------------------------------------------------------------
  std::uint16_t add16(unsigned x, unsigned m) {
    const unsigned r = (x + m) & 0xFFFF;
    setFlags(N | Z | V | C, nz16(r) | when(flags::addOverflow(x, m, r, 0x8000), V) |
                                when(flags::addCarry(x, m, r, 0x8000), C));
    return u16(r);
  }
  std::uint16_t sub16(unsigned x, unsigned m) {
    const unsigned r = (x - m) & 0xFFFF;
    setFlags(N | Z | V | C, nz16(r) | when(flags::subOverflow(x, m, r, 0x8000), V) |
                                when(flags::borrow(x, m, 0), C));
    return u16(r);
  }
  void compare16(unsigned x, unsigned m) {  // N and Z only; V and C are kept
    setFlags(N | Z, nz16((x - m) & 0xFFFF));
  }
  std::uint16_t load16(unsigned value) {
    setFlags(N | Z | V, nz16(value));
    return u16(value);
  }
  void store16(std::uint16_t ea, unsigned value) {
    s.write16(ea, u16(value));
    setFlags(N | Z | V, nz16(value));
  }

  // --- read-modify-write group (H is never changed) -----------------------------------
  std::uint8_t neg(unsigned m) {
    const unsigned r = (0 - m) & 0xFF;
    setFlags(N | Z | V | C, nz8(r) | when(m == 0x80, V) | when(r != 0, C));
    return u8(r);
  }
  std::uint8_t com(unsigned m) {
    const unsigned r = ~m & 0xFF;
    setFlags(N | Z | V | C, nz8(r) | C);
    return u8(r);
  }
  // The shifts set V from N XOR C as they have just been set.
  std::uint8_t shifted(unsigned r, bool carryOut) {
    const std::uint8_t nz = nz8(r);
    const bool n = (nz & N) != 0;
    setFlags(N | Z | V | C, nz | when(n != carryOut, V) | when(carryOut, C));
    return u8(r);
  }
  std::uint8_t lsr(unsigned m) { return shifted(m >> 1, (m & 1) != 0); }
  std::uint8_t ror(unsigned m) { return shifted((m >> 1) | (carry() << 7), (m & 1) != 0); }
  std::uint8_t asr(unsigned m) { return shifted((m >> 1) | (m & 0x80), (m & 1) != 0); }
  std::uint8_t asl(unsigned m) { return shifted((m << 1) & 0xFF, (m & 0x80) != 0); }
  std::uint8_t rol(unsigned m) { return shifted(((m << 1) | carry()) & 0xFF, (m & 0x80) != 0); }
  std::uint8_t dec(unsigned m) {
    const unsigned r = (m - 1) & 0xFF;
    setFlags(N | Z | V, nz8(r) | when(m == 0x80, V));
    return u8(r);
  }
  std::uint8_t inc(unsigned m) {
    const unsigned r = (m + 1) & 0xFF;
    setFlags(N | Z | V, nz8(r) | when(m == 0x7F, V));
    return u8(r);
  }
  void tst(unsigned m) { setFlags(N | Z | V | C, nz8(m)); }
  std::uint8_t clr() {
    setFlags(N | Z | V | C, Z);
    return 0;
  }

  // --- branches -----------------------------------------------------------------------
  [[nodiscard]] bool branchTaken(std::uint8_t op) const {
    const bool c = flag(C), z = flag(Z), n = flag(N), v = flag(V);
    switch (op) {
      case 0x20: return true;                 // BRA
      case 0x22: return !(c || z);            // BHI
      case 0x23: return c || z;               // BLS
      case 0x24: return !c;                   // BCC
      case 0x25: return c;                    // BCS
      case 0x26: return !z;                   // BNE
      case 0x27: return z;                    // BEQ
      case 0x28: return !v;                   // BVC
      case 0x29: return v;                    // BVS
      case 0x2A: return !n;                   // BPL
      case 0x2B: return n;                    // BMI
      case 0x2C: return n == v;               // BGE
      case 0x2D: return n != v;               // BLT
      case 0x2E: return !z && n == v;         // BGT
      case 0x2F: return z || n != v;          // BLE
      default: return false;                  // BRN (0x21) never branches
    }
  }
  void branch(std::uint16_t offset) {
    s.PC = u16(s.PC + static_cast<std::int8_t>(u8(offset)));
  }

  // --- interrupts ---------------------------------------------------------------------
  // PC, [Y], X, A, B, CCR: 9 bytes on the M6811, 7 on the M6800.
  void pushFrame() {
    push16(s.PC);
    if (s.cpuModel == CpuModel::M6811) push16(s.Y);
    push16(s.X);
    push8(u8(s.A));
    push8(u8(s.B));
    push8(u8(s.CCR));
  }
  void takeInterrupt();

  // --- execution ----------------------------------------------------------------------
  void executePage1(std::uint8_t op, AddressingMode mode, Operand o);
  void executePrefixed(std::uint8_t page, std::uint8_t op, AddressingMode mode, Operand o);
  void executeBitInstruction(std::uint8_t op, bool throughY);
  void twoOperand(std::uint8_t op, AddressingMode mode, Operand o);

  MachineState& s;
};

void Executor::takeInterrupt() {
  std::uint8_t taken = 0;
  std::uint16_t vector = 0;
  if ((s.pendingInterrupts & kNmiPending) != 0) {
    taken = kNmiPending;
    vector = s.read16(kNmiVector);
  } else if ((s.pendingInterrupts & kIrqPending) != 0 && !flag(I)) {
    taken = kIrqPending;
    vector = s.read16(kIrqVector);
  }
  // An empty vector takes nothing; the request stays pending.
  if (taken == 0 || vector == 0) return;
  s.CCR |= I;  // before the frame, so the stacked CCR has I set
  pushFrame();
  s.PC = vector;
  s.pendingInterrupts &= static_cast<std::uint8_t>(~taken);
}

// The 8-bit two-operand group (second hex digit 0-2, 4-B) on either accumulator.
void Executor::twoOperand(std::uint8_t op, AddressingMode mode, Operand o) {
  std::uint16_t& acc = op < 0xC0 ? s.A : s.B;
  const unsigned a = acc & 0xFF;
  switch (op & 0x0F) {
    case 0x0: acc = sub8(a, m8(mode, o), 0); break;                      // SUB
    case 0x1: sub8(a, m8(mode, o), 0); break;                            // CMP
    case 0x2: acc = sub8(a, m8(mode, o), carry()); break;                // SBC
    case 0x4: acc = logic8(a & m8(mode, o)); break;                      // AND
    case 0x5: logic8(a & m8(mode, o)); break;                            // BIT
    case 0x6: acc = logic8(m8(mode, o)); break;                          // LDA
    case 0x7: store8(o.ea, a); break;                                    // STA
    case 0x8: acc = logic8(a ^ m8(mode, o)); break;                      // EOR
    case 0x9: acc = add8(a, m8(mode, o), carry()); break;                // ADC
    case 0xA: acc = logic8(a | m8(mode, o)); break;                      // ORA
    case 0xB: acc = add8(a, m8(mode, o), 0); break;                      // ADD
    default: break;
  }
}

void Executor::executePage1(std::uint8_t op, AddressingMode mode, Operand o) {
  const bool m6811 = s.cpuModel == CpuModel::M6811;
  switch (op) {
    // 0x0_ ------------------------------------------------------------------------------
    case 0x02: {  // IDIV: X <- D / X, D <- D mod X; CCR unchanged
      const unsigned d = s.D();
      if (s.X == 0) {
        s.X = 0xFFFF;
      } else {
        const unsigned x = s.X;
        s.X = u16(d / x);
        s.setD(u16(d % x));
      }
      break;
    }
    case 0x03: {  // FDIV: X <- (D * 65536) / X, D <- remainder; CCR unchanged
      const std::uint32_t d = std::uint32_t{s.D()} << 16;
      if (s.X == 0) {
        s.X = 0xFFFF;
      } else {
        const std::uint32_t x = s.X;
        s.X = u16(d / x);
        s.setD(u16(d % x));
      }
      break;
    }
    case 0x04: {  // LSRD: N <- 0, Z, C <- bit 0; V kept
      const unsigned d = s.D();
      s.setD(u16(d >> 1));
      setFlags(N | Z | C, when((d >> 1) == 0, Z) | when((d & 1) != 0, C));
      break;
    }
    case 0x05: {  // ASLD: N, Z, C <- bit 15; V kept
      const unsigned d = s.D();
      const unsigned r = (d << 1) & 0xFFFF;
      s.setD(u16(r));
      setFlags(N | Z | C, nz16(r) | when((d & 0x8000) != 0, C));
      break;
    }
    case 0x06: s.CCR = u16((s.A & 0xFF) | Unused); break;  // TAP
    case 0x07: s.A = s.CCR & 0xFF; break;                  // TPA
    case 0x08: s.X = u16(s.X + 1); setFlags(Z, when(s.X == 0, Z)); break;  // INX
    case 0x09: s.X = u16(s.X - 1); setFlags(Z, when(s.X == 0, Z)); break;  // DEX
    case 0x0A: s.CCR &= u16(~V); break;                    // CLV
    case 0x0B: s.CCR |= V; break;                          // SEV
    case 0x0C: s.CCR &= u16(~C); break;                    // CLC
    case 0x0D: s.CCR |= C; break;                          // SEC
    case 0x0E: s.CCR &= u16(~I); break;                    // CLI
    case 0x0F: s.CCR |= I; break;                          // SEI

    // 0x1_ ------------------------------------------------------------------------------
    case 0x10: s.A = sub8(s.A, s.B, 0); break;             // SBA
    case 0x11: sub8(s.A, s.B, 0); break;                   // CBA
    case 0x12: case 0x13: case 0x15:                       // BRSET, BRCLR, BCLR direct
    case 0x1C: case 0x1D: case 0x1E: case 0x1F:            // BSET, BCLR, BRSET, BRCLR ,X
      if (m6811) executeBitInstruction(op, false);
      break;
    case 0x14: {  // NBA: A <- A AND B; Z, V <- 0; N and C kept
      s.A = s.A & s.B;
      setFlags(Z | V, when(s.A == 0, Z));
      break;
    }
    case 0x16: s.B = logic8(s.A); break;                   // TAB
    case 0x17: s.A = logic8(s.B); break;                   // TBA
    case 0x19: {  // DAA: decimal adjust of A after an addition
      const unsigned a = s.A;
      const unsigned low = a & 0x0F;
      const unsigned high = a >> 4;
      unsigned correction = 0;
      bool carryOut = flag(C);
      if (flag(H) || low > 9) correction |= 0x06;
      if (carryOut || high > 9 || (high >= 9 && low > 9)) {
        correction |= 0x60;
        carryOut = true;
      }
      const unsigned r = (a + correction) & 0xFF;
      s.A = u16(r);
      setFlags(N | Z | V | C, nz8(r) | when(carryOut, C));
      break;
    }
    case 0x1B: s.A = add8(s.A, s.B, 0); break;             // ABA

    // 0x2_ branches ---------------------------------------------------------------------
    case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x27:
    case 0x28: case 0x29: case 0x2A: case 0x2B: case 0x2C: case 0x2D: case 0x2E: case 0x2F:
      if (branchTaken(op)) branch(o.value);
      break;

    // 0x3_ stack and register transfers -------------------------------------------------
    case 0x30: s.X = u16(s.SP + 1); break;                 // TSX
    case 0x31: s.SP = u16(s.SP + 1); break;                // INS
    case 0x32: s.A = pull8(); break;                       // PULA
    case 0x33: s.B = pull8(); break;                       // PULB
    case 0x34: s.SP = u16(s.SP - 1); break;                // DES
    case 0x35: s.SP = u16(s.X - 1); break;                 // TXS
    case 0x36: push8(u8(s.A)); break;                      // PSHA
    case 0x37: push8(u8(s.B)); break;                      // PSHB
    case 0x38: s.X = pull16(); break;                      // PULX
    case 0x39: s.PC = pull16(); break;                     // RTS
    case 0x3A: s.X = u16(s.X + s.B); break;                // ABX
    case 0x3B: {  // RTI: CCR, B, A, X, (Y on the M6811), PC
      s.CCR = pull8();
      s.B = pull8();
      s.A = pull8();
      s.X = pull16();
      if (m6811) s.Y = pull16();
      s.PC = pull16();
      break;
    }
    case 0x3C: push16(s.X); break;                         // PSHX
    case 0x3D: s.setD(u16((s.A & 0xFF) * (s.B & 0xFF))); break;  // MUL; CCR unchanged
    case 0x3E: s.waitingForInput = true; break;            // WAI
    case 0x3F: {  // SWI: the stacked CCR keeps I as it was
      pushFrame();
      s.CCR |= I;
      s.PC = s.read16(kSwiVector);
      break;
    }

    // 0x4_, 0x5_ accumulator read-modify-write ------------------------------------------
    case 0x40: s.A = neg(s.A); break;
    case 0x43: s.A = com(s.A); break;
    case 0x44: s.A = lsr(s.A); break;
    case 0x46: s.A = ror(s.A); break;
    case 0x47: s.A = asr(s.A); break;
    case 0x48: s.A = asl(s.A); break;
    case 0x49: s.A = rol(s.A); break;
    case 0x4A: s.A = dec(s.A); break;
    case 0x4C: s.A = inc(s.A); break;
    case 0x4D: tst(s.A); break;
    case 0x4F: s.A = clr(); break;
    case 0x50: s.B = neg(s.B); break;
    case 0x53: s.B = com(s.B); break;
    case 0x54: s.B = lsr(s.B); break;
    case 0x56: s.B = ror(s.B); break;
    case 0x57: s.B = asr(s.B); break;
    case 0x58: s.B = asl(s.B); break;
    case 0x59: s.B = rol(s.B); break;
    case 0x5A: s.B = dec(s.B); break;
    case 0x5C: s.B = inc(s.B); break;
    case 0x5D: tst(s.B); break;
    case 0x5F: s.B = clr(); break;

    // 0x6_ indexed, 0x7_ extended: memory read-modify-write and JMP --------------------
    case 0x60: case 0x70: wr(o.ea, neg(rd(o.ea))); break;
    case 0x63: case 0x73: wr(o.ea, com(rd(o.ea))); break;
    case 0x64: case 0x74: wr(o.ea, lsr(rd(o.ea))); break;
    case 0x66: case 0x76: wr(o.ea, ror(rd(o.ea))); break;
    case 0x67: case 0x77: wr(o.ea, asr(rd(o.ea))); break;
    case 0x68: case 0x78: wr(o.ea, asl(rd(o.ea))); break;
    case 0x69: case 0x79: wr(o.ea, rol(rd(o.ea))); break;
    case 0x6A: case 0x7A: wr(o.ea, dec(rd(o.ea))); break;
    case 0x6C: case 0x7C: wr(o.ea, inc(rd(o.ea))); break;
    case 0x6D: case 0x7D: tst(rd(o.ea)); break;
    case 0x6E: case 0x7E: s.PC = o.ea; break;              // JMP
    case 0x6F: case 0x7F: wr(o.ea, clr()); break;

    // 0x8_ to 0xF_: the two-operand group and the 16-bit instructions ------------------
    case 0x80: case 0x81: case 0x82: case 0x84: case 0x85: case 0x86: case 0x87:
    case 0x88: case 0x89: case 0x8A: case 0x8B:
    case 0x90: case 0x91: case 0x92: case 0x94: case 0x95: case 0x96: case 0x97:
    case 0x98: case 0x99: case 0x9A: case 0x9B:
    case 0xA0: case 0xA1: case 0xA2: case 0xA4: case 0xA5: case 0xA6: case 0xA7:
    case 0xA8: case 0xA9: case 0xAA: case 0xAB:
    case 0xB0: case 0xB1: case 0xB2: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
    case 0xB8: case 0xB9: case 0xBA: case 0xBB:
    case 0xC0: case 0xC1: case 0xC2: case 0xC4: case 0xC5: case 0xC6: case 0xC7:
    case 0xC8: case 0xC9: case 0xCA: case 0xCB:
    case 0xD0: case 0xD1: case 0xD2: case 0xD4: case 0xD5: case 0xD6: case 0xD7:
    case 0xD8: case 0xD9: case 0xDA: case 0xDB:
    case 0xE0: case 0xE1: case 0xE2: case 0xE4: case 0xE5: case 0xE6: case 0xE7:
    case 0xE8: case 0xE9: case 0xEA: case 0xEB:
    case 0xF0: case 0xF1: case 0xF2: case 0xF4: case 0xF5: case 0xF6: case 0xF7:
    case 0xF8: case 0xF9: case 0xFA: case 0xFB:
      twoOperand(op, mode, o);
      break;

    case 0x83: case 0x93: case 0xA3: case 0xB3:            // SUBD (M6811)
      if (m6811) s.setD(sub16(s.D(), m16(mode, o)));
      break;
    case 0xC3: case 0xD3: case 0xE3: case 0xF3:            // ADDD; H kept
      s.setD(add16(s.D(), m16(mode, o)));
      break;
    case 0x8C: case 0x9C: case 0xAC: case 0xBC:            // CPX
      compare16(s.X, m16(mode, o));
      break;
    case 0xCC: case 0xDC: case 0xEC: case 0xFC:            // LDD
      s.setD(load16(m16(mode, o)));
      break;
    case 0xDD:                                             // STD direct; HCF on the M6800
      if (m6811) {
        store16(o.ea, s.D());
      } else {
        s.halted = true;
      }
      break;
    case 0xED: case 0xFD: store16(o.ea, s.D()); break;     // STD
    case 0x8E: case 0x9E: case 0xAE: case 0xBE:            // LDS
      s.SP = load16(m16(mode, o));
      break;
    case 0x8F:  // XGDX on the M6811; on the M6800 the store of SP at the immediate byte
      if (m6811) {
        const std::uint16_t d = s.D();
        s.setD(s.X);
        s.X = d;
      } else {
        store16(o.ea, s.SP);
      }
      break;
    case 0x9F: case 0xAF: case 0xBF: store16(o.ea, s.SP); break;  // STS
    case 0xCE: case 0xDE: case 0xEE: case 0xFE:            // LDX
      s.X = load16(m16(mode, o));
      break;
    case 0xCF: case 0xDF: case 0xEF: case 0xFF:            // STX (0xCF also STOP)
      store16(o.ea, s.X);
      break;
    case 0x8D:                                             // BSR
      push16(s.PC);
      branch(o.value);
      break;
    case 0x9D:                                             // JSR direct; HCF on the M6800
      if (m6811) {
        push16(s.PC);
        s.PC = o.ea;
      } else {
        s.halted = true;
      }
      break;
    case 0xAD: case 0xBD:                                  // JSR
      push16(s.PC);
      s.PC = o.ea;
      break;

    default:  // no entry: the bytes are consumed and nothing else happens
      break;
  }
}

// BSET, BCLR, BRSET and BRCLR with their published operands: the address (direct) or
// offset (indexed), the mask and, for the branches, a relative offset counted from the
// address after the instruction.
void Executor::executeBitInstruction(std::uint8_t op, bool throughY) {
  const bool direct = op < 0x1C;
  const std::uint8_t first = fetch8();
  const std::uint16_t ea = direct ? first : u16((throughY ? s.Y : s.X) + first);
  const std::uint8_t mask = fetch8();
  const std::uint8_t m = rd(ea);
  switch (op) {
    case 0x12: case 0x1E: {  // BRSET: branch when every mask bit is set in M
      const std::uint8_t offset = fetch8();
      if ((~m & mask) == 0) branch(offset);
      break;
    }
    case 0x13: case 0x1F: {  // BRCLR: branch when every mask bit is clear in M
      const std::uint8_t offset = fetch8();
      if ((m & mask) == 0) branch(offset);
      break;
    }
    case 0x1C: {  // BSET
      const unsigned r = m | mask;
      wr(ea, u8(r));
      setFlags(N | Z | V, nz8(r));
      break;
    }
    default: {  // BCLR (0x15, 0x1D)
      const unsigned r = m & ~mask & 0xFFu;
      wr(ea, u8(r));
      setFlags(N | Z | V, nz8(r));
      break;
    }
  }
}

// M6811 instructions behind a page prefix. Most of page 0x18 is the page-1 instruction
// of the same byte with Y in place of X; the rest is named here.
void Executor::executePrefixed(std::uint8_t page, std::uint8_t op, AddressingMode mode,
                               Operand o) {
  switch (page << 8 | op) {
    case 0x1808: s.Y = u16(s.Y + 1); setFlags(Z, when(s.Y == 0, Z)); return;  // INY
    case 0x1809: s.Y = u16(s.Y - 1); setFlags(Z, when(s.Y == 0, Z)); return;  // DEY
    case 0x181C: case 0x181D: case 0x181E: case 0x181F:    // BSET, BCLR, BRSET, BRCLR ,Y
      executeBitInstruction(op, true);
      return;
    case 0x1830: s.Y = u16(s.SP + 1); return;              // TSY
    case 0x1835: s.SP = u16(s.Y - 1); return;              // TYS
    case 0x1838: s.Y = pull16(); return;                   // PULY
    case 0x183A: s.Y = u16(s.Y + s.B); return;             // ABY
    case 0x183C: push16(s.Y); return;                      // PSHY
    case 0x188F: {                                         // XGDY
      const std::uint16_t d = s.D();
      s.setD(s.Y);
      s.Y = d;
      return;
    }
    case 0x188C: case 0x189C: case 0x18AC: case 0x18BC:    // CPY
    case 0x1AAC:
      compare16(s.Y, m16(mode, o));
      return;
    case 0x18CE: case 0x18DE: case 0x18EE: case 0x18FE:    // LDY
    case 0x1AEE:
      s.Y = load16(m16(mode, o));
      return;
    case 0x18CF: case 0x18DF: case 0x18EF: case 0x18FF:    // STY (0x18CF at the byte)
    case 0x1AEF:
      store16(o.ea, s.Y);
      return;
    case 0x1A83: case 0x1A93: case 0x1AA3: case 0x1AB3:    // CPD
    case 0xCDA3:
      compare16(s.D(), m16(mode, o));
      return;
    case 0xCDAC: compare16(s.X, m16(mode, o)); return;     // CPX ,Y
    case 0xCDEE: s.X = load16(m16(mode, o)); return;       // LDX ,Y
    case 0xCDEF: store16(o.ea, s.X); return;               // STX ,Y
    default: break;
  }
  // Page 0x18 columns 0x6_, 0xA_ and 0xE_: the page-1 instruction, indexed by Y.
  const unsigned column = op & 0xF0;
  if (page == 0x18 && (column == 0x60 || column == 0xA0 || column == 0xE0)) {
    executePage1(op, mode, o);
    return;
  }
  // No entry. Behind a prefix the bit-instruction bytes still carry their mask and
  // offset bytes, which the common decode did not fetch.
  const int extra = fetchLength(op, CpuModel::M6811) - kDecode6811[op].length;
  s.PC = u16(s.PC + extra);
}

std::uint16_t Executor::run() {
  if (s.pendingInterrupts != 0) takeInterrupt();

  const bool m6811 = s.cpuModel == CpuModel::M6811;
  const std::uint8_t first = fetch8();
  std::uint16_t opcode = first;
  std::uint16_t ea = 0;
  bool shaped = false;

  if (m6811 && InstructionTable::isPagePrefix(first, CpuModel::M6811)) {
    const std::uint8_t op = fetch8();
    opcode = u16(first << 8 | op);
    const Decode d = kDecode6811[op];  // length from the byte's page-1 mode
    const AddressingMode mode = addressingModeOf(opcode, CpuModel::M6811);
    const Operand o = decode(mode, op, d.length);
    ea = o.ea;
    shaped = displayShaped(opcode) && opcode != 0x181F;  // BRCLR ,Y stores nothing
    executePrefixed(first, op, mode, o);
  } else {
    const Decode d = (m6811 ? kDecode6811 : kDecode6800)[first];
    const Operand o = decode(d.mode, first, d.length);
    ea = o.ea;
    shaped = kDisplayShaped[first];
    executePage1(first, d.mode, o);
  }

  s.displayDirty = shaped && inDisplay(ea);
  s.A &= 0xFF;
  s.B &= 0xFF;
  return opcode;
}

}  // namespace

std::uint16_t CpuCore::executeNext() {
  if (s_.halted) return 0;
  return Executor(s_).run();
}

}  // namespace tavrin
