#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/MachineState.h"
#include "views/DisplayView.h"

using namespace tavrin;

namespace {

std::unique_ptr<MachineState> freshMachine() { return std::make_unique<MachineState>(); }

std::string screenLine(const std::string& text, int line) {
  return text.substr(static_cast<std::size_t>(line) * 56, 54);
}

const std::string kBlankLine(54, ' ');

void poke(MachineState& state, std::uint16_t address, std::string_view bytes) {
  for (char c : bytes) state.memory[address++] = static_cast<std::uint8_t>(c);
}

}  // namespace

// --- the screen -------------------------------------------------------------------------

TEST(DisplayScreen, BannerRendersAsItsTwentyLines) {
  auto state = freshMachine();
  state->reset();
  const std::string text = renderDisplay(*state);
  ASSERT_EQ(text.size(), 1120u);
  for (int line = 0; line < 20; ++line) {
    const std::string expected =
        std::string(welcomeBanner().substr(static_cast<std::size_t>(line) * 54, 54)) + "\r\n";
    EXPECT_EQ(text.substr(static_cast<std::size_t>(line) * 56, 56), expected) << line;
  }
}

TEST(DisplayScreen, CarriageReturnEndsTheLine) {
  auto state = freshMachine();
  poke(*state, 0xFB00, "HELLO\r");
  const std::string text = renderDisplay(*state);
  ASSERT_EQ(text.size(), 1120u);
  EXPECT_EQ(screenLine(text, 0), "HELLO" + std::string(49, ' '));
  for (int line = 1; line < 20; ++line) EXPECT_EQ(screenLine(text, line), kBlankLine) << line;
}

TEST(DisplayScreen, NextLineStartsAfterTheCarriageReturn) {
  auto state = freshMachine();
  poke(*state, 0xFB00, "AB\rCD");
  const std::string text = renderDisplay(*state);
  EXPECT_EQ(screenLine(text, 0), "AB" + std::string(52, ' '));
  EXPECT_EQ(screenLine(text, 1), "CD" + std::string(52, ' '));
}

TEST(DisplayScreen, CarriageReturnAfterAFullLineBlanksTheNext) {
  auto state = freshMachine();
  const std::string full = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQR";
  ASSERT_EQ(full.size(), 54u);
  poke(*state, 0xFB00, full);
  state->memory[0xFB36] = 0x0D;
  poke(*state, 0xFB37, "next");
  const std::string text = renderDisplay(*state);
  EXPECT_EQ(screenLine(text, 0), full);
  EXPECT_EQ(screenLine(text, 1), kBlankLine);
  EXPECT_EQ(screenLine(text, 2), "next" + std::string(50, ' '));
}

TEST(DisplayScreen, ByteTable) {
  struct Case {
    std::uint8_t byte;
    char shown;
  };
  const Case cases[] = {{0x00, ' '}, {0x07, ' '}, {0x0C, ' '}, {0x0E, '\x0E'}, {0x20, ' '},
                        {0x41, 'A'}, {0x7E, '~'}, {0x7F, '\x7F'}, {0x80, ' '}, {0xA5, ' '},
                        {0xFF, ' '}};
  for (const Case& c : cases) {
    auto state = freshMachine();
    state->memory[0xFB00] = c.byte;
    state->memory[0xFB01] = 'x';
    const std::string text = renderDisplay(*state);
    EXPECT_EQ(text[0], c.shown) << int{c.byte};
    EXPECT_EQ(text[1], 'x') << int{c.byte};  // one column per byte, whatever it shows
  }
}

TEST(DisplayScreen, HighBytesAllShowAsBlanks) {
  auto state = freshMachine();
  for (int i = 0; i < 128; ++i) state->memory[0xFB00 + i] = static_cast<std::uint8_t>(0x80 + i);
  const std::string text = renderDisplay(*state);
  EXPECT_EQ(screenLine(text, 0), kBlankLine);
  EXPECT_EQ(screenLine(text, 1), kBlankLine);
  EXPECT_EQ(screenLine(text, 2), kBlankLine);
}

TEST(DisplayScreen, ReadsNothingPastTheScreenBuffer) {
  auto state = freshMachine();
  for (std::size_t a = 0xFB00; a < 0xFF38; ++a) state->memory[a] = '.';
  for (std::size_t a = 0xFF38; a < 0x10000; ++a) state->memory[a] = '#';
  const std::string text = renderDisplay(*state);
  EXPECT_EQ(text.find('#'), std::string::npos);
}

// --- the mouse port ---------------------------------------------------------------------

TEST(DisplayMousePort, PointerCellFromPixels) {
  constexpr CharacterCell cell{8, 11};
  struct Case {
    int pixels;
    int column;
    int row;
  };
  const Case cases[] = {
      {-100, 0, 0},  // left of or above the pane
      {-1, 0, 0},    // truncated toward zero
      {0, 0, 0},   {7, 0, 0},   {8, 1, 0},    {10, 1, 0},  {11, 1, 1},
      {160, 20, 14}, {219, 27, 19}, {220, 27, 20}, {431, 53, 20}, {432, 54, 20},
      {5000, 54, 20},  // right of or below the pane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pointerColumn(c.pixels, cell), c.column) << c.pixels;
    EXPECT_EQ(pointerRow(c.pixels, cell), c.row) << c.pixels;
  }
}

TEST(DisplayMousePort, PositionKeepsTheButtonBits) {
  auto state = freshMachine();
  state->memory[kMouseColumnPort] = 0x80 | 0x33;
  state->memory[kMouseRowPort] = 0x05;
  storePointerPosition(*state, 3 * 8 + 2, 7 * 11, CharacterCell{8, 11});
  EXPECT_EQ(state->memory[kMouseColumnPort], 0x83);
  EXPECT_EQ(state->memory[kMouseRowPort], 0x07);
}

TEST(DisplayMousePort, ButtonsSetAndClearBitSevenAndEndTheWait) {
  auto state = freshMachine();
  storePointerPosition(*state, 100, 100, CharacterCell{8, 11});  // column 12, row 9
  state->waitingForInput = true;
  storeMouseButton(*state, MouseButton::Left, true);
  EXPECT_EQ(state->memory[kMouseColumnPort], 0x80 | 12);
  EXPECT_EQ(state->memory[kMouseRowPort], 9);
  EXPECT_FALSE(state->waitingForInput);

  state->waitingForInput = true;
  storeMouseButton(*state, MouseButton::Right, true);
  EXPECT_EQ(state->memory[kMouseRowPort], 0x80 | 9);
  EXPECT_FALSE(state->waitingForInput);

  storeMouseButton(*state, MouseButton::Left, false);
  storeMouseButton(*state, MouseButton::Right, false);
  EXPECT_EQ(state->memory[kMouseColumnPort], 12);
  EXPECT_EQ(state->memory[kMouseRowPort], 9);
}

TEST(DisplayMousePort, DegenerateCellDoesNotDivideByZero) {
  EXPECT_EQ(pointerColumn(30, CharacterCell{0, 0}), 30);
  EXPECT_EQ(pointerRow(300, CharacterCell{0, 0}), 20);
}

// --- the key ports ----------------------------------------------------------------------

TEST(DisplayKeyPorts, Classes) {
  struct Case {
    std::uint8_t key;
    KeyClass keyClass;
  };
  const Case cases[] = {
      {0x08, KeyClass::Other},     {0x09, KeyClass::Other},     {0x0D, KeyClass::Other},
      {0x10, KeyClass::Other},     {0x11, KeyClass::Other},     {0x1B, KeyClass::Escape},
      {0x20, KeyClass::Other},     {0x21, KeyClass::Character}, {0x25, KeyClass::Character},
      {0x28, KeyClass::Character}, {0x29, KeyClass::Other},     {0x2F, KeyClass::Other},
      {0x30, KeyClass::Character}, {0x41, KeyClass::Character}, {0x5B, KeyClass::Character},
      {0x7A, KeyClass::Character}, {0x7B, KeyClass::Other},     {0xBA, KeyClass::Other},
      {0xFF, KeyClass::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(classifyKey(c.key), c.keyClass) << int{c.key};
}

TEST(DisplayKeyPorts, CharacterKeyGoesToFFF1AndEndsTheWait) {
  auto state = freshMachine();
  state->memory[kOtherKeyPort] = 0x55;
  state->waitingForInput = true;
  EXPECT_EQ(storeKey(*state, 0x41), KeyClass::Character);  // A pressed
  EXPECT_EQ(storeKey(*state, 0x41), KeyClass::Character);  // and released
  EXPECT_EQ(state->memory[kCharacterKeyPort], 0x41);
  EXPECT_EQ(state->memory[kOtherKeyPort], 0x55);
  EXPECT_FALSE(state->waitingForInput);
}

TEST(DisplayKeyPorts, OtherKeyGoesToFFF0AndTheWaitGoesOn) {
  auto state = freshMachine();
  state->memory[kCharacterKeyPort] = 0x41;
  state->waitingForInput = true;
  EXPECT_EQ(storeKey(*state, 0x0D), KeyClass::Other);  // Enter
  EXPECT_EQ(state->memory[kOtherKeyPort], 0x0D);
  EXPECT_EQ(state->memory[kCharacterKeyPort], 0x41);
  EXPECT_TRUE(state->waitingForInput);
  storeKey(*state, 0x10);  // Shift does not release a WAI either
  EXPECT_EQ(state->memory[kOtherKeyPort], 0x10);
  EXPECT_TRUE(state->waitingForInput);
}

TEST(DisplayKeyPorts, EscapeIsNotStored) {
  auto state = freshMachine();
  state->waitingForInput = true;
  EXPECT_EQ(storeKey(*state, 0x1B), KeyClass::Escape);
  EXPECT_EQ(state->memory[kOtherKeyPort], 0);
  EXPECT_EQ(state->memory[kCharacterKeyPort], 0);
  EXPECT_TRUE(state->waitingForInput);
}
