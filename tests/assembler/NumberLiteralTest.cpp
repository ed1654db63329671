#include <gtest/gtest.h>

#include "assembler/NumberLiteral.h"

using namespace tavrin;

TEST(ParseNumber, Literals) {
  struct Row {
    const char* text;
    bool isNumber;
    std::int32_t value;
  };
  const Row rows[] = {
      {"$1F", true, 31},     {"$1f", true, 31},       {"0x1F", true, 31},
      {"31", true, 31},      {"0X1F", false, 0},      {"%1010", true, 10},
      {"%102", false, 0},    {"%10101010101010101", false, 0},  // 17 digits
      {"%1111111111111111", true, 0xFFFF},           {"$10000", false, 0},
      {"$FFFF", true, 0xFFFF}, {"65536", true, 65536}, {"'A", true, 65},
      {"'AB", true, 65},     {"'", true, 0},          {"12.9", true, 12},
      {"1.2.3", true, 1},    {"-12", true, -12},      {"1-2", false, 0},
      {"$", true, 0},        {"%", true, 0},          {"0x", true, 0},
      {"", true, 0},         {"-", true, 0},          {"label", false, 0},
      {"$12G", false, 0},    {"#5", false, 0},        {"'\xC8", true, -56},
      // Decimals beyond 32 bits saturate rather than wrap into a small value.
      {"2147483647", true, 2147483647}, {"4294967295", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1}, {"-99999999999999", true, -2147483647 - 1},
      {"4294967297.5", true, 2147483647},
  };
  for (const Row& r : rows) {
    const ParsedNumber n = parseNumber(r.text);
    EXPECT_EQ(n.isNumber, r.isNumber) << r.text;
    if (r.isNumber) {
      EXPECT_EQ(n.value, r.value) << r.text;
    }
  }
}
