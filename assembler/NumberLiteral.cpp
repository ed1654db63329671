#include "assembler/NumberLiteral.h"

#include <algorithm>

namespace tavrin {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Digits in a power-of-two radix, at most `maxDigits` of them.
ParsedNumber readRadix(std::string_view digits, int radix, std::size_t maxDigits) {
  if (digits.size() > maxDigits) return {};
  std::uint32_t value = 0;
  for (char c : digits) {
    const int d = hexDigit(c);
    if (d < 0 || d >= radix) return {};
    value = value * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(d);
  }
  return {static_cast<std::int32_t>(value), true};
}

}  // namespace

ParsedNumber parseNumber(std::string_view text) {
  if (text.empty()) return {0, true};
  if (text[0] == '%') return readRadix(text.substr(1), 2, 16);
  if (text[0] == '$') return readRadix(text.substr(1), 16, 4);
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') return readRadix(text.substr(2), 16, 4);
  if (text[0] == '\'') {
    if (text.size() == 1) return {0, true};
    return {static_cast<signed char>(text[1]), true};
  }

  // A decimal beyond the 32-bit range saturates, so that every range check refuses it
  // instead of seeing the value it would wrap to.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  const bool negative = text[0] == '-';
  std::int64_t value = 0;
  bool pastDot = false;
  for (char c : text.substr(negative ? 1 : 0)) {
    if (c == '.') {
      pastDot = true;
    } else if (c >= '0' && c <= '9') {
      if (!pastDot) value = std::min(value * 10 + (c - '0'), kLimit);
    } else {
      return {};
    }
  }
  if (negative) return {static_cast<std::int32_t>(-value), true};
  return {static_cast<std::int32_t>(std::min(value, kLimit - 1)), true};
}

}  // namespace tavrin
