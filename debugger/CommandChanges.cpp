#include "debugger/CommandChanges.h"

namespace tavrin {

namespace {

constexpr std::uint16_t bit(Register reg) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(reg)); }

std::array<std::uint16_t, 7> registersOf(const MachineState& s) {
  return {static_cast<std::uint16_t>(s.A & 0xFF), static_cast<std::uint16_t>(s.B & 0xFF), s.X, s.Y, s.SP, s.PC,
          static_cast<std::uint16_t>(s.CCR & 0xFF)};
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void CommandChanges::begin(const MachineState& state) {
  begun_ = true;
  memory_ = state.memory;
  registers_ = registersOf(state);
}

ChangeSet CommandChanges::since(const MachineState& state) const {
  ChangeSet change;
  if (!begun_) return change;
  const auto now = registersOf(state);
  constexpr std::array<Register, 7> kOrder = {Register::A, Register::B, Register::X, Register::Y,
                                              Register::SP, Register::PC, Register::CCR};
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    if (now[i] == registers_[i]) continue;
    change.registers |= bit(kOrder[i]);
    if (kOrder[i] == Register::A || kOrder[i] == Register::B) change.registers |= bit(Register::D);
  }
  change.flags = static_cast<std::uint8_t>(now[6] ^ registers_[6]);
  for (std::size_t a = 0; a < memory_.size(); ++a) {
    if (state.memory[a] != memory_[a]) change.bytes.push_back(static_cast<std::uint16_t>(a));
  }
  return change;
}

std::optional<std::uint16_t> parseTypedValue(std::string_view text, int bits) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.starts_with('$')) {
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  }
  if (text.empty() || bits < 1 || bits > 16) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    const int digit = digitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
    if (value >= (1u << bits)) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace tavrin
