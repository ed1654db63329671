#pragma once

// The Display tab and the input ports a running program reads.
//
// Screen: 20 lines of 54 characters read from 0xFB00. Bytes 0x0E..0x7F show as
// themselves, every other byte as a blank, and a carriage return (0x0D) ends its line
// early, the rest of the line blank; the next line starts at the byte after it.
//
// Ports (ordinary memory):
//   0xFFF0  virtual-key code of the last other-class key pressed or released
//   0xFFF1  virtual-key code of the last character-class key pressed or released
//   0xFFF2  bit 7: left button down; bits 6..0: pointer column 0..54
//   0xFFF3  bit 7: right button down; bits 6..0: pointer row 0..20

#include <cstdint>
#include <string>

#include "machine/MachineState.h"
#include "views/CharacterCell.h"

namespace tavrin {

// The Display tab's text: each line followed by CR LF, 1,120 characters in all.
std::string renderDisplay(const MachineState& state);

// --- mouse port -------------------------------------------------------------------------

inline constexpr int kPointerMaxColumn = kDisplayColumns;  // 54: one past the last column
inline constexpr int kPointerMaxRow = kDisplayRows;        // 20: one past the last row
inline constexpr std::uint8_t kMouseButtonBit = 0x80;

// The character cell under a pointer at pane pixel x (or y), counted in cells of the
// view pane's font: x / width truncated toward zero, clamped to 0..54 (0..20 for rows).
// A pointer left of or above the pane gives 0; right of or below it, 54 or 20.
int pointerColumn(int x, CharacterCell cell);
int pointerRow(int y, CharacterCell cell);

// Stores the pointer's column and row in bits 6..0 of 0xFFF2 and 0xFFF3, keeping the
// button bits. Done after every executed instruction, whatever tab is shown.
void storePointerPosition(MachineState& state, int x, int y, CharacterCell cell);

enum class MouseButton { Left, Right };

// A button going down sets bit 7 of its port (0xFFF2 left, 0xFFF3 right), going up
// clears it; either way a program waiting in WAI goes on. Only during a Run.
void storeMouseButton(MachineState& state, MouseButton button, bool down);

// --- key ports --------------------------------------------------------------------------

enum class KeyClass {
  Character,  // 0x21..0x28 (navigation) and 0x30..0x7A: stored at 0xFFF1, ends a WAI
  Other,      // every other code but Esc: stored at 0xFFF0, the wait goes on
  Escape,     // 0x1B: stops the Run and is not stored
};

constexpr KeyClass classifyKey(std::uint8_t virtualKey) {
  if (virtualKey == 0x1B) return KeyClass::Escape;
  if ((virtualKey >= 0x21 && virtualKey <= 0x28) || (virtualKey >= 0x30 && virtualKey <= 0x7A)) {
    return KeyClass::Character;
  }
  return KeyClass::Other;
}

// A key going down or up during a Run: stores its code in the port of its class and ends
// a WAI for the character class. Esc changes nothing; the caller stops the Run.
KeyClass storeKey(MachineState& state, std::uint8_t virtualKey);

}  // namespace tavrin
