#pragma once

// Upper-case, zero-padded hexadecimal, as every readout and the hex dump print it.

#include <string>

namespace tavrin::hex {

inline void append(std::string& text, unsigned value, int digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    text.push_back(kDigits[(value >> shift) & 0xF]);
  }
}

inline std::string text(unsigned value, int digits) {
  std::string out;
  append(out, value, digits);
  return out;
}

}  // namespace tavrin::hex
