#pragma once

// Everything the emulated computer consists of: 64 KiB of memory, the registers, the
// selected CPU model, the address-to-line map and the few flags that the CPU core, the
// run control and the views share. On the teaching board the display, the key and mouse
// ports and the vectors are ordinary memory at fixed addresses; other boards put devices,
// ROM and empty space on the memory map (DeviceBus.h).

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/CpuModel.h"

namespace tavrin {

class DeviceBus;

// Condition code register bits. Bits 7 and 6 carry no flag on the teaching models.
namespace ccr {
inline constexpr std::uint8_t H = 0x20;  // half carry
inline constexpr std::uint8_t I = 0x10;  // interrupt mask
inline constexpr std::uint8_t N = 0x08;  // negative
inline constexpr std::uint8_t Z = 0x04;  // zero
inline constexpr std::uint8_t V = 0x02;  // overflow
inline constexpr std::uint8_t C = 0x01;  // carry / borrow
inline constexpr std::uint8_t Unused = 0xC0;
// On the MC68HC11 bits 7 and 6 are S (STOP disabled) and X (XIRQ masked).
inline constexpr std::uint8_t S = 0x80;
inline constexpr std::uint8_t XirqMask = 0x40;
}  // namespace ccr

// Bits of MachineState::pendingInterrupts.
inline constexpr std::uint8_t kNmiPending = 0x01;
inline constexpr std::uint8_t kIrqPending = 0x02;
// Inside a batch only: a device holds the IRQ line low (a level, not a latched request).
inline constexpr std::uint8_t kDeviceIrq = 0x80;

// Memory map.
inline constexpr std::uint16_t kDisplayStart = 0xFB00;
inline constexpr int kDisplayColumns = 54;
inline constexpr int kDisplayRows = 20;
inline constexpr int kDisplaySize = kDisplayColumns * kDisplayRows;  // 1080 bytes
inline constexpr std::uint16_t kDisplayDirtyFirst = 0xFB00;  // a store in this inclusive
inline constexpr std::uint16_t kDisplayDirtyLast = 0xFF40;   // range marks the screen dirty
inline constexpr std::uint16_t kOtherKeyPort = 0xFFF0;
inline constexpr std::uint16_t kCharacterKeyPort = 0xFFF1;
inline constexpr std::uint16_t kMouseColumnPort = 0xFFF2;
inline constexpr std::uint16_t kMouseRowPort = 0xFFF3;
inline constexpr std::uint16_t kIrqVector = 0xFFF8;
inline constexpr std::uint16_t kSwiVector = 0xFFFA;
inline constexpr std::uint16_t kNmiVector = 0xFFFC;
inline constexpr std::uint16_t kResetVector = 0xFFFE;

// The vectors of each model. The teaching models and the MC6800 share the MC6800's table;
// the MC68HC11's has XIRQ where the others have NMI, and the illegal-opcode trap.
struct Vectors {
  std::uint16_t irq;
  std::uint16_t swi;
  std::uint16_t nmi;      // XIRQ on the MC68HC11
  std::uint16_t illegal;  // the MC68HC11's illegal-opcode trap (0: none)
};
constexpr Vectors vectorsOf(CpuModel model) {
  if (model == CpuModel::MC68HC11) return {0xFFF2, 0xFFF6, 0xFFF4, 0xFFF8};
  return {kIrqVector, kSwiVector, kNmiVector, 0};
}
inline constexpr std::uint16_t kInitialStack = 0xF000;
inline constexpr std::uint16_t kDefaultProgramEnd = 0xF000;

// The line map holds this for an address where no instruction starts.
inline constexpr std::uint32_t kNoLine = 0xFFFFFFFF;

// The 1,080-character welcome banner (20 lines of 54 characters, no line breaks).
// reset() copies it, with a terminating zero, to 0xFB00.
std::string_view welcomeBanner();

struct MachineState {
  std::array<std::uint8_t, 0x10000> memory{};
  // Address to the 0-based index of the source line the instruction starting there came
  // from; kNoLine everywhere else. It covers the whole address space.
  std::array<std::uint32_t, 0x10000> lineMap;

  // Registers. A, B and CCR hold 8-bit values between instructions.
  std::uint16_t A = 0;
  std::uint16_t B = 0;
  std::uint16_t X = 0;
  std::uint16_t Y = 0;
  std::uint16_t PC = 0;
  std::uint16_t SP = 0;
  std::uint16_t CCR = 0;

  CpuModel cpuModel = CpuModel::M6811;
  // The board's memory map and devices (DeviceBus.h); null or plain: every byte is RAM.
  // Not owned: the debugger keeps the bus of its board.
  DeviceBus* devices = nullptr;
  bool displayDirty = false;         // the last instruction stored into the display
  std::uint16_t programEnd = kDefaultProgramEnd;
  std::uint8_t pendingInterrupts = 0;  // kNmiPending | kIrqPending
  bool waitingForInput = false;        // set by WAI
  bool halted = false;                 // set by HCF on the M6800 and the MC6800, and by an
                                       // MC6800 code the chip does not define; cleared by reset()
  bool stopped = false;                // set by STOP on the MC68HC11 (until a reset, an IRQ or
                                       // an XIRQ) and, with halted, before an undefined MC6800 code
  std::uint64_t cycles = 0;            // machine cycles since reset

  MachineState() { clearLineMap(); }

  // Puts the processor into its start state: PC from the reset vector, A, B, X, Y = 0,
  // SP = 0xF000, CCR = 0xC0 (0xD0 on the exact models: S, X and I set on the MC68HC11, I
  // on the MC6800, whose bits 7 and 6 read as 1), no pending interrupt, the welcome banner
  // at 0xFB00.
  void reset();

  // Writes the banner and its terminating zero to 0xFB00..0xFF38.
  void writeBanner();

  void clearMemory() { memory.fill(0); }
  void clearLineMap() { lineMap.fill(kNoLine); }

  [[nodiscard]] std::uint8_t read8(std::uint16_t address) const { return memory[address]; }
  void write8(std::uint16_t address, std::uint8_t value) { memory[address] = value; }

  // 16-bit values are big-endian; the second byte's address wraps at 0xFFFF.
  [[nodiscard]] std::uint16_t read16(std::uint16_t address) const {
    return static_cast<std::uint16_t>(memory[address] << 8 |
                                      memory[static_cast<std::uint16_t>(address + 1)]);
  }
  void write16(std::uint16_t address, std::uint16_t value) {
    memory[address] = static_cast<std::uint8_t>(value >> 8);
    memory[static_cast<std::uint16_t>(address + 1)] = static_cast<std::uint8_t>(value);
  }

  [[nodiscard]] std::uint16_t D() const {
    return static_cast<std::uint16_t>((A & 0xFF) << 8 | (B & 0xFF));
  }
  void setD(std::uint16_t value) {
    A = static_cast<std::uint16_t>(value >> 8);
    B = static_cast<std::uint16_t>(value & 0xFF);
  }

  [[nodiscard]] bool flag(std::uint8_t mask) const { return (CCR & mask) != 0; }
};

}  // namespace tavrin
