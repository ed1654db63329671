#pragma once

// The keypad number-base calculator. The user keys digits in the current base; a base
// button converts the number into its radix and makes that base current. Every
// operation returns the text to append to the output pane; a completed conversion forms
// one line: "Convert: ", the source prefix, the digits as keyed, " => ", the target
// prefix, the result, CR LF. Prefixes: "$" hexadecimal, "%" binary, a blank (on the
// result side only) for decimal. Results are lower case, without leading zeros; a
// negative value shows as its 32-bit two's-complement pattern in hexadecimal and binary
// and with a "-" in decimal. Numbers are 32-bit and accumulate with wrap-around, so an
// entry of any length converts without error.

#include <cstdint>
#include <string>

namespace tavrin {

class BaseConverter {
 public:
  // The current base, with the codes the window stores.
  enum class Base : int { Decimal = 0, Binary = 1, Hexadecimal = 2 };

  // Whether the keypad button of `digit` ('0'..'9', 'a'..'f', either case) is enabled in
  // `base`: all sixteen in hexadecimal, 0 to 9 in decimal, 0 and 1 in binary.
  static bool keypadEnabled(Base base, char digit);
  [[nodiscard]] bool keypadEnabled(char digit) const { return keypadEnabled(base_, digit); }

  [[nodiscard]] Base currentBase() const { return base_; }
  // The digits keyed since the last conversion.
  [[nodiscard]] const std::string& entry() const { return entry_; }

  // A keypad button: the first digit of a number opens its line with "Convert: " and the
  // base's prefix. A digit the current base does not take adds nothing.
  std::string keypadDigit(char digit);

  // Converts the entry into `radix` (2, 10 or 16) and empties it; nothing when the entry
  // is empty or the radix is none of the three.
  std::string convert(int radix);

  // A base button: converts into its radix, then makes its base current.
  std::string selectBase(int radix);

 private:
  Base base_ = Base::Decimal;
  std::string entry_;
};

}  // namespace tavrin
