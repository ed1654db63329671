#include "assembler/NumberLiteral.h"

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

  const bool negative = text[0] == '-';
  std::uint32_t value = 0;  // wraps rather than overflowing on absurdly long digit runs
  bool pastDot = false;
  for (char c : text.substr(negative ? 1 : 0)) {
    if (c == '.') {
      pastDot = true;
    } else if (c >= '0' && c <= '9') {
      if (!pastDot) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    } else {
      return {};
    }
  }
  const auto magnitude = static_cast<std::int32_t>(value);
  return {negative ? static_cast<std::int32_t>(0u - value) : magnitude, true};
}

}  // namespace tavrin
