// Breakpoints on source lines: which lines hold an instruction, the addresses a Run then
// stops at, and where Run to Cursor goes from a line.

#include <gtest/gtest.h>

#include <vector>

#include "DebuggerFixture.h"
#include "debugger/LineBreakpoints.h"

namespace tavrin::test {

namespace {

// Lines (0-based): 0 comment, 1 preset, 2 org, 3 start, 4 blank, 5 loop, 6 a label for
// the location, 7 bne, 8 data, 9 constant.
constexpr std::string_view kProgram =
    "; lines with and without code\n"
    "        .setw $FFFE,start\n"
    "        .org $0100\n"
    "start   ldaa #3\n"
    "\n"
    "loop    deca\n"
    "here    .equ *\n"
    "        bne loop\n"
    "table   .byte 1,2,3\n"
    "ten     .equ 10\n";

constexpr BreakSetting kNoBreak{};

}  // namespace

TEST(LineBreakpoints, OnlyInstructionsHoldCode) {
  DebuggerMachine m(kProgram);
  EXPECT_EQ(instructionLines(m.debugger), (std::vector<int>{3, 5, 7}));
  EXPECT_EQ(instructionAddressOfLine(m.debugger, 3), 0x0100);
  EXPECT_EQ(instructionAddressOfLine(m.debugger, 5), 0x0102);
  EXPECT_EQ(instructionAddressOfLine(m.debugger, 7), 0x0103);
  // The data line has bytes at 0x0105, but no instruction.
  EXPECT_EQ(m.debugger.addressOfLine(8), 0x0105);
  for (int line : {-1, 0, 1, 2, 4, 6, 8, 9, 10, 500}) {
    EXPECT_EQ(instructionAddressOfLine(m.debugger, line), std::nullopt) << line;
  }
}

TEST(LineBreakpoints, ReplaceTheDebuggersBreakpointsWithTheLinesThatHoldCode) {
  DebuggerMachine m(kProgram);
  m.debugger.setBreakpoint(0x4000);
  const std::vector<int> lines{0, 5, 7, 8};
  EXPECT_EQ(setLineBreakpoints(m.debugger, lines), 2u);
  EXPECT_EQ(m.debugger.breakpoints(), (std::vector<std::uint16_t>{0x0102, 0x0103}));
  EXPECT_EQ(setLineBreakpoints(m.debugger, std::vector<int>{}), 0u);
  EXPECT_TRUE(m.debugger.breakpoints().empty());
}

TEST(LineBreakpoints, ARunStopsOnTheLineBeforeItsInstruction) {
  DebuggerMachine m(kProgram);
  setLineBreakpoints(m.debugger, std::vector<int>{5});
  m.debugger.beginRun(kNoBreak);
  // ldaa #3 first, then the breakpoint on deca stops the Run before it: A is still 3.
  EXPECT_EQ(m.finish().reason, StopReason::Breakpoint);
  EXPECT_EQ(m->PC, 0x0102);
  EXPECT_EQ(m->A, 3);
  m.debugger.beginRun(kNoBreak);
  EXPECT_EQ(m.finish().reason, StopReason::Breakpoint);
  EXPECT_EQ(m->A, 2);
}

TEST(LineBreakpoints, AHollowLineNeverStops) {
  DebuggerMachine m(kProgram);
  // Breakpoints on the label line and the data line set nothing; a Run goes to the end.
  EXPECT_EQ(setLineBreakpoints(m.debugger, std::vector<int>{6, 8}), 0u);
  m.debugger.beginRun(kNoBreak);
  EXPECT_EQ(m.finish().reason, StopReason::ProgramEnd);
}

TEST(LineBreakpoints, RunToCursorGoesToTheNextLineWithCode) {
  DebuggerMachine m(kProgram);
  struct Case {
    int line;
    std::optional<std::uint16_t> address;
  };
  for (const Case c : {Case{0, 0x0100}, Case{3, 0x0100}, Case{4, 0x0102}, Case{6, 0x0103},
                       Case{7, 0x0103}, Case{8, std::nullopt}, Case{9, std::nullopt}, Case{-5, 0x0100}}) {
    EXPECT_EQ(runToLineAddress(m.debugger, c.line), c.address) << c.line;
  }
}

TEST(LineBreakpoints, NoProgramNoCode) {
  auto state = std::make_unique<MachineState>();
  Debugger debugger(*state);
  EXPECT_TRUE(instructionLines(debugger).empty());
  EXPECT_EQ(runToLineAddress(debugger, 0), std::nullopt);
  EXPECT_EQ(setLineBreakpoints(debugger, std::vector<int>{0, 1}), 0u);
}

}  // namespace tavrin::test
