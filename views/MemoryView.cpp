#include "views/MemoryView.h"

#include <algorithm>
#include <cstdint>

#include "views/HexText.h"

namespace tavrin {

namespace {

// Truncating division with a divisor of at least 1, so a degenerate cell size measured
// from a font that is not there yet cannot divide by zero.
constexpr int divide(int value, int divisor) { return value / std::max(divisor, 1); }

MemoryCaret caretAt(std::uint32_t viewBase, int offset, bool scrolled) {
  MemoryCaret caret;
  caret.viewBase = viewBase;
  caret.scrolled = scrolled;
  caret.offset = offset;
  caret.address = static_cast<std::uint16_t>(viewBase + static_cast<std::uint32_t>(offset));
  caret.characterIndex = memoryCharacterIndex(static_cast<std::uint32_t>(offset));
  caret.position = memoryTextPosition(offset);
  return caret;
}

}  // namespace

std::string renderMemory(const MachineState& state, std::uint32_t viewBase, int rows) {
  rows = memoryRows(rows);
  std::string text;
  text.reserve(static_cast<std::size_t>(rows * kMemoryRowWidth));
  std::uint32_t a = viewBase;
  for (int row = 0; row < rows && a <= 0xFFFF; ++row) {
    hex::append(text, a, 4);
    text.push_back(':');
    for (int i = 0; i < kMemoryBytesPerRow && a <= 0xFFFF; ++i, ++a) {
      text.push_back(' ');
      hex::append(text, state.memory[a], 2);
    }
    text += "\r\n";
  }
  return text;
}

std::vector<TextPosition> bytePositions(std::span<const std::uint16_t> addresses, std::uint32_t viewBase, int rows) {
  std::vector<TextPosition> positions;
  const auto shown = static_cast<std::uint32_t>(memoryBytesShown(viewBase, rows));
  for (const std::uint16_t address : addresses) {
    if (address < viewBase || address - viewBase >= shown) continue;
    positions.push_back(memoryTextPosition(static_cast<int>(address - viewBase)));
  }
  return positions;
}

std::optional<std::uint32_t> pcCaretIndex(std::uint16_t pc, std::uint32_t viewBase, int rows) {
  if (pc < viewBase) return std::nullopt;
  const std::uint32_t offset = pc - viewBase;
  if (offset >= static_cast<std::uint32_t>(memoryBytesShown(viewBase, rows))) return std::nullopt;
  return memoryCharacterIndex(offset);
}

std::string addressLabel(std::uint16_t address) {
  std::string text = "ADDRESS: ";
  hex::append(text, address, 4);
  return text;
}

std::optional<std::uint32_t> sourceLineAt(const MachineState& state, std::uint16_t address) {
  const std::uint32_t line = state.lineMap[address];
  if (line == kNoLine) return std::nullopt;
  return line;
}

MemoryCaret pickByte(int x, int y, CharacterCell cell, std::uint32_t viewBase, int rows) {
  viewBase = std::min(viewBase, kLastViewBase);
  const int shown = memoryBytesShown(viewBase, rows);
  const int rowsShown = (shown + kMemoryBytesPerRow - 1) / kMemoryBytesPerRow;
  // A row is taken as h - 1 pixels high.
  int row = divide(y, cell.height - 1);
  int col = std::clamp(divide(x - cell.width / 2, cell.width) - 5, 0, 46);
  if (row < 0) row = 0;  // the pane's frame, above the first row
  if (row >= rowsShown) {  // below the dump: the first byte of the view
    row = 0;
    col = 0;
  }
  const int offset = std::min(kMemoryBytesPerRow * row + col / 3, shown - 1);
  return caretAt(viewBase, offset, false);
}

MemoryCaret moveCursor(CursorKey key, TextPosition caret, std::uint32_t viewBase, int rows) {
  rows = memoryRows(rows);
  bool scrolled = false;
  if (viewBase > kLastViewBase) {
    viewBase = kLastViewBase;
    scrolled = true;
  }
  const int shown = memoryBytesShown(viewBase, rows);
  const int line = caret.line;
  const int offset =
      std::clamp(kMemoryBytesPerRow * line + (caret.column - 5) / 3, 0, shown - 1);
  const std::int64_t current = static_cast<std::int64_t>(viewBase) + offset;

  std::int64_t target = current;
  switch (key) {
    case CursorKey::Up:
      if (line == 0 && viewBase > 0) {
        viewBase -= std::min<std::uint32_t>(viewBase, kMemoryBytesPerRow);
        scrolled = true;
      }
      target = current - kMemoryBytesPerRow;
      break;
    case CursorKey::Down:
      if (line == rows - 1 && viewBase < 0xFFEE) {
        viewBase += kMemoryBytesPerRow;
        scrolled = true;
      }
      target = current + kMemoryBytesPerRow;
      break;
    case CursorKey::Left: target = current - 1; break;
    case CursorKey::Right: target = current + 1; break;
  }
  if (target < 0 || target > 0xFFFF) target = current;  // memory ends here: stay

  // Left and Right past the edge of the view bring the byte into it.
  if (target < viewBase) {
    viewBase -= std::min<std::uint32_t>(viewBase, kMemoryBytesPerRow);
    scrolled = true;
  } else if (target >= static_cast<std::int64_t>(viewBase) + rows * kMemoryBytesPerRow) {
    viewBase += kMemoryBytesPerRow;
    scrolled = true;
  }
  return caretAt(viewBase, static_cast<int>(target - viewBase), scrolled);
}

}  // namespace tavrin
