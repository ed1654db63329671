// The IR readout's trail: the instruction of each state a Step Back returns to, keyed by
// the cycle count, with stretches the front end did not see left unknown; and the address
// an instruction was fetched from, an interrupt handler's included.

#include <gtest/gtest.h>

#include "DebuggerFixture.h"
#include "debugger/InstructionTrail.h"

namespace tavrin::test {

TEST(InstructionTrail, StepsBackThroughWhatItSaw) {
  InstructionTrail trail;
  trail.restart(0, {0x0020, std::nullopt});
  trail.record(2, {0x0086, 0x0100});
  trail.record(4, {0x004A, 0x0102});
  trail.record(8, {0x0026, 0x0103});
  EXPECT_EQ(trail.rewind(8), (TrailEntry{0x0026, 0x0103}));  // a key stored: same cycles
  EXPECT_EQ(trail.rewind(4), (TrailEntry{0x004A, 0x0102}));
  EXPECT_EQ(trail.rewind(2), (TrailEntry{0x0086, 0x0100}));
  EXPECT_EQ(trail.rewind(0), (TrailEntry{0x0020, std::nullopt}));  // the readout before the first
  EXPECT_EQ(trail.size(), 0u);
}

TEST(InstructionTrail, ANewStepAfterAStepBackForgetsTheUndoneOnes) {
  InstructionTrail trail;
  trail.restart(0, {});
  trail.record(2, {0x0001, 0x0100});
  trail.record(4, {0x0001, 0x0101});
  trail.record(6, {0x0001, 0x0102});
  EXPECT_EQ(trail.rewind(4), (TrailEntry{0x0001, 0x0101}));
  trail.record(7, {0x0008, 0x0101});  // a hand edit changed the path
  EXPECT_EQ(trail.size(), 3u);
  EXPECT_EQ(trail.rewind(7), (TrailEntry{0x0008, 0x0101}));
  EXPECT_EQ(trail.rewind(6), std::nullopt);
}

TEST(InstructionTrail, UnseenAndForgottenStatesAreUnknown) {
  InstructionTrail trail(2);
  trail.restart(10, {0x0001, std::nullopt});
  trail.record(12, {0x0001, 0x0100});
  trail.record(30, {0x0039, std::nullopt});  // the last of a stretch seen at once
  EXPECT_EQ(trail.rewind(26), std::nullopt);
  trail.record(28, {0x0001, 0x0101});
  trail.record(30, {0x0001, 0x0102});
  trail.record(32, {0x0001, 0x0103});
  EXPECT_EQ(trail.size(), 2u);
  EXPECT_EQ(trail.rewind(30), (TrailEntry{0x0001, 0x0102}));
  EXPECT_EQ(trail.rewind(28), std::nullopt);  // beyond the limit of two
  EXPECT_EQ(trail.rewind(10), (TrailEntry{0x0001, std::nullopt}));
}

TEST(FetchedFrom, TheStepsPcOrTheHandlerAnInterruptEnteredFirst) {
  DebuggerMachine m(
      "        .setw $FFFE,start\n"
      "        .setw $FFF8,irq\n"
      "        .setw $FFFC,nmi\n"
      "        .org $0100\n"
      "start   cli\n"
      "        iny\n"
      "        nop\n"
      "irq     inca\n"
      "        rti\n"
      "nmi     incb\n"
      "        rti\n");
  std::uint16_t pc = m->PC;
  std::uint16_t ir = m.debugger.step();  // cli
  EXPECT_EQ(fetchedFrom(*m.state, pc, ir), 0x0100);
  pc = m->PC;
  ir = m.debugger.step();  // iny: a page-prefixed code
  EXPECT_EQ(ir, 0x1808);
  EXPECT_EQ(fetchedFrom(*m.state, pc, ir), 0x0101);
  m.debugger.requestInterrupt(Interrupt::Irq);
  pc = m->PC;
  ir = m.debugger.step();  // the IRQ is taken, then inca at irq
  EXPECT_EQ(ir, 0x004C);
  EXPECT_EQ(fetchedFrom(*m.state, pc, ir), 0x0104);
  m.debugger.requestInterrupt(Interrupt::Nmi);
  pc = m->PC;
  ir = m.debugger.step();  // incb at nmi
  EXPECT_EQ(ir, 0x005C);
  EXPECT_EQ(fetchedFrom(*m.state, pc, ir), 0x0106);
  // An opcode found nowhere it could have come from.
  EXPECT_EQ(fetchedFrom(*m.state, 0x0100, 0x00BD), std::nullopt);
}

}  // namespace tavrin::test
