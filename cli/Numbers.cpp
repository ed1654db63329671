#include "cli/Numbers.h"

#include <algorithm>
#include <limits>

#include "views/HexText.h"

namespace tavrin::cli {

namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// What a text holds: a number (saturated above 32 bits, so that a huge one is still known
// to be too big), a negative one, or no number at all.
struct Reading {
  bool number = false;
  bool negative = false;
  std::uint64_t value = 0;
};

constexpr std::uint64_t kSaturated = std::uint64_t{1} << 33;

Reading readDigits(std::string_view digits, int radix) {
  Reading r;
  if (digits.empty()) return r;
  for (char c : digits) {
    const int d = digitValue(c);
    if (d >= radix) return r;
    r.value = std::min(r.value * static_cast<unsigned>(radix) + static_cast<unsigned>(d), kSaturated);
  }
  r.number = true;
  return r;
}

Reading read(std::string_view text) {
  if (text.size() > 1 && text[0] == '$') return readDigits(text.substr(1), 16);
  if (text.size() > 2 && text.substr(0, 2) == "0x") return readDigits(text.substr(2), 16);
  if (text.size() > 1 && text[0] == '%') return readDigits(text.substr(1), 2);
  if (text.size() == 2 && text[0] == '\'') return {true, false, static_cast<unsigned char>(text[1])};
  // Decimal, as the assembler reads it: digits after a dot are ignored.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
    const std::string_view fraction = text.substr(dot + 1);
    if (!fraction.empty() && !readDigits(fraction, 10).number) return {};
    text = text.substr(0, dot);
  }
  Reading r = readDigits(text, 10);
  r.negative = negative && r.value != 0;
  return r;
}

}  // namespace

std::string rangeText(std::uint32_t max) {
  return max <= 0xFFFF ? "0 to $" + hex::text(max, max <= 0xFF ? 2 : 4) : "0 to " + std::to_string(max);
}

std::optional<std::uint32_t> readValue(std::string_view text, std::uint32_t max, std::string& error) {
  const Reading r = read(text);
  if (!r.number) {
    error = "'" + std::string(text) + "' is not a number";
  } else if (r.negative) {
    error = std::string(text) + " is too small (" + rangeText(max) + ")";
  } else if (r.value > max) {
    error = std::string(text) + " is too big (" + rangeText(max) + ")";
  } else {
    return static_cast<std::uint32_t>(r.value);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> readCount(std::string_view text, std::uint64_t min, std::string& error) {
  // The notations of readValue but whole numbers only: $1F, 0x1F, %11111 or 31.
  std::string_view digits = text;
  int radix = 10;
  if (digits.size() > 1 && digits[0] == '$') {
    radix = 16;
    digits.remove_prefix(1);
  } else if (digits.size() > 2 && digits.substr(0, 2) == "0x") {
    radix = 16;
    digits.remove_prefix(2);
  } else if (digits.size() > 1 && digits[0] == '%') {
    radix = 2;
    digits.remove_prefix(1);
  }
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  bool tooBig = false;
  for (char c : digits) {
    const int d = digitValue(c);
    if (d >= radix) {
      error = "'" + std::string(text) + "' is not a whole number";
      return std::nullopt;
    }
    const auto r = static_cast<std::uint64_t>(radix);
    const auto u = static_cast<std::uint64_t>(d);
    if (value > (kMost - u) / r) tooBig = true;
    else value = value * r + u;
  }
  if (digits.empty()) {
    error = "'" + std::string(text) + "' is not a whole number";
  } else if (tooBig) {
    error = std::string(text) + " is too big (at most " + std::to_string(kMost) + ")";
  } else if (value < min) {
    error = std::string(text) + " is too small (at least " + std::to_string(min) + ")";
  } else {
    return value;
  }
  return std::nullopt;
}

}  // namespace tavrin::cli
