#pragma once

// Condition-code rules of the Motorola references, as small helpers. Each takes the
// first input x, the second input m and the result r, with `top` the sign bit of the
// width (0x80 or 0x8000), and answers whether the flag is set.

#include <cstdint>

#include "machine/MachineState.h"

namespace tavrin::flags {

constexpr std::uint8_t when(bool condition, std::uint8_t bit) { return condition ? bit : 0; }

// N and Z from an 8-bit or a 16-bit result (a carry out of the width does not count).
constexpr std::uint8_t nz8(unsigned r) {
  return when((r & 0x80) != 0, ccr::N) | when((r & 0xFF) == 0, ccr::Z);
}
constexpr std::uint8_t nz16(unsigned r) {
  return when((r & 0x8000) != 0, ccr::N) | when((r & 0xFFFF) == 0, ccr::Z);
}

// C <- X7.M7 + M7.~R7 + ~R7.X7
constexpr bool addCarry(unsigned x, unsigned m, unsigned r, unsigned top) {
  return (((x & m) | (m & ~r) | (~r & x)) & top) != 0;
}
// V <- X7.M7.~R7 + ~X7.~M7.R7
constexpr bool addOverflow(unsigned x, unsigned m, unsigned r, unsigned top) {
  return (((x & m & ~r) | (~x & ~m & r)) & top) != 0;
}
// H <- X3.M3 + M3.~R3 + ~R3.X3
constexpr bool halfCarry(unsigned x, unsigned m, unsigned r) { return addCarry(x, m, r, 0x08); }
// V <- X7.~M7.~R7 + ~X7.M7.R7
constexpr bool subOverflow(unsigned x, unsigned m, unsigned r, unsigned top) {
  return (((x & ~m & ~r) | (~x & m & r)) & top) != 0;
}
// C <- 1 when M plus the incoming borrow exceeds X, as unsigned numbers.
constexpr bool borrow(unsigned x, unsigned m, unsigned carryIn) { return m + carryIn > x; }

// The bits an instruction replaces are cleared first, then set from the result.
constexpr std::uint16_t update(std::uint16_t ccrValue, std::uint8_t affected, std::uint8_t set) {
  return static_cast<std::uint16_t>((ccrValue & ~affected) | (set & affected));
}

}  // namespace tavrin::flags
