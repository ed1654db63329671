#pragma once

// The Reference tab: a fixed text about the assembler's statements, directives and
// number formats and the instruction set of both CPU models, scrolled line by line.
//
// Layout: 193 lines; every line but the last is 52 characters followed by CR LF, so line
// p starts at byte 54 * p. The last line is 54 dots and a note, with no line break.
//   0-2     title box                 40-46  number formats
//   4-19    statement fields          48-56  operand formats
//   21-38   assembler directives      58-60  title box "Instruction Reference"
//   62-69   status flag legend        71-191 instruction table, eight groups
//   192     closing line
// Instruction rows: mnemonic from column 6 (a trailing z stands for A or B), operation
// from column 12, addressing modes in columns 41-44 (I immediate, D direct, X indexed,
// E extended at their own columns; H inherent and R relative in column 43), status from
// column 46 for H I N Z V C: '-' kept, '*' from the result, '0' cleared, '1' set. The
// modes and the status come from the opcode table, so the text says what the assembler
// accepts and what the CPU core does.

#include <cstdint>
#include <string_view>

namespace tavrin {

inline constexpr int kReferenceLines = 193;
inline constexpr int kReferenceLineWidth = 52;
inline constexpr int kReferenceLineBytes = kReferenceLineWidth + 2;  // with CR LF

// The view scroll bar while the Reference tab shows: a page is the lines the pane shows
// (20 at the window's default size).
inline constexpr int kReferenceScrollMaximum = kReferenceLines;
constexpr int referenceScrollPage(int rows) { return rows < 1 ? 1 : rows; }

// Where the text's columns are.
inline constexpr int kReferenceMnemonicColumn = 6;
inline constexpr int kReferenceOperationColumn = 12;
inline constexpr int kReferenceModeColumn = 41;
inline constexpr int kReferenceStatusColumn = 46;

// The whole text; the characters after its end hold a terminating zero.
std::string_view programmingReference();

// The byte offset of scroll position p (0..193): 54 * p. The window keeps it in viewBase.
constexpr std::uint32_t referenceOffset(int position) {
  const int p = position < 0 ? 0 : position > kReferenceScrollMaximum ? kReferenceScrollMaximum
                                                                      : position;
  return static_cast<std::uint32_t>(p * kReferenceLineBytes);
}

// What the pane shows at scroll position p: the text from line p to its end (position
// 193 leaves only the tail of the last line).
std::string_view referenceFrom(int position);

}  // namespace tavrin
