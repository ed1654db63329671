#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "views/BaseConverter.h"

using namespace tavrin;
using Base = BaseConverter::Base;

namespace {

// A converter with the output pane it writes to. Keys are typed as text: digits go to
// the keypad, and "H", "D", "B" press the Hex, Dec and Bin buttons.
class Converter : public ::testing::Test {
 protected:
  void type(std::string_view keys) {
    for (char k : keys) {
      switch (k) {
        case 'H': pane += converter.selectBase(16); break;
        case 'D': pane += converter.selectBase(10); break;
        case 'B': pane += converter.selectBase(2); break;
        default: pane += converter.keypadDigit(k); break;
      }
    }
  }
  // The pane's text since the last call.
  std::string take() {
    std::string text = std::move(pane);
    pane.clear();
    return text;
  }

  BaseConverter converter;
  std::string pane;
};

}  // namespace

TEST_F(Converter, StartsInDecimalWithAnEmptyEntry) {
  EXPECT_EQ(converter.currentBase(), Base::Decimal);
  EXPECT_EQ(converter.entry(), "");
}

TEST_F(Converter, DecimalToHexadecimal) {
  type("255H");
  EXPECT_EQ(take(), "Convert: 255 => $ff\r\n");
  EXPECT_EQ(converter.currentBase(), Base::Hexadecimal);
  EXPECT_EQ(converter.entry(), "");
}

TEST_F(Converter, ChainOfConversions) {
  type("255H");
  EXPECT_EQ(take(), "Convert: 255 => $ff\r\n");
  type("ffB");
  EXPECT_EQ(take(), "Convert: $ff => %11111111\r\n");
  type("10D");
  EXPECT_EQ(take(), "Convert: %10 =>  2\r\n");
  EXPECT_EQ(converter.currentBase(), Base::Decimal);
}

TEST_F(Converter, IntoTheCurrentBaseRepeatsTheValue) {
  type("42D");
  EXPECT_EQ(take(), "Convert: 42 =>  42\r\n");
}

TEST_F(Converter, AllOnesAreMinusOneInDecimal) {
  type("Hffffffff");
  type("D");
  EXPECT_EQ(take(), "Convert: $ffffffff =>  -1\r\n");
  type("Hffffffff");
  type("B");
  EXPECT_EQ(take(), "Convert: $ffffffff => %" + std::string(32, '1') + "\r\n");
}

TEST_F(Converter, BaseButtonWithoutDigitsOnlyChangesTheBase) {
  type("H");
  EXPECT_EQ(take(), "");
  EXPECT_EQ(converter.currentBase(), Base::Hexadecimal);
  type("B");
  EXPECT_EQ(take(), "");
  EXPECT_EQ(converter.currentBase(), Base::Binary);
}

TEST_F(Converter, PiecesArriveAsKeysArePressed) {
  EXPECT_EQ(converter.keypadDigit('7'), "Convert: 7");
  EXPECT_EQ(converter.keypadDigit('3'), "3");
  EXPECT_EQ(converter.entry(), "73");
  EXPECT_EQ(converter.convert(16), " => $49\r\n");
  EXPECT_EQ(converter.entry(), "");
  EXPECT_EQ(converter.currentBase(), Base::Decimal);  // convert alone keeps the base
}

TEST_F(Converter, ConversionTable) {
  struct Case {
    const char* keys;
    const char* line;
  };
  const Case cases[] = {
      {"0H", "Convert: 0 => $0\r\n"},
      {"0B", "Convert: 0 => %0\r\n"},
      {"Hc0deD", "Convert: $c0de =>  49374\r\n"},
      {"H7fffffffD", "Convert: $7fffffff =>  2147483647\r\n"},
      {"H80000000D", "Convert: $80000000 =>  -2147483648\r\n"},
      {"2147483648H", "Convert: 2147483648 => $80000000\r\n"},
      {"4294967295H", "Convert: 4294967295 => $ffffffff\r\n"},
      {"B1010H", "Convert: %1010 => $a\r\n"},
      {"HAbD", "Convert: $ab =>  171\r\n"},  // upper-case keys arrive as lower case
      // Over-long entries wrap around in 32 bits.
      {"H123456789D", "Convert: $123456789 =>  591751049\r\n"},
      {"4294967296H", "Convert: 4294967296 => $0\r\n"},
      {"B1" "00000000000000000000000000000001D",
       "Convert: %100000000000000000000000000000001 =>  1\r\n"},
  };
  for (const Case& c : cases) {
    BaseConverter fresh;
    converter = fresh;
    pane.clear();
    type(c.keys);
    EXPECT_EQ(take(), c.line) << c.keys;
  }
}

TEST_F(Converter, KeypadEnabling) {
  const std::string_view digits = "0123456789abcdef";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    EXPECT_TRUE(BaseConverter::keypadEnabled(Base::Hexadecimal, digits[i])) << digits[i];
    EXPECT_EQ(BaseConverter::keypadEnabled(Base::Decimal, digits[i]), i < 10) << digits[i];
    EXPECT_EQ(BaseConverter::keypadEnabled(Base::Binary, digits[i]), i < 2) << digits[i];
  }
  EXPECT_FALSE(BaseConverter::keypadEnabled(Base::Hexadecimal, 'g'));
  EXPECT_FALSE(BaseConverter::keypadEnabled(Base::Hexadecimal, '-'));
}

TEST_F(Converter, DisabledDigitsAddNothing) {
  type("B");
  EXPECT_EQ(converter.keypadDigit('2'), "");
  EXPECT_EQ(converter.keypadDigit('f'), "");
  EXPECT_EQ(converter.keypadDigit('x'), "");
  EXPECT_EQ(converter.entry(), "");
  type("1D");
  EXPECT_EQ(take(), "Convert: %1 =>  1\r\n");
}

TEST_F(Converter, UnknownRadixChangesNothing) {
  type("12");
  EXPECT_EQ(converter.selectBase(8), "");
  EXPECT_EQ(converter.convert(3), "");
  EXPECT_EQ(converter.entry(), "12");
  EXPECT_EQ(converter.currentBase(), Base::Decimal);
}
