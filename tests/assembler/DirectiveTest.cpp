// The directives: data, strings, reserved and preset memory, constants, the origin and
// the CPU model, with their keywords and aliases.

#include <gtest/gtest.h>

#include <string>

#include "AssemblerTestSupport.h"

namespace tavrin::test {
namespace {

// Each test assembles short source texts with assembleText and checks what comes out. Most cases
// are BytesRow tables: a source, the model it starts on, and chunks of expected bytes keyed by
// address, handed to expectBytes. The preset table has a loop of its own that compares memory, and
// the last two tests also look at listing entries, the line map, report text and the model left in
// the machine state.
constexpr CpuModel k00 = CpuModel::M6800;
constexpr CpuModel k11 = CpuModel::M6811;

// Words are stored high byte first, and an empty item between commas yields a zero byte. A string
// is followed by a zero byte that takes up space: "AB" fills addresses 0 to 2, so the label after
// it is 3 and `ldaa here` becomes 96 03.
TEST(Directives, Data) {
  const BytesRow rows[] = {
      {" .byte 255\n", k00, {{0, {0xFF}}}},
      {" .byte 1,2,3\n", k00, {{0, {0x01, 0x02, 0x03}}}},
      {" .byte 1, 2, 3\n", k00, {{0, {0x01}}}},  // the operand token is "1," alone
      {" .byte 1,,3\n", k00, {{0, {0x01, 0x00, 0x03}}}},
      {" .byte #5\n", k00, {{0, {0x05}}}},
      {" .byte -1,-128\n", k11, {{0, {0xFF, 0x80}}}},
      {" .byte 'A,$41,%1000001,0x41\n", k00, {{0, {0x41, 0x41, 0x41, 0x41}}}},
      {" .word $1234\n", k00, {{0, {0x12, 0x34}}}},
      {" .word 1,2\n", k00, {{0, {0x00, 0x01, 0x00, 0x02}}}},
      {" .word -2\n", k00, {{0, {0xFF, 0xFE}}}},
      {" .word 65535,-32768\n", k11, {{0, {0xFF, 0xFF, 0x80, 0x00}}}},
      {" .str \"AB\"\nhere ldaa here\n", k00, {{0, {0x41, 0x42, 0x00, 0x96, 0x03}}}},
      {" .str \"\"\n", k00, {{0, {0x00}}}},
      {" .str \"A B;C\" ignored\n", k00, {{0, {0x41, 0x20, 0x42, 0x3B, 0x43, 0x00}}}},
      // The first character opens the string whatever it is.
      {" .str xABx\"\n", k00, {{0, {0x41, 0x42, 0x78, 0x00}}}},
      // Without a closing quote the string ends with its token.
      {" .str \"AB\n", k00, {{0, {0x41, 0x42, 0x00}}}},
      // The closing quote is searched across line ends.
      {" .str \"AB\n* C\"\n", k00, {{0, {0x41, 0x42, 0x0A, 0x2A, 0x20, 0x43, 0x00}}}},
  };
  for (const BytesRow& r : rows) expectBytes(r);
}

// Keywords work with or without the leading dot and in either letter case. After `end` nothing
// more is assembled, so the last row yields one 0x01 although the source holds two nops.
TEST(Directives, KeywordsAndAliases) {
  const BytesRow rows[] = {
      {" org 2\n byte 1\n .stb 2\n stb 3\n", k00, {{2, {1, 2, 3}}}},
      {" word 1\n .stw 2\n stw 3\n", k11, {{0, {0, 1, 0, 2, 0, 3}}}},
      {" str \"A\"\n .fcc \"B\"\n fcc \"C\"\n", k00, {{0, {0x41, 0, 0x42, 0, 0x43, 0}}}},
      {" rmb 2\n .BYTE 9\n", k00, {{2, {9}}}},
      {" setw 16,$1234\n setb 32,7\n", k00, {{16, {0x12, 0x34}}, {32, {7}}}},
      {"a equ 5\nb = 6\nc .EQU 7\n ldaa #a\n ldaa #b\n ldaa #c\n", k00,
       {{0, {0x86, 5, 0x86, 6, 0x86, 7}}}},
      {" nop\n end\n nop\n", k00, {{0, {0x01}}}},
  };
  for (const BytesRow& r : rows) expectBytes(r);
}


// The final row reserves the very last address, 0xFFFF, and must still assemble.
TEST(Directives, OriginAndReserve) {
  const BytesRow rows[] = {
      // A label on an origin line gets the address before the new origin.
      {"start .org $100\n ldaa start\n", k00, {{0x100, {0x96, 0x00}}}},
      {" nop\nhere .org $100\n ldaa #here\n", k00, {{0, {0x01}}, {0x100, {0x86, 0x01}}}},
      {" .org $100\n nop\n .org $101\n nop\n", k00, {{0x100, {0x01, 0x01}}}},
      {" .rmb 16\nhere ldaa here\n", k00, {{16, {0x96, 0x10}}}},
      {" .rmb 0\n nop\n", k00, {{0, {0x01}}}},
      {" .org $FFFF\n .rmb 1\n", k00, {}},
  };
  for (const BytesRow& r : rows) expectBytes(r);
  // Reads the reserved gap itself: sixteen zeros at 0 to 15, then the nop at 16.
  const Assembled a = assembleText(" .rmb 16\n nop\n", k00);
  std::vector<std::uint8_t> expected(16, 0);
  expected.push_back(0x01);
  EXPECT_EQ(bytesAt(*a.state, 0, 17), expected);
}

// `*` stands for the address of its own line, 1 after a single nop. In the `ldaa size` row the
// constant comes later, so the operand takes the extended form B6 00 05 although 5 would fit the
// direct one.
TEST(Directives, Constants) {
  const BytesRow rows[] = {
      {" nop\ncount .equ *\n ldaa #count\n", k00, {{0, {0x01, 0x86, 0x01}}}},
      {"a nop\nb .equ a\n ldaa b\n", k00, {{0, {0x01, 0x96, 0x00}}}},
      {"big .equ $1234\n ldaa big\n ldx #big\n", k00, {{0, {0xB6, 0x12, 0x34, 0xCE, 0x12, 0x34}}}},
      // A name used before its constant line is defined by it.
      {" ldaa size\nsize .equ 5\n", k00, {{0, {0xB6, 0x00, 0x05}}}},
      {"x .equ 3\n ldaa x,x\n", k00, {{0, {0xA6, 0x03}}}},
  };
  for (const BytesRow& r : rows) expectBytes(r);
}

// A preset writes to its own address and leaves the current location alone: after `.setb $80,7`
// the label `here` is still 0. Negative addresses wrap to 16 bits, so -2 means 0xFFFE, and values
// may name labels defined further down.
TEST(Directives, Presets) {
  const BytesRow rows[] = {
      {" .setb $80,7\nhere ldaa #here\n", k00, {{0x80, {0x07}}, {0, {0x86, 0x00}}}},
      {" .setw $FFFE, start\n nop\nstart nop\n", k00, {{0xFFFE, {0x00, 0x01}}, {0, {1, 1}}}},
      {" .setw $FFFE,start ; the reset vector\nstart nop\n", k11, {{0xFFFE, {0, 0}}, {0, {1}}}},
      {" .setw $10, 5 ; five\n", k00, {{0x10, {0x00, 0x05}}}},
      {" .setw $10,-2\n .setb $20,-1\n", k00, {{0x10, {0xFF, 0xFE}}, {0x20, {0xFF}}}},
      {" .setw -2,$1234\n", k00, {{0xFFFE, {0x12, 0x34}}}},
      {" .setb $FFFF,1\n", k00, {{0xFFFF, {1}}}},
      {" .setw #$20,$1234\n", k00, {{0x20, {0x12, 0x34}}}},
      {" .setb $10,lab\n .org $80\nlab nop\n", k00, {{0x10, {0x80}}, {0x80, {1}}}},
      {" .setb $10,'a\n .setb $11,'A\n", k00, {{0x10, {0x61, 0x41}}}},
      // Without a comma a preset does nothing.
      {" .setw 5\n .setb 6\n", k00, {}},
      // Presets and data are written in source order: the later one stays.
      {" .org $10\n .byte 1\n .setb $10,2\n", k00, {{0x10, {2}}}},
      {" .setb $10,2\n .org $10\n .byte 1\n", k00, {{0x10, {1}}}},
  };
  // Only the final memory at the listed chunks is compared, which is how the overlapping rows show
  // which write came last. A row without chunks checks just that assembly succeeds.
  for (const BytesRow& r : rows) {
    const Assembled a = assembleText(r.source, r.model);
    SCOPED_TRACE(r.source);
    ASSERT_TRUE(a.result.success) << a.result.output;
    for (const Chunk& c : r.chunks) {
      EXPECT_EQ(bytesAt(*a.state, c.address, c.bytes.size()), c.bytes) << "at " << c.address;
    }
  }
}

TEST(Directives, PresetsAreListedAtTheirAddress) {
  const Assembled a = assembleText(" nop\n .setw $FFFE,0\n .byte 5\n", k00);
  ASSERT_TRUE(a.result.success);
  // Must stop the test on a mismatch, because the entries are indexed below.
  ASSERT_EQ(a.result.listing.size(), 3u);
  // Listing lines count from 0, so the second source line is 1.
  EXPECT_EQ(a.result.listing[1].line, 1);
  EXPECT_EQ(a.result.listing[1].address, 0xFFFE);
  EXPECT_EQ(a.result.listing[1].bytes, (std::vector<std::uint8_t>{0, 0}));
  // The data byte follows the nop directly, as the preset took no room in between.
  EXPECT_EQ(a.result.listing[2].address, 1);
  EXPECT_EQ(a.state->lineMap[0xFFFE], kNoLine);
}

// The operand is compared as a number, so its notation does not matter, and 1234 selects the
// M6800.
TEST(Directives, CpuModel) {
  struct Row {
    const char* source;
    CpuModel start;
    CpuModel end;
  };
  const Row rows[] = {
      {" .cpu 6811\n ldd #1\n", k00, k11},
      {" .cpu 6800\n", k11, k00},
      {" .cpu 1234\n", k11, k00},
      {" .cpu $1A9B\n", k00, k11},  // 6811 in hexadecimal
      {" .cpu 6811\n .cpu 6800\n", k00, k00},
  };
  for (const Row& r : rows) {
    const Assembled a = assembleText(r.source, r.start);
    SCOPED_TRACE(r.source);
    ASSERT_TRUE(a.result.success) << a.result.output;
    EXPECT_EQ(a.state->cpuModel, r.end);
    // Holds even for the last row, which starts and ends on the M6800, so the flag cannot be found
    // by comparing the two models.
    EXPECT_TRUE(a.result.cpuModelChanged);
  }
  expectBytes({" .cpu 6811\n ldd #1\n", k00, {{0, {0xCC, 0x00, 0x01}}}});

  // Later lines are read for the new model, labels included.
  const Assembled b = assembleText(" .cpu 6800\n ldd #1\n", k11);
  // Reports count lines from 1, unlike the listing entries.
  EXPECT_EQ(b.result.output, std::string(kStart) + lineReport(2, "Invalid Opcode:", "ldd"));
  EXPECT_EQ(b.state->cpuModel, k00);  // kept after the error
  EXPECT_TRUE(b.result.cpuModelChanged);
  const Assembled c = assembleText("ldd nop\n .cpu 6811\nldy nop\n", k00);
  EXPECT_EQ(c.result.output, std::string(kStart) + lineReport(3, "Label can not be", "ldy"));
}

}  // namespace
}  // namespace tavrin::test
