#pragma once

// The texts of the register and flag readouts: PC, SP, X, Y and IR as "%04X", A and B
// as "%02X" of their low 8 bits, and each of H I N Z V C as the digit of its CCR bit
// (bits 5 to 0). Bits 7 and 6 of CCR are not shown; D is A and B side by side.

#include <cstdint>
#include <string>

#include "machine/MachineState.h"

namespace tavrin {

struct RegisterTexts {
  std::string PC = "0000";
  std::string SP = "0000";
  std::string X = "0000";
  std::string Y = "0000";
  std::string A = "00";
  std::string B = "00";
  std::string IR = "0000";
  std::string H = "0";
  std::string I = "0";
  std::string N = "0";
  std::string Z = "0";
  std::string V = "0";
  std::string C = "0";
  bool operator==(const RegisterTexts&) const = default;
};

// After an executed instruction: every readout from the state, IR from `ir` (the full
// opcode, page prefix in the high byte).
RegisterTexts showState(const MachineState& state, std::uint16_t ir);

// After Stop's reset: the registers from the state, H I N Z V "0", C from bit 0 of CCR;
// IR keeps the text it had in `previous`.
RegisterTexts showReset(const MachineState& state, const RegisterTexts& previous);

}  // namespace tavrin
