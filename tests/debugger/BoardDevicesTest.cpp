// A board with a console ACIA under the debugger: serial input and output step back
// exactly, a receive interrupt comes as the IRQ line's level, and a loop to itself is a
// wait while the ACIA can still interrupt.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "debugger/Debugger.h"
#include "machine/SerialLine.h"
#include "tests/support/MachineSnapshot.h"

namespace tavrin::test {
namespace {

// MC6800, RAM everywhere but the console ACIA at $8004/$8005.
Board aciaBoard() {
  Board board;
  board.name = "acia-test";
  board.cpu = CpuModel::MC6800;
  board.ranges.push_back({0x0000, 0xFFFF, MemoryKind::Ram, {}});
  BoardDevice acia;
  acia.kind = "mc6850";
  acia.name = "console";
  acia.base = 0x8004;
  acia.console = true;
  board.devices.push_back(acia);
  return board;
}

// The machine and every device's state.
struct BoardState {
  Snapshot machine;
  std::vector<std::uint8_t> devices;
  bool operator==(const BoardState&) const = default;
};
BoardState stateOf(const Debugger& d) {
  BoardState b{Snapshot(d.state()), {}};
  for (int i = 0; i < d.devices().deviceCount(); ++i) d.devices().device(i).save(b.devices);
  return b;
}

struct AciaMachine {
  std::unique_ptr<MachineState> state = std::make_unique<MachineState>();
  Debugger debugger{*state};
  SerialLine* line = nullptr;
  explicit AciaMachine(const std::string& source) {
    std::string error;
    EXPECT_TRUE(debugger.setBoard(aciaBoard(), error)) << error;
    const AssemblyResult r = debugger.assemble(source, AssemblyOptions{.syntax = Syntax::Motorola});
    EXPECT_TRUE(r.success) << r.output;
    line = debugger.devices().console();
  }
  SliceResult run(RunPolicy policy = {}) {
    debugger.beginRun({}, policy);
    SliceResult r;
    for (int i = 0; i < 100 && (r = debugger.runSlice(1000)).reason == StopReason::Budget; ++i) {
    }
    return r;
  }
};

// Master reset, then 8 bits, 1 stop, divide by 16 (with the receive interrupt: $95).
constexpr const char* kEcho =
    "        ORG $0100\n"
    "START   LDAA #$03\n"
    "        STAA $8004\n"
    "        LDAA #$15\n"
    "        STAA $8004\n"
    "LOOP    LDAA $8004\n"
    "        ASRA\n"
    "        BCC LOOP\n"
    "        LDAB $8005\n"
    "        STAB $8005\n"
    "        BRA LOOP\n"
    "        END START\n";

TEST(BoardDevices, SerialInputAndOutputStepBackExactly) {
  AciaMachine m(kEcho);
  m.line->setImmediate(true);
  m.debugger.typeSerial("hi");
  // Steps until both characters are echoed, keeping each state.
  std::vector<BoardState> states{stateOf(m.debugger)};
  std::vector<std::string> sent{m.line->sent()};
  std::vector<std::size_t> waiting{m.line->waiting()};
  for (int i = 0; i < 200 && m.line->sent() != "hi"; ++i) {
    m.debugger.step();
    states.push_back(stateOf(m.debugger));
    sent.push_back(m.line->sent());
    waiting.push_back(m.line->waiting());
  }
  ASSERT_EQ(m.line->sent(), "hi");
  ASSERT_EQ(m.line->waiting(), 0u);
  // Back to the start, one step at a time: each earlier state exactly, the line with it.
  for (std::size_t k = states.size() - 1; k-- > 0;) {
    ASSERT_TRUE(m.debugger.stepBack());
    EXPECT_TRUE(stateOf(m.debugger) == states[k]) << "step " << k << ": "
                                                  << difference(states[k].machine, Snapshot(*m.state));
    EXPECT_EQ(m.line->sent(), sent[k]) << "step " << k;
    EXPECT_EQ(m.line->waiting(), waiting[k]) << "step " << k;
  }
  // And forward again to the same end.
  for (std::size_t k = 1; k < states.size(); ++k) m.debugger.step();
  EXPECT_TRUE(stateOf(m.debugger) == states.back());
  EXPECT_EQ(m.line->sent(), "hi");
  // Stepping back over the typing takes the typed bytes away too.
  while (m.debugger.stepBack()) {
  }
  EXPECT_EQ(m.line->waiting(), 0u);
  EXPECT_EQ(m.line->sent(), "");
}

// The receive interrupt: the handler stores each byte; the main program waits in a loop
// to itself with I clear, which is no ending while more bytes may come, and is one once
// the input has ended and every byte was taken.
TEST(BoardDevices, AReceiveInterruptIsALevelAndALoopToItselfWaitsForIt) {
  AciaMachine m(
      "        ORG $0100\n"
      "START   LDX #$0200\n"
      "        STX $10\n"
      "        LDAA #$03\n"
      "        STAA $8004\n"
      "        LDAA #$95\n"
      "        STAA $8004\n"
      "        CLI\n"
      "IDLE    BRA IDLE\n"
      "HANDLER LDX $10\n"
      "        LDAA $8005\n"
      "        STAA 0,X\n"
      "        INX\n"
      "        STX $10\n"
      "        RTI\n"
      "        ORG $FFF8\n"
      "        FDB HANDLER\n"
      "        END START\n");
  m.line->setImmediate(true);
  m.debugger.typeSerial("abc");
  // Input may still come: the loop waits (the slices run out their budget).
  m.debugger.beginRun({}, RunPolicy{.stopOnSelfLoop = true});
  EXPECT_EQ(m.debugger.runSlice(5000).reason, StopReason::Budget);
  EXPECT_EQ(m.state->memory[0x0200], 'a');
  EXPECT_EQ(m.state->memory[0x0201], 'b');
  EXPECT_EQ(m.state->memory[0x0202], 'c');
  EXPECT_EQ(m.state->memory[0x11], 0x03);
  // No more will come: now the loop to itself is the program's end.
  m.line->endInput();
  EXPECT_EQ(m.debugger.runSlice(5000).reason, StopReason::SelfLoop);
  EXPECT_EQ(m.line->waiting(), 0u);
}

// A paced line: each byte arrives a character time after the one before, and its receive
// interrupt comes at the first instruction boundary after it. Long batches must take every
// interrupt at the instruction one-instruction batches take it, with the same cycles.
TEST(BoardDevices, LongBatchesTakeDeviceInterruptsWhereSingleStepsDo) {
  const std::string program =
      "        ORG $0100\n"
      "START   LDX #$0200\n"
      "        STX $10\n"
      "        LDAA #$03\n"
      "        STAA $8004\n"
      "        LDAA #$95\n"      // receive interrupt on
      "        STAA $8004\n"
      "        CLI\n"
      "COUNT   INC $20\n"        // counts while the bytes come
      "        BNE COUNT\n"
      "        INC $21\n"
      "        BRA COUNT\n"
      "HANDLER LDX $10\n"
      "        LDAA $8005\n"
      "        STAA 0,X\n"
      "        INX\n"
      "        STX $10\n"
      "        LDAA $20\n"       // where the count was
      "        STAA 8,X\n"
      "        RTI\n"
      "        ORG $FFF8\n"
      "        FDB HANDLER\n"
      "        END START\n";
  AciaMachine steps(program);
  AciaMachine batches(program);
  for (AciaMachine* m : {&steps, &batches}) m->debugger.typeSerial("xyz");
  constexpr int kInstructions = 20000;
  for (int i = 0; i < kInstructions; ++i) steps.debugger.step();
  batches.debugger.beginRun({});
  std::uint64_t done = 0;
  while (done < kInstructions) {
    const SliceResult r = batches.debugger.runSlice(kInstructions - done);
    done += r.executed;
    ASSERT_EQ(r.reason, done < kInstructions ? StopReason::Budget : StopReason::Budget);
  }
  EXPECT_EQ(batches.state->memory[0x0200], 'x');
  EXPECT_EQ(batches.state->memory[0x0202], 'z');
  EXPECT_TRUE(stateOf(steps.debugger) == stateOf(batches.debugger))
      << difference(Snapshot(*steps.state), Snapshot(*batches.state));
}

}  // namespace
}  // namespace tavrin::test
