#include "views/BaseConverter.h"

#include <optional>

namespace tavrin {

namespace {

using Base = BaseConverter::Base;

std::optional<unsigned> digitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

unsigned radixOf(Base base) {
  switch (base) {
    case Base::Binary: return 2;
    case Base::Hexadecimal: return 16;
    case Base::Decimal: break;
  }
  return 10;
}

std::optional<Base> baseOfRadix(int radix) {
  switch (radix) {
    case 2: return Base::Binary;
    case 10: return Base::Decimal;
    case 16: return Base::Hexadecimal;
    default: return std::nullopt;
  }
}

// The entry's digits in `radix`, each step total * radix + digit, modulo 2^32.
std::uint32_t readDigits(const std::string& digits, unsigned radix) {
  std::uint32_t total = 0;
  for (char c : digits) total = total * radix + digitValue(c).value_or(0);
  return total;
}

// An optional sign, then decimal digits, modulo 2^32.
std::uint32_t readDecimal(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint32_t total = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    total = total * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  return negative ? 0u - total : total;
}

std::string signedDecimal(std::uint32_t pattern) {
  if ((pattern & 0x80000000u) == 0) return std::to_string(pattern);
  return "-" + std::to_string(0u - pattern);  // magnitude of the negative value
}

// The digits of the 32-bit pattern in radix 2 or 16, lower case, no leading zeros.
std::string unsignedDigits(std::uint32_t pattern, unsigned radix) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string reversed;
  do {
    reversed.push_back(kDigits[pattern % radix]);
    pattern /= radix;
  } while (pattern != 0);
  return {reversed.rbegin(), reversed.rend()};
}

const char* sourcePrefix(Base base) {
  switch (base) {
    case Base::Binary: return "%";
    case Base::Hexadecimal: return "$";
    case Base::Decimal: break;
  }
  return "";
}

const char* targetPrefix(Base base) {
  return base == Base::Decimal ? " " : sourcePrefix(base);
}

}  // namespace

bool BaseConverter::keypadEnabled(Base base, char digit) {
  const std::optional<unsigned> value = digitValue(digit);
  return value.has_value() && *value < radixOf(base);
}

std::string BaseConverter::keypadDigit(char digit) {
  if (!keypadEnabled(digit)) return {};
  const char lower = digit >= 'A' && digit <= 'F' ? static_cast<char>(digit - 'A' + 'a') : digit;
  std::string text;
  if (entry_.empty()) text = std::string("Convert: ") + sourcePrefix(base_);
  text.push_back(lower);
  entry_.push_back(lower);
  return text;
}

std::string BaseConverter::convert(int radix) {
  const std::optional<Base> target = baseOfRadix(radix);
  if (entry_.empty() || !target) return {};
  // A hexadecimal or binary entry is first rewritten as a signed decimal number, and the
  // value is then read back from that decimal text.
  if (base_ != Base::Decimal) entry_ = signedDecimal(readDigits(entry_, radixOf(base_)));
  const std::uint32_t value = readDecimal(entry_);
  entry_.clear();
  std::string text = std::string(" => ") + targetPrefix(*target);
  text += *target == Base::Decimal ? signedDecimal(value)
                                   : unsignedDigits(value, static_cast<unsigned>(radix));
  text += "\r\n";
  return text;
}

std::string BaseConverter::selectBase(int radix) {
  const std::optional<Base> target = baseOfRadix(radix);
  if (!target) return {};
  std::string text = convert(radix);
  base_ = *target;
  return text;
}

}  // namespace tavrin
