#pragma once

// The Listing tab: every line of the last assembly with its number, the address and the
// bytes it assembled to, the machine cycles of its instruction and its source text, then
// the labels of the program and their values.
//
//   0001                         ; count down
//   0002 FFFE 01 00                      .setw $FFFE,start
//   0003                                 .org $0100
//   0004 0100 86 0A           2  start   ldaa #10
//   0005 0102 4A              2  loop    deca
//   0006 0103 26 FD           4          bne loop
//   0007 0105 48 45 4C 4C 4F     msg     .str "HELLO WORLD!"
//        010A 20 57 4F 52 4C
//        010F 44 21 00
//
//   Symbols
//   loop   0102
//   msg    0105
//   start  0100
//
// The line number is the editor's (1-based, at least four digits); a line of more than
// five bytes (a list of bytes, a string) goes on over rows of its own, each with the
// address of its first byte. Cycles are the opcode grid's figure for the instruction the
// line assembled; data lines and lines without bytes have none. Tabs in the source are
// expanded to the editor's tab stops, every four columns. The labels come sorted by name,
// case ignored, each value as four hexadecimal digits.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/Assembler.h"
#include "machine/MachineState.h"

namespace tavrin {

inline constexpr int kListingBytesPerRow = 5;  // the longest instruction fits one row
inline constexpr int kListingTabStop = 4;

// A label and its value, as the caller keeps them.
struct ListingSymbol {
  std::string_view name;
  std::uint16_t value = 0;
};

// What a row of the listing stands for.
struct ListingRow {
  int sourceLine = -1;                   // 0-based source line; -1 for the symbol table
  std::optional<std::uint16_t> address;  // of the row's first byte
  bool instruction = false;              // the row begins an instruction (it can stop a Run)
};

struct Listing {
  std::string text;              // the rows, each ended by LF
  std::vector<ListingRow> rows;  // one for each row of the text

  // The first row of a 0-based source line, or none for a line past the source's end.
  [[nodiscard]] std::optional<int> rowOfLine(int line) const;
};

// The listing of `source` (the text that was assembled, lines ended by LF with an
// optional CR before it) from the assembler's `lines`, the machine right after the
// assembly (its model and line map tell instructions from data) and `symbols`.
Listing renderListing(std::string_view source, std::span<const ListingLine> lines,
                      std::span<const ListingSymbol> symbols, const MachineState& state);

}  // namespace tavrin
