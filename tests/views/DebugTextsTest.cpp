// The debugger's texts: the cycle readout, the IR readout's instruction with the figures
// of the Motorola timing tables, and where changed bytes lie in the hex dump.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "machine/MachineState.h"
#include "views/DebugTexts.h"
#include "views/MemoryView.h"

using namespace tavrin;

TEST(CyclesText, GroupsOfThreeAndTheLastInstruction) {
  EXPECT_EQ(cyclesText(0, std::nullopt), "Cycles 0  last -");
  EXPECT_EQ(cyclesText(999, 2), "Cycles 999  last 2");
  EXPECT_EQ(cyclesText(1000, 4), "Cycles 1,000  last 4");
  EXPECT_EQ(cyclesText(1234567, 41), "Cycles 1,234,567  last 41");
  EXPECT_EQ(cyclesText(18446744073709551615u, 12), "Cycles 18,446,744,073,709,551,615  last 12");
}

TEST(InstructionCycles, FromTheTimingTables) {
  EXPECT_EQ(instructionCycles(CpuModel::M6800, 0x0086), 2);   // LDAA immediate
  EXPECT_EQ(instructionCycles(CpuModel::M6800, 0x00BD), 9);   // JSR extended
  EXPECT_EQ(instructionCycles(CpuModel::M6811, 0x00BD), 6);
  EXPECT_EQ(instructionCycles(CpuModel::M6811, 0x1808), 4);   // INY
  EXPECT_EQ(instructionCycles(CpuModel::M6800, 0x1808), std::nullopt);  // no page 0x18
}

TEST(InstructionText, WrittenOutWhereItsAddressIsKnown) {
  auto state = std::make_unique<MachineState>();
  state->cpuModel = CpuModel::M6811;
  const std::uint8_t code[] = {0x86, 0x0A, 0xBD, 0x01, 0x20, 0x18, 0x08};
  for (std::size_t i = 0; i < sizeof code; ++i) state->memory[0x0100 + i] = code[i];
  const SymbolLookup none = [](std::uint16_t) { return std::optional<std::string_view>(); };
  const SymbolLookup labels = [](std::uint16_t a) {
    return a == 0x0120 ? std::optional<std::string_view>("print") : std::nullopt;
  };
  EXPECT_EQ(instructionText(*state, 0x0086, 0x0100, none), "0100: ldaa #$0A, 2 cycles");
  EXPECT_EQ(instructionText(*state, 0x00BD, 0x0102, labels), "0102: jsr print, 6 cycles");
  EXPECT_EQ(instructionText(*state, 0x1808, 0x0105, none), "0105: iny, 4 cycles");
  EXPECT_EQ(instructionText(*state, 0x00BD, std::nullopt, none), "jsr, 6 cycles");
  EXPECT_EQ(instructionText(*state, 0x0000, std::nullopt, none), "no instruction");
  state->cpuModel = CpuModel::M6800;
  EXPECT_EQ(instructionText(*state, 0x00BD, 0x0102, none), "0102: jsr $0120, 9 cycles");
}

TEST(BytePositions, TheChangedBytesInTheDump) {
  const std::uint16_t changed[] = {0x00FF, 0x0100, 0x0111, 0x023F, 0x0240, 0xFFFF};
  const std::vector<TextPosition> positions = bytePositions(changed, 0x0100, 20);
  EXPECT_EQ(positions, (std::vector<TextPosition>{{0, 6}, {1, 9}, {19, 51}}));
  // At the top of memory the dump is shorter and its last byte is 0xFFFF.
  EXPECT_EQ(bytePositions(changed, 0xFFF0, 20), (std::vector<TextPosition>{{0, 51}}));
  EXPECT_TRUE(bytePositions(changed, 0x0300, 20).empty());
}
