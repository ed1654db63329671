// Step Back as the window offers it: the port stores between two instructions go back
// with the instruction before them; a deliberate change is a step of its own.

#include <gtest/gtest.h>

#include "DebuggerFixture.h"
#include "debugger/StepBackOnce.h"

namespace tavrin::test {

namespace {

constexpr std::string_view kCount =
    "        .setw $FFFE,start\n"
    "        .org $0100\n"
    "start   ldaa #1\n"
    "        inca\n"
    "        inca\n";

constexpr CharacterCell kCell{8, 11};

}  // namespace

TEST(StepBackOnce, ThePointersStoresGoBackWithTheInstruction) {
  DebuggerMachine m(kCount);
  const Snapshot start(*m.state);
  m.debugger.step();
  m.debugger.storePointerPosition(8 * 3, 11 * 2, kCell);  // after the Step, as the window does
  const Snapshot afterFirst(*m.state);
  m.debugger.step();
  m.debugger.storePointerPosition(8 * 5, 11 * 4, kCell);
  m.debugger.storePointerPosition(8 * 6, 11 * 4, kCell);
  ASSERT_EQ(m.debugger.historySteps(), 5u);

  ASSERT_TRUE(stepBackOnce(m.debugger));
  EXPECT_EQ(Snapshot(*m.state), afterFirst) << difference(afterFirst, Snapshot(*m.state));
  ASSERT_TRUE(stepBackOnce(m.debugger));
  EXPECT_EQ(Snapshot(*m.state), start) << difference(start, Snapshot(*m.state));
  EXPECT_FALSE(stepBackOnce(m.debugger));
}

TEST(StepBackOnce, ATypedValueIsAStepOfItsOwn) {
  DebuggerMachine m(kCount);
  m.debugger.step();
  const Snapshot stepped(*m.state);
  m.debugger.setRegister(Register::B, 0x42);
  m.debugger.poke(0x0040, 0x99);
  ASSERT_TRUE(stepBackOnce(m.debugger));  // the byte
  EXPECT_EQ(m->memory[0x0040], 0);
  EXPECT_EQ(m->B, 0x42);
  ASSERT_TRUE(stepBackOnce(m.debugger));  // the register
  EXPECT_EQ(Snapshot(*m.state), stepped);
}

TEST(StepBackOnce, AnInterruptRequestIsAStepOfItsOwn) {
  DebuggerMachine m(kCount);
  m.debugger.step();
  m.debugger.requestInterrupt(Interrupt::Irq);
  ASSERT_TRUE(stepBackOnce(m.debugger));
  EXPECT_EQ(m->pendingInterrupts, 0);
  EXPECT_EQ(m->PC, 0x0102);  // the instruction stays done
}

TEST(StepBackOnce, OnlyPortStoresLeftGoAllAtOnce) {
  DebuggerMachine m(kCount);
  const Snapshot start(*m.state);
  m.debugger.storeKey(0x41);
  m.debugger.storeMouseButton(MouseButton::Left, true);
  ASSERT_TRUE(stepBackOnce(m.debugger));
  EXPECT_EQ(Snapshot(*m.state), start);
  EXPECT_EQ(m.debugger.historySteps(), 0u);
}

TEST(IsPortStore, OnlyTheFourPortsAndNothingElse) {
  EXPECT_TRUE(isPortStore({0, 0, {kMouseColumnPort, kMouseRowPort}}));
  EXPECT_TRUE(isPortStore({0, 0, {kOtherKeyPort}}));
  EXPECT_FALSE(isPortStore({0, 0, {kMouseRowPort, 0xFFF4}}));
  EXPECT_FALSE(isPortStore({0, 0, {0xFFEF}}));
  EXPECT_FALSE(isPortStore({1, 0, {kCharacterKeyPort}}));
  EXPECT_FALSE(isPortStore({0, 0x04, {kCharacterKeyPort}}));
  EXPECT_FALSE(isPortStore({0, 0, {}}));  // a change of the marks alone: an interrupt request
}

}  // namespace tavrin::test
