#include "views/RegisterPanel.h"

#include "views/HexText.h"

namespace tavrin {

namespace {

std::string bit(unsigned value, int number) { return ((value >> number) & 1) != 0 ? "1" : "0"; }

void showRegisters(const MachineState& state, RegisterTexts& texts) {
  texts.PC = hex::text(state.PC, 4);
  texts.SP = hex::text(state.SP, 4);
  texts.X = hex::text(state.X, 4);
  texts.Y = hex::text(state.Y, 4);
  texts.A = hex::text(state.A & 0xFFu, 2);
  texts.B = hex::text(state.B & 0xFFu, 2);
}

}  // namespace

RegisterTexts showState(const MachineState& state, std::uint16_t ir) {
  RegisterTexts texts;
  showRegisters(state, texts);
  texts.IR = hex::text(ir, 4);
  texts.H = bit(state.CCR, 5);
  texts.I = bit(state.CCR, 4);
  texts.N = bit(state.CCR, 3);
  texts.Z = bit(state.CCR, 2);
  texts.V = bit(state.CCR, 1);
  texts.C = bit(state.CCR, 0);
  return texts;
}

RegisterTexts showReset(const MachineState& state, const RegisterTexts& previous) {
  RegisterTexts texts;
  showRegisters(state, texts);
  texts.IR = previous.IR;
  texts.C = bit(state.CCR, 0);
  return texts;
}

}  // namespace tavrin
