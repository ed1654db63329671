// The memory rules of a board that is not all RAM: ROM keeps its bytes whatever the
// program stores, empty space reads $FF and keeps nothing, outside changes over either are
// refused, an assembly onto them fails, and a program starts under the board's monitor as
// its G command starts it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "debugger/Debugger.h"
#include "tests/debugger/DebuggerFixture.h"

namespace tavrin::test {
namespace {

// RAM $0000-$7FFF; a 16-byte ROM at $F000 repeated up to $FFFF, whose last 8 bytes are the
// vectors (reset at $F000); nothing at $8000-$EFFF.
Board romBoard() {
  Board board;
  board.name = "rom-test";
  board.cpu = CpuModel::MC6800;
  board.ranges.push_back({0x0000, 0x7FFF, MemoryKind::Ram, {}});
  board.ranges.push_back({0xF000, 0xFFFF, MemoryKind::Rom,
                          {0x20, 0xFE, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,   // $F000: bra *
                           0xF0, 0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0, 0x00}});
  return board;
}

struct BoardMachine {
  std::unique_ptr<MachineState> state = std::make_unique<MachineState>();
  Debugger debugger{*state};
  explicit BoardMachine(const Board& board) {
    std::string error;
    EXPECT_TRUE(debugger.setBoard(board, error)) << error;
  }
  AssemblyResult assemble(const std::string& source) {
    return debugger.assemble(source, AssemblyOptions{.syntax = Syntax::Motorola});
  }
};

TEST(BoardMemory, RomKeepsItsBytesAndEmptySpaceReadsFF) {
  BoardMachine m(romBoard());
  const AssemblyResult r = m.assemble(
      "        ORG $0100\n"
      "START   LDAA #$55\n"
      "        STAA $F001\n"    // into ROM: nothing changes
      "        STAA $9000\n"    // into empty space: nothing is kept
      "        LDAB $9000\n"    // reads $FF
      "        LDAA $FFF9\n"    // the ROM's mirror: its byte 9
      "        STAA $10\n"
      "DONE    BRA DONE\n"
      "        END START\n");
  ASSERT_TRUE(r.success) << r.output;
  EXPECT_EQ(m.state->cpuModel, CpuModel::MC6800);
  m.state->PC = 0x0100;
  for (int i = 0; i < 6; ++i) m.debugger.step();
  EXPECT_EQ(m.state->memory[0xF001], 0xFE);
  EXPECT_EQ(m.state->memory[0x9000], 0xFF);
  EXPECT_EQ(m.state->B, 0xFF);
  EXPECT_EQ(m.state->A, 0x00);
  EXPECT_EQ(m.state->memory[0x10], 0x00);
  // The reset vector comes from the ROM's mirror at the top of memory.
  EXPECT_EQ(m.state->memory[0xFFFE], 0xF0);
  EXPECT_EQ(m.state->memory[0xFFFF], 0x00);
}

TEST(BoardMemory, OutsideChangesOverRomOrEmptySpaceAreRefused) {
  BoardMachine m(romBoard());
  ASSERT_TRUE(m.assemble(" ORG $0100\nS NOP\n END S\n").success);
  EXPECT_EQ(m.debugger.refusal(0xF004), std::optional<std::string>("$F004 is ROM on the board rom-test"));
  EXPECT_EQ(m.debugger.refusal(0x7FFF, 2), std::optional<std::string>("$8000 holds no memory on the board rom-test"));
  EXPECT_FALSE(m.debugger.refusal(0x7FFE, 2));
  const std::uint8_t bytes[] = {1, 2, 3};
  EXPECT_FALSE(m.debugger.pokeBytes(0x7FFE, bytes));
  EXPECT_EQ(m.state->memory[0x7FFE], 0x00);  // nothing of a refused change is made
  EXPECT_FALSE(m.debugger.poke(0xF000, 0x12));
  EXPECT_EQ(m.state->memory[0xF000], 0x20);
  EXPECT_TRUE(m.debugger.poke(0x0200, 0x12));
  EXPECT_EQ(m.state->memory[0x0200], 0x12);
}

TEST(BoardMemory, AnAssemblyOntoRomOrEmptySpaceFails) {
  for (const auto& [source, message] : {
           std::pair{" ORG $F000\n NOP\n", "Error at line 2: $F000 is ROM on the board rom-test"},
           std::pair{" ORG $7FFF\n LDX #$1234\n", "Error at line 2: $8000 holds no memory on the board rom-test"},
       }) {
    BoardMachine m(romBoard());
    const AssemblyResult r = m.assemble(source);
    EXPECT_FALSE(r.success) << source;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    // Memory is the board's again: ROM in place, empty space $FF, RAM clear.
    EXPECT_EQ(m.state->memory[0xF000], 0x20);
    EXPECT_EQ(m.state->memory[0x8000], 0xFF);
  }
}

// A monitor whose reset code at $F000 sets A and stores it, then reaches its command
// loop at $F004: the program starts at its END address with the monitor's SP and CCR,
// and the cycle count from 0.
TEST(BoardMemory, AProgramStartsAsTheMonitorStartsIt) {
  Board board = romBoard();
  board.ranges[1].bytes = {0x86, 0x42, 0x97, 0x20, 0x20, 0xFE, 0x01, 0x01,   // ldaa #$42; staa $20; bra *
                           0xF0, 0x04, 0xF0, 0x04, 0xF0, 0x04, 0xF0, 0x00};
  BoardMonitor monitor;
  monitor.name = "TEST";
  monitor.readyAt = 0xF004;
  monitor.stack = 0x7F00;
  monitor.returns = {0xF004};
  board.monitor = monitor;
  BoardMachine m(board);
  const AssemblyResult assembled = m.assemble(" ORG $0100\nSTART NOP\n SWI\n END START\n");
  ASSERT_TRUE(assembled.success);
  // The vectors are ROM: the monitor starts the program, no reset vector is preset.
  EXPECT_EQ(assembled.output.find("Reset vector"), std::string::npos) << assembled.output;
  EXPECT_EQ(m.state->memory[0x20], 0x42);  // the monitor's reset code ran
  EXPECT_EQ(m.state->PC, 0x0100);
  EXPECT_EQ(m.state->SP, 0x7F00);
  EXPECT_EQ(m.state->CCR, 0xD0);
  EXPECT_EQ(m.state->cycles, 0u);
  // SWI goes through the ROM's vector to $F004, the monitor: the Run ends there.
  m.debugger.beginRun({});
  SliceResult r;
  for (int i = 0; i < 10 && (r = m.debugger.runSlice(100)).reason == StopReason::Budget; ++i) {
  }
  EXPECT_EQ(r.reason, StopReason::MonitorReturn);
  EXPECT_EQ(m.state->PC, 0xF004);
  // --pc: another entry.
  m.debugger.setEntry(0x0101);
  m.debugger.reset();
  EXPECT_EQ(m.state->PC, 0x0101);
}

}  // namespace
}  // namespace tavrin::test

namespace tavrin::test {
namespace {

// The key and mouse ports are the teaching machine's: on another board a key or the
// pointer stores nothing (here the ROM's mirror at $FFF0-$FFF3 keeps its bytes).
TEST(BoardMemory, KeysAndThePointerStoreNothingOnAnotherBoard) {
  BoardMachine m(romBoard());
  ASSERT_TRUE(m.assemble(" ORG $0100\nS NOP\n END S\n").success);
  const std::uint64_t steps = m.debugger.historySteps();
  const std::uint8_t before[] = {m.state->memory[0xFFF0], m.state->memory[0xFFF1], m.state->memory[0xFFF2],
                                 m.state->memory[0xFFF3]};
  EXPECT_EQ(m.debugger.storeKey('A'), KeyClass::Character);
  m.debugger.storeMouseButton(MouseButton::Left, true);
  m.debugger.storePointerPosition(30, 40, {10, 20});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.state->memory[0xFFF0 + i], before[i]) << i;
  EXPECT_EQ(m.debugger.historySteps(), steps);
}

}  // namespace
}  // namespace tavrin::test

namespace tavrin::test {
namespace {

// Auto reads a program for a board other than the teaching machine in Motorola syntax,
// even one that Tavrin syntax would take (END's operand is its start only there).
TEST(BoardMemory, AutoReadsABoardsProgramInMotorolaSyntax) {
  BoardMachine m(romBoard());
  const AssemblyResult r = m.debugger.assemble(" ORG $0100\nS NOP\n END S\n", AssemblyOptions{.syntax = Syntax::Auto});
  ASSERT_TRUE(r.success) << r.output;
  EXPECT_EQ(r.syntax, Syntax::Motorola);
  EXPECT_EQ(r.startAddress, std::optional<std::uint16_t>(0x0100));
}

}  // namespace
}  // namespace tavrin::test
