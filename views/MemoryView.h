#pragma once

// The Memory tab: a hex dump of 16 bytes a row from the view base, as many rows as the
// pane shows (20 at the window's default size), the position of each byte in that text,
// and the arithmetic of the caret, of a mouse pick and of the cursor keys. Everything here
// is a pure function of its arguments, so the widget only measures its font and its
// height, passes positions in and shows what comes back. The pick and the keys are meant
// for the Memory tab only; the window does not call them in other tabs.
//
// Text layout, one row per 16 bytes:
//   "%04X:" address, then " %02X" for each byte, then CR LF: 55 characters a row.
// Rendering stops after the row that ends at 0xFFFF; addresses never wrap to 0x0000.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/MachineState.h"
#include "views/CharacterCell.h"

namespace tavrin {

// The rows the pane shows at the window's default size, and so what a caller without a
// pane of its own (the fuzzer) renders.
inline constexpr int kMemoryRowsAtDefaultSize = 20;
inline constexpr int kMemoryBytesPerRow = 16;
inline constexpr int kMemoryRowWidth = 55;      // characters of a row, CR LF included
inline constexpr int kMemoryFirstByteColumn = 6;  // first hex digit of a row's first byte

// The view scroll bar while the Memory tab shows: position p puts the base at 16 * p.
inline constexpr int kMemoryScrollMaximum = 4095;
inline constexpr std::uint32_t kLastViewBase = 0xFFF0;

// The rows a dump can have: at least one, at most the 4096 rows of the whole memory.
constexpr int memoryRows(int rows) { return rows < 1 ? 1 : rows > 0x1000 ? 0x1000 : rows; }

// A page of the scroll bar keeps two rows of the last page in view (18 of 20).
constexpr int memoryScrollPage(int rows) { return memoryRows(rows) > 2 ? memoryRows(rows) - 2 : 1; }

constexpr std::uint32_t viewBaseForScrollPosition(int position) {
  return position <= 0 ? 0u
                       : static_cast<std::uint32_t>(position > kMemoryScrollMaximum
                                                        ? kMemoryScrollMaximum
                                                        : position) * 16u;
}

// The hex dump of `rows` rows from `viewBase`: fewer when the dump reaches 0xFFFF first
// (above 0xFEC0 for 20 rows), none when the base lies past 0xFFFF.
std::string renderMemory(const MachineState& state, std::uint32_t viewBase,
                         int rows = kMemoryRowsAtDefaultSize);

// Bytes a dump of `rows` rows from `viewBase` shows (16 a row, fewer near the top of memory).
constexpr int memoryBytesShown(std::uint32_t viewBase, int rows) {
  if (viewBase > 0xFFFF) return 0;
  const std::uint32_t left = 0x10000 - viewBase;
  const auto full = static_cast<std::uint32_t>(memoryRows(rows) * kMemoryBytesPerRow);
  return static_cast<int>(left < full ? left : full);
}

// Character index, in the dump, of the first hex digit of the byte `offset` places after
// the base: 55 * (offset / 16) + 3 * (offset % 16) + 6.
constexpr std::uint32_t memoryCharacterIndex(std::uint32_t offset) {
  return 3 * offset + 7 * (offset / 16) + kMemoryFirstByteColumn;
}

// A place in the dump as a line and a column (the widget's block and position in block).
struct TextPosition {
  int line = 0;
  int column = 0;
  bool operator==(const TextPosition&) const = default;
};

constexpr TextPosition memoryTextPosition(int offset) {
  return {offset / kMemoryBytesPerRow,
          kMemoryFirstByteColumn + 3 * (offset % kMemoryBytesPerRow)};
}

// Where the bytes at `addresses` lie in a dump of `rows` rows from `viewBase` (to mark
// them); those outside the dump are left out.
std::vector<TextPosition> bytePositions(std::span<const std::uint16_t> addresses, std::uint32_t viewBase, int rows);

// The character index of the PC's byte, or none when the PC lies before the base or
// past the last byte shown (no byte is then marked).
std::optional<std::uint32_t> pcCaretIndex(std::uint16_t pc, std::uint32_t viewBase, int rows);

// "ADDRESS: %04X", the text of the address label.
std::string addressLabel(std::uint16_t address);

// The 0-based source line the instruction at `address` came from, or none.
std::optional<std::uint32_t> sourceLineAt(const MachineState& state, std::uint16_t address);

// Where the caret goes after a pick or a cursor key.
struct MemoryCaret {
  std::uint32_t viewBase = 0;  // the base to show; differs from the old one after a scroll
  bool scrolled = false;       // the dump must be rendered again from the new base
  int offset = 0;              // byte offset from the base, within the bytes shown
  std::uint16_t address = 0;   // viewBase + offset
  std::uint32_t characterIndex = 0;  // memoryCharacterIndex(offset)
  TextPosition position;             // the same place as a line and a column
};

// A left click at pane pixel (x, y) in a dump of `rows` rows, with `cell` the size of the
// character "0":
//   row := y / (h - 1); col := (x - w / 2) / w - 5 clamped to 0..46;
//   a row below the last one shown picks the first byte of the view;
//   offset := 16 * row + col / 3.
// The pick never goes past the last byte of memory nor above the first row.
MemoryCaret pickByte(int x, int y, CharacterCell cell, std::uint32_t viewBase, int rows);

enum class CursorKey { Left, Right, Up, Down };

// A cursor key with the caret at `caret` in a dump of `rows` rows. Up on the first row and
// Down on the last scroll the view by one row and keep the caret on its screen row; Left
// from the first byte shown and Right from the last scroll likewise. A key that would
// leave memory (before 0x0000 or past 0xFFFF) leaves the caret on the byte it is on.
MemoryCaret moveCursor(CursorKey key, TextPosition caret, std::uint32_t viewBase, int rows);

}  // namespace tavrin
