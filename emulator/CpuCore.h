#pragma once

// The processor: executeNext() advances the machine by exactly one instruction. It lets
// a pending interrupt in first, fetches the opcode (with one page prefix on the M6811),
// fetches the operand, forms the effective address, executes the instruction, notes
// whether it stored into the display and adds the instruction's machine cycles (and an
// interrupt entry's) to MachineState::cycles. The core works on a MachineState it does
// not own.

#include <cstdint>

#include "machine/MachineState.h"

namespace tavrin {

enum class Interrupt { Nmi, Irq };

// Marks the interrupt as requested; the next executeNext() takes it when it may.
// Requesting it again before it is taken changes nothing.
inline void requestInterrupt(MachineState& state, Interrupt which) {
  state.pendingInterrupts |= which == Interrupt::Nmi ? kNmiPending : kIrqPending;
}

class CpuCore {
 public:
  explicit CpuCore(MachineState& state) : s_(state) {}

  // Executes one instruction and returns the full opcode (prefix in the high byte), the
  // value the IR readout shows. A halted machine (HCF on the M6800) executes nothing
  // until its next reset() and returns 0.
  std::uint16_t executeNext();

 private:
  MachineState& s_;
};

}  // namespace tavrin
