// How instructions are read and encoded: the line and field rules, the choice between
// direct and extended, forward references, numbers and their ranges, branches, the line
// map, the end address and the CPU model.

#include <gtest/gtest.h>

#include <string>

#include "AssemblerTestSupport.h"

namespace tavrin::test {
namespace {

constexpr CpuModel k00 = CpuModel::M6800;
constexpr CpuModel k11 = CpuModel::M6811;

TEST(Instructions, LinesAndFields) {
  const BytesRow rows[] = {
      {"; a comment line\n* another\n\n \t \n ldaa #5\n", k00, {{0, {0x86, 0x05}}}},
      {" ldaa #5\r\n ldab #6\r\n", k00, {{0, {0x86, 0x05, 0xC6, 0x06}}}},
      {"\tldaa\t#5\v\f\n", k11, {{0, {0x86, 0x05}}}},
      {" ldaa 5 further words\n", k00, {{0, {0x96, 0x05}}}},  // the rest is ignored
      {" ldaa #5;comment\n nop;comment\n", k00, {{0, {0x86, 0x05, 0x01}}}},
      {" nop ; comment\n", k00, {{0, {0x01}}}},
      {" LDAA #1\n LdAa #2\n", k11, {{0, {0x86, 0x01, 0x86, 0x02}}}},
      {"loop: nop\n bra loop:\n", k00, {{0, {0x01, 0x20, 0xFD}}}},
      {"Start nop\n jmp START\n", k00, {{0, {0x01, 0x7E, 0x00, 0x00}}}},
      {"a1:b nop\n ldaa a1:B\n", k00, {{0, {0x01, 0x96, 0x00}}}},
      {" ldaa #12.9\n ldaa #-12\n", k00, {{0, {0x86, 0x0C, 0x86, 0xF4}}}},
      {" ldaa #'A\n ldaa #'AB\n ldaa #'\n", k00, {{0, {0x86, 0x41, 0x86, 0x41, 0x86, 0x00}}}},
      // 'A and 'a name table entries that differ in letter case only.
      {" ldaa #'A\n ldaa #'a\n ldaa #'A\n ldab 'a\n ldab 'A\n", k00,
       {{0, {0x86, 0x41, 0x86, 0x61, 0x86, 0x41, 0xD6, 0x61, 0xD6, 0x41}}}},
      {" ldaa #$1f\n ldaa #$1F\n ldaa #0x1F\n ldaa #%11111\n ldaa #31\n", k00,
       {{0, {0x86, 0x1F, 0x86, 0x1F, 0x86, 0x1F, 0x86, 0x1F, 0x86, 0x1F}}}},
      {" ldaa #\n", k00, {{0, {0x86, 0x00}}}},  // an empty number reads 0
  };
  for (const BytesRow& r : rows) expectBytes(r);
}

TEST(Instructions, DirectOrExtended) {
  const BytesRow rows[] = {
      {" ldaa $10\n", k00, {{0, {0x96, 0x10}}}},
      {" ldaa 255\n ldaa 256\n", k00, {{0, {0x96, 0xFF, 0xB6, 0x01, 0x00}}}},
      {" ldaa $1234\n", k00, {{0, {0xB6, 0x12, 0x34}}}},
      // A label defined earlier below 256 is direct; a forward reference is extended.
      {" .org $20\nlabel nop\n ldaa label\n", k00, {{0x20, {0x01, 0x96, 0x20}}}},
      {" ldaa label\n .org $20\nlabel nop\n", k00, {{0, {0xB6, 0x00, 0x20}}, {0x20, {0x01}}}},
      // Used on line 3 and 8, defined on line 9, used again on line 10.
      {" nop\n nop\n jmp later\n nop\n nop\n nop\n nop\n ldaa later\nlater nop\n ldaa later\n", k00,
       {{0, {0x01, 0x01, 0x7E, 0x00, 0x0C, 0x01, 0x01, 0x01, 0x01, 0xB6, 0x00, 0x0C, 0x01, 0x96,
             0x0C}}}},
      {" jmp $10\n jsr $10\n neg 5\n", k00,
       {{0, {0x7E, 0x00, 0x10, 0xBD, 0x00, 0x10, 0x70, 0x00, 0x05}}}},
      {" jsr 0,x\n jmp ,x\n", k00, {{0, {0xAD, 0x00, 0x6E, 0x00}}}},
      {" ldx #$12\n", k00, {{0, {0xCE, 0x00, 0x12}}}},
      {" ldy #5\nnext ldaa next\n", k11, {{0, {0x18, 0xCE, 0x00, 0x05, 0x96, 0x04}}}},
      {" cpd #1\nnext ldaa next\n", k11, {{0, {0x1A, 0x83, 0x00, 0x01, 0x96, 0x04}}}},
      {" std $1234\n sty $1234\n", k11, {{0, {0xFD, 0x12, 0x34, 0x18, 0xFF, 0x12, 0x34}}}},
      {" ldaa #label\n .org $1234\nlabel nop\n", k00, {{0, {0x86, 0x34}}, {0x1234, {0x01}}}},
      {" ldx #label\n .org $1234\nlabel nop\n", k00, {{0, {0xCE, 0x12, 0x34}}, {0x1234, {0x01}}}},
      {" sts #3\n", k00, {{0, {0x8F, 0x03}}}},
  };
  for (const BytesRow& r : rows) expectBytes(r);
}

TEST(Instructions, Indexed) {
  const BytesRow rows[] = {
      {" ldaa 0,y\n", k11, {{0, {0x18, 0xA6, 0x00}}}},
      {" stx 5,y\n", k11, {{0, {0xCD, 0xEF, 0x05}}}},
      {" ldaa ,x\n ldaa 5,xyz\n ldaa 7,X\n", k00, {{0, {0xA6, 0x00, 0xA6, 0x05, 0xA6, 0x07}}}},
      {" ldaa 255,x\n", k00, {{0, {0xA6, 0xFF}}}},
      // A name's value is taken modulo 256, also when it is defined later.
      {" ldaa lab,x\n .org $1234\nlab nop\n", k00, {{0, {0xA6, 0x34}}, {0x1234, {0x01}}}},
      {" ldy lab,x\n ldy lab,y\nlab nop\n", k11,
       {{0, {0x1A, 0xEE, 0x06, 0x18, 0xEE, 0x06, 0x01}}}},
  };
  for (const BytesRow& r : rows) expectBytes(r);
}

// Negative numbers are written as their two's complement where they fit.
TEST(Instructions, NegativeNumbers) {
  const BytesRow rows[] = {
      {" ldaa #-1\n", k00, {{0, {0x86, 0xFF}}}},
      {" ldaa #-128\n", k11, {{0, {0x86, 0x80}}}},
      {" ldx #-2\n", k00, {{0, {0xCE, 0xFF, 0xFE}}}},
      {" ldd #-32768\n", k11, {{0, {0xCC, 0x80, 0x00}}}},
      {" ldaa -1,x\n", k00, {{0, {0xA6, 0xFF}}}},
      {" ldaa -2\n", k00, {{0, {0xB6, 0xFF, 0xFE}}}},  // an address: 16 bits, extended
      {"minus .equ -1\n ldaa #minus\n ldaa minus\n", k00, {{0, {0x86, 0xFF, 0xB6, 0xFF, 0xFF}}}},
  };
  for (const BytesRow& r : rows) expectBytes(r);
}

TEST(Instructions, Branches) {
  const BytesRow rows[] = {
      {" bra 0\n", k00, {{0, {0x20, 0x00}}}},
      {" bra 127\n", k00, {{0, {0x20, 0x7F}}}},
      {" nop\n nop\n bra -2\n", k00, {{0, {0x01, 0x01, 0x20, 0xFC}}}},
      {" bra -2\n", k00, {{0, {0x20, 0xFC}}}},  // at address 0 as well
      {" .org $100\n beq -126\n", k11, {{0x100, {0x27, 0x80}}}},
      {"top nop\n bne top\n", k00, {{0, {0x01, 0x26, 0xFD}}}},
      {" bsr sub\n nop\nsub rts\n", k00, {{0, {0x8D, 0x01, 0x01, 0x39}}}},
      {" bra next\nnext nop\n", k11, {{0, {0x20, 0x00, 0x01}}}},
      {"self bra self\n", k00, {{0, {0x20, 0xFE}}}},
      // The branch offset to a label 127 bytes on, and 128 bytes back.
      {" bra far\n .rmb 127\nfar nop\n", k00, {{0, {0x20, 0x7F}}, {129, {0x01}}}},
      {"back nop\n .rmb 125\n bra back\n", k00, {{0, {0x01}}, {126, {0x20, 0x80}}}},
  };
  for (const BytesRow& r : rows) expectBytes(r);
}

TEST(Instructions, HcfIsWrittenAlone) {
  expectBytes({" hcf\n nop\n", k00, {{0, {0x9D, 0x01}}}});
  const Assembled a = assembleText(" hcf 5\n", k00);
  ASSERT_TRUE(a.result.success);
  EXPECT_EQ(a.result.output, std::string(kStart) +
                                 lineReport(1, "Data ignored: Inherent instruction", "hcf") +
                                 "\r\nSyntax Check: OK\r\n");
  EXPECT_EQ(allListedBytes(a.result), std::vector<std::uint8_t>{0x9D});
}

TEST(Instructions, EmptySource) {
  for (const char* source : {"", "\n\n", "; only a comment\n", "   \n"}) {
    const Assembled a = assembleText(source, k11);
    EXPECT_TRUE(a.result.success);
    EXPECT_EQ(a.result.output, kClean);
    EXPECT_EQ(a.state->programEnd, 0);
    EXPECT_TRUE(a.result.listing.empty());
  }
}

TEST(Instructions, EveryAddressUpToTheTopOfMemory) {
  // Code may end exactly at 0xFFFF.
  const Assembled a = assembleText(" .org $FFFD\n ldaa $1234\n", k00);
  ASSERT_TRUE(a.result.success) << a.result.output;
  EXPECT_EQ(bytesAt(*a.state, 0xFFFD, 3), (std::vector<std::uint8_t>{0xB6, 0x12, 0x34}));
  EXPECT_EQ(a.state->memory[0], 0);
  EXPECT_EQ(a.state->programEnd, 0xFFFF);

  const Assembled b = assembleText(" .org $FFFF\n nop\nafter .rmb 0\n", k00);
  ASSERT_TRUE(b.result.success) << b.result.output;
  EXPECT_EQ(b.state->memory[0xFFFF], 0x01);
}

TEST(Instructions, LineMap) {
  const Assembled a = assembleText(" nop\n .byte 1\n\n ldaa #1\n ldy #1\n bra -2\n", k11);
  ASSERT_TRUE(a.result.success);
  const auto& map = a.state->lineMap;
  EXPECT_EQ(map[0], 0u);
  EXPECT_EQ(map[1], kNoLine);  // data has no line
  EXPECT_EQ(map[2], 3u);
  EXPECT_EQ(map[3], kNoLine);
  EXPECT_EQ(map[4], 4u);  // the prefix's address
  EXPECT_EQ(map[5], kNoLine);
  EXPECT_EQ(map[8], 5u);
  std::size_t entries = 0;
  for (const std::uint32_t line : map) entries += line != kNoLine;
  EXPECT_EQ(entries, 4u);

  // A second assembly clears what the first wrote.
  MachineState& s = *a.state;
  ASSERT_TRUE(assemble(" .org $10\n nop\n", s).success);
  EXPECT_EQ(s.lineMap[0], kNoLine);
  EXPECT_EQ(s.lineMap[0x10], 1u);
  EXPECT_EQ(s.memory[0], 0);
}

TEST(Instructions, LineMapAboveHalfTheMemory) {
  const Assembled a = assembleText(" .org $F000\n nop\n .org $FFFE\n nop\n", k00);
  ASSERT_TRUE(a.result.success);
  EXPECT_EQ(a.state->lineMap[0xF000], 1u);
  EXPECT_EQ(a.state->lineMap[0xFFFE], 3u);
  EXPECT_EQ(a.state->lineMap[0xFFFF], kNoLine);
}

TEST(Instructions, ProgramEnd) {
  // .end stops the pass: the lines after it are never read.
  const Assembled a = assembleText(" nop\n nop\nhere .end\n this is no instruction\n", k00);
  ASSERT_TRUE(a.result.success) << a.result.output;
  EXPECT_EQ(a.state->programEnd, 2);

  // Without .end the end is the address after the last record.
  MachineState& s = *a.state;
  ASSERT_TRUE(assemble(" .org $200\n ldaa #1\n .rmb 4\n .setb $10,1\n", s).success);
  EXPECT_EQ(s.programEnd, 0x206);

  // A failed assembly leaves the default end, or the .end location.
  EXPECT_FALSE(assemble(" ldaa missing\n", s).success);
  EXPECT_EQ(s.programEnd, 0xF000);
  EXPECT_FALSE(assemble(" ldaa missing\n end\n", s).success);
  EXPECT_EQ(s.programEnd, 3);
}

// Records carry their page prefix and operand length, so switching the model between
// the passes' view of a line cannot change how it is written.
TEST(Instructions, CpuSwitchAfterPrefixedCode) {
  const Assembled a =
      assembleText(" .cpu 6811\n ldy #1\n iny\n ldaa 2,y\n .cpu 6800\n ldaa #2\n sts #3\n", k00);
  ASSERT_TRUE(a.result.success) << a.result.output;
  EXPECT_EQ(allListedBytes(a.result), (std::vector<std::uint8_t>{0x18, 0xCE, 0x00, 0x01, 0x18,
                                                                 0x08, 0x18, 0xA6, 0x02, 0x86,
                                                                 0x02, 0x8F, 0x03}));
  EXPECT_EQ(a.state->cpuModel, k00);
  EXPECT_TRUE(a.result.cpuModelChanged);

  // STS immediate is two bytes on the M6800 even when the text ends on the M6811.
  const Assembled b = assembleText(" sts #3\n .cpu 6811\n xgdx\n", k00);
  ASSERT_TRUE(b.result.success) << b.result.output;
  EXPECT_EQ(allListedBytes(b.result), (std::vector<std::uint8_t>{0x8F, 0x03, 0x8F}));
  EXPECT_EQ(b.state->cpuModel, k11);

  const Assembled c = assembleText(" nop\n", k11);
  EXPECT_FALSE(c.result.cpuModelChanged);
  EXPECT_EQ(c.state->cpuModel, k11);
}

// Every kind of operand entry beyond the 256th still resolves to its own value.
TEST(Instructions, ManySymbolsResolve) {
  std::string source;
  constexpr int kNames = 300;
  for (int i = 0; i < kNames; ++i) {
    source += "v" + std::to_string(i) + " .equ " + std::to_string(i % 200) + "\n";
  }
  for (int i = 0; i < kNames; ++i) {
    const std::string n = std::to_string(i);
    source += " ldaa v" + n + ",x\n";                   // indexed, by name
    source += " ldab " + std::to_string(i % 250) + ",x\n";  // indexed, by number
    source += " .setb " + std::to_string(0x8000 + i) + ",v" + n + "\n";  // preset, by name
  }
  source += " .setb $9000,77\n";
  const Assembled a = assembleText(source, k00);
  ASSERT_TRUE(a.result.success) << a.result.output.substr(0, 200);
  for (int i = 0; i < kNames; ++i) {
    const auto at = static_cast<std::uint16_t>(4 * i);
    EXPECT_EQ(bytesAt(*a.state, at, 4),
              (std::vector<std::uint8_t>{0xA6, static_cast<std::uint8_t>(i % 200), 0xE6,
                                         static_cast<std::uint8_t>(i % 250)}))
        << "line pair " << i;
    EXPECT_EQ(a.state->memory[0x8000 + i], i % 200) << "preset " << i;
  }
  EXPECT_EQ(a.state->memory[0x9000], 77);
}

}  // namespace
}  // namespace tavrin::test
