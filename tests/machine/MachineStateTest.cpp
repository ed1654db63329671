#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/MachineState.h"

using namespace tavrin;

namespace {

std::unique_ptr<MachineState> freshMachine() { return std::make_unique<MachineState>(); }

std::string bannerLine(int line) {
  return std::string(welcomeBanner().substr(static_cast<std::size_t>(line) * 54, 54));
}

}  // namespace

TEST(MachineState, StartsWithZeroImageAndDefaults) {
  auto m = freshMachine();
  EXPECT_EQ(m->cpuModel, CpuModel::M6811);
  EXPECT_EQ(m->programEnd, 0xF000);
  EXPECT_EQ(m->pendingInterrupts, 0);
  EXPECT_FALSE(m->waitingForInput);
  for (std::size_t a = 0; a < 0x10000; ++a) {
    ASSERT_EQ(m->memory[a], 0) << a;
    ASSERT_EQ(m->lineMap[a], kNoLine) << a;
  }
}

TEST(MachineState, ResetOfEmptyImage) {
  auto m = freshMachine();
  m->A = 1; m->B = 2; m->X = 3; m->Y = 4; m->SP = 5; m->CCR = 0xFF;
  m->pendingInterrupts = kNmiPending | kIrqPending;
  m->reset();
  EXPECT_EQ(m->PC, 0x0000);
  EXPECT_EQ(m->SP, 0xF000);
  EXPECT_EQ(m->CCR, 0xC0);
  EXPECT_EQ(m->A, 0); EXPECT_EQ(m->B, 0); EXPECT_EQ(m->X, 0); EXPECT_EQ(m->Y, 0);
  EXPECT_EQ(m->pendingInterrupts, 0);
  for (std::uint8_t f : {ccr::H, ccr::I, ccr::N, ccr::Z, ccr::V, ccr::C}) EXPECT_FALSE(m->flag(f));
}

TEST(MachineState, ResetLoadsPcFromResetVector) {
  auto m = freshMachine();
  m->memory[0xFFFE] = 0x12;
  m->memory[0xFFFF] = 0x34;
  m->reset();
  EXPECT_EQ(m->PC, 0x1234);
}

TEST(MachineState, ResetKeepsWhatItDoesNotOwn) {
  auto m = freshMachine();
  m->waitingForInput = true;
  m->displayDirty = true;
  m->programEnd = 0x0123;
  m->cpuModel = CpuModel::M6800;
  m->lineMap[0x10] = 7;
  m->memory[0x4000] = 0x5A;
  m->reset();
  EXPECT_TRUE(m->waitingForInput);  // only Stop clears it
  EXPECT_TRUE(m->displayDirty);
  EXPECT_EQ(m->programEnd, 0x0123);
  EXPECT_EQ(m->cpuModel, CpuModel::M6800);
  EXPECT_EQ(m->lineMap[0x10], 7u);
  EXPECT_EQ(m->memory[0x4000], 0x5A);
}

TEST(MachineState, ResetWritesBannerOverProgramDataButNotPastIt) {
  auto m = freshMachine();
  for (std::size_t a = 0xFA00; a < 0x10000; ++a) m->memory[a] = 0xAA;
  m->reset();
  EXPECT_EQ(m->memory[0xFAFF], 0xAA);
  for (std::size_t i = 0; i < 1080; ++i) {
    ASSERT_EQ(m->memory[0xFB00 + i], static_cast<std::uint8_t>(welcomeBanner()[i])) << i;
  }
  EXPECT_EQ(m->memory[0xFF38], 0x00);  // the terminating zero
  EXPECT_EQ(m->memory[0xFF39], 0xAA);
}

TEST(WelcomeBanner, IsTwentyFramedLinesOf54) {
  ASSERT_EQ(welcomeBanner().size(), 1080u);
  EXPECT_EQ(bannerLine(0), std::string(54, '#'));
  EXPECT_EQ(bannerLine(19), std::string(54, '#'));
  for (int line = 1; line <= 18; ++line) {
    const std::string l = bannerLine(line);
    EXPECT_EQ(l.front(), '#') << line;
    EXPECT_EQ(l.back(), '#') << line;
  }
  EXPECT_EQ(bannerLine(2), "#" + std::string(52, ' ') + "#");
}

TEST(WelcomeBanner, TextsStandAtTheirColumns) {
  struct Row { int line; int column; const char* text; };
  const Row rows[] = {
      {3, 15, "Welcome to 6800/11 Zovaviva"}, {6, 15, "Display  Buffer @ 0xFB00"},
      {7, 16, "comprises 54 x 20 chars"},      {9, 15, "Key input port @ 0xFFF0,1"},
      {10, 15, "Mouse X,Y port @ 0xFFF2,3"},   {12, 13, "Interrupt  Reset @ 0xFFFE,F"},
      {13, 13, "Vectors    NMI   @ 0xFFFC,D"}, {14, 24, "SWI   @ 0xFFFA,B"},
      {15, 24, "IRQ   @ 0xFFF8,9"},
  };
  for (const Row& r : rows) {
    const std::string line = bannerLine(r.line);
    EXPECT_EQ(line.find(r.text), static_cast<std::size_t>(r.column)) << r.text;
    // Blanks from the frame up to the text.
    EXPECT_EQ(line.substr(1, static_cast<std::size_t>(r.column) - 1),
              std::string(static_cast<std::size_t>(r.column) - 1, ' '));
  }
  EXPECT_EQ(bannerLine(4)[16], '[');
  EXPECT_NE(bannerLine(4).find(']'), std::string::npos);
  EXPECT_NE(bannerLine(17)[9], ' ');
}

TEST(MachineState, SixteenBitAccessIsBigEndianAndWraps) {
  auto m = freshMachine();
  m->write16(0x1000, 0xBEEF);
  EXPECT_EQ(m->memory[0x1000], 0xBE);
  EXPECT_EQ(m->memory[0x1001], 0xEF);
  EXPECT_EQ(m->read16(0x1000), 0xBEEF);

  m->write16(0xFFFF, 0x1234);
  EXPECT_EQ(m->memory[0xFFFF], 0x12);
  EXPECT_EQ(m->memory[0x0000], 0x34);
  m->memory[0x0000] = 0x99;
  EXPECT_EQ(m->read16(0xFFFF), 0x1299);
}

TEST(MachineState, DIsAHighAndBLow) {
  auto m = freshMachine();
  m->A = 0x12;
  m->B = 0x34;
  EXPECT_EQ(m->D(), 0x1234);
  m->setD(0xABCD);
  EXPECT_EQ(m->A, 0xAB);
  EXPECT_EQ(m->B, 0xCD);
}

TEST(MachineState, ClearsAreFills) {
  auto m = freshMachine();
  m->memory[5] = 1;
  m->lineMap[0xFFFF] = 3;
  m->clearMemory();
  m->clearLineMap();
  EXPECT_EQ(m->memory[5], 0);
  EXPECT_EQ(m->lineMap[0xFFFF], kNoLine);
}
