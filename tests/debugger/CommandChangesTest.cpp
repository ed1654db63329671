// What a command changed, seen across the whole command; and the values a user may type
// over a readout or a byte.

#include <gtest/gtest.h>

#include "DebuggerFixture.h"
#include "debugger/CommandChanges.h"

namespace tavrin::test {

namespace {

constexpr std::uint16_t bitOf(Register reg) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(reg)); }

constexpr std::string_view kStores =
    "        .setw $FFFE,start\n"
    "        .org $0100\n"
    "start   ldaa #$80\n"   // N set
    "        staa $40\n"
    "        ldx #$1234\n"
    "        stx $41\n"
    "        clra\n";       // Z set, N clear

}  // namespace

TEST(CommandChanges, AStepNamesWhatItChanged) {
  DebuggerMachine m(kStores);
  CommandChanges changes;
  changes.begin(*m.state);
  m.debugger.step();  // ldaa #$80
  const ChangeSet c = changes.since(*m.state);
  EXPECT_EQ(c.registers, bitOf(Register::A) | bitOf(Register::D) | bitOf(Register::PC) | bitOf(Register::CCR));
  EXPECT_EQ(c.flags, ccr::N);
  EXPECT_TRUE(c.bytes.empty());
}

TEST(CommandChanges, ACommandOfManyInstructionsShowsTheNetChange) {
  DebuggerMachine m(kStores);
  CommandChanges changes;
  changes.begin(*m.state);
  for (int i = 0; i < 5; ++i) m.debugger.step();
  const ChangeSet c = changes.since(*m.state);
  // A went to $80 and back to 0: it is as it was, and N is clear again; Z is set.
  EXPECT_EQ(c.registers, bitOf(Register::X) | bitOf(Register::PC) | bitOf(Register::CCR));
  EXPECT_EQ(c.flags, ccr::Z);
  EXPECT_EQ(c.bytes, (std::vector<std::uint16_t>{0x0040, 0x0041, 0x0042}));
}

TEST(CommandChanges, AStepBackIsACommandToo) {
  DebuggerMachine m(kStores);
  m.debugger.step();
  m.debugger.step();  // staa $40
  CommandChanges changes;
  changes.begin(*m.state);
  ASSERT_TRUE(m.debugger.stepBack());
  const ChangeSet c = changes.since(*m.state);
  EXPECT_EQ(c.registers, bitOf(Register::PC));
  EXPECT_EQ(c.bytes, std::vector<std::uint16_t>{0x0040});
}

TEST(CommandChanges, NothingBeforeTheFirstCommand) {
  DebuggerMachine m(kStores);
  const CommandChanges changes;
  EXPECT_FALSE(changes.begun());
  const ChangeSet c = changes.since(*m.state);
  EXPECT_EQ(c.registers, 0);
  EXPECT_TRUE(c.bytes.empty());
}

TEST(TypedValue, HexadecimalWithinTheWidth) {
  struct Case {
    const char* text;
    int bits;
    std::optional<std::uint16_t> value;
  };
  const Case cases[] = {
      {"1F", 8, 0x1F},       {"$1f", 8, 0x1F},         {"0x1F", 8, 0x1F},      {" ff ", 8, 0xFF},
      {"100", 8, std::nullopt}, {"FFFF", 16, 0xFFFF},  {"10000", 16, std::nullopt},
      {"0", 1, 0},           {"1", 1, 1},              {"2", 1, std::nullopt}, {"0001", 1, 1},
      {"", 8, std::nullopt}, {"$", 8, std::nullopt},   {"0x", 8, std::nullopt}, {"12G", 16, std::nullopt},
      {"-1", 8, std::nullopt}, {"1 2", 8, std::nullopt}, {"000000000012", 8, 0x12},
  };
  for (const Case& c : cases) EXPECT_EQ(parseTypedValue(c.text, c.bits), c.value) << c.text << " " << c.bits;
}

}  // namespace tavrin::test
