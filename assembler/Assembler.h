#pragma once

// The two-pass assembler. The first pass reads the source line by line, defines the
// labels, checks every line and writes a stream of records in which every operand is an
// index into the symbol table; the second pass replays the records, reads each operand's
// value from the table, computes the branch offsets and writes the bytes into memory.
// The first error ends the assembly. The assembler touches no widget: it returns the
// output-pane text and the line to highlight, and the caller shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/Syntax.h"
#include "machine/MachineState.h"

namespace tavrin {

// A label of the program and its value (the address of its line, or the value its
// constant directive gave it).
struct AssemblySymbol {
  std::string name;
  std::int32_t value = 0;
};

// Rules a caller may add to the window's; the defaults change nothing.
struct AssemblyOptions {
  // A .cpu line that picks another model than the one the assembly starts with is an
  // error of that line (a grader's model cannot be overridden by the program).
  bool fixedModel = false;
  // A warning ends the assembly as an error does, reported the same way.
  bool warningsAreErrors = false;
  // How the source is read. Auto keeps every source that Tavrin syntax accepts in Tavrin
  // syntax; a `.syntax` first statement decides over Auto, and differing from an
  // explicit choice is an error. The front ends pass their user's choice, Auto unless
  // told otherwise.
  Syntax syntax = Syntax::Tavrin;
  // The caller named a teaching model (--cpu 6811, cpu = "6811"): a Motorola-syntax
  // source runs on it. Otherwise Motorola syntax runs on the exact model of the family.
  bool teachingModelNamed = false;
  // A program that writes no reset vector gets its start address there. Off on a board
  // whose vectors are ROM, where the monitor starts the program.
  bool presetResetVector = true;
  // When not empty, Auto reads Motorola syntax, for this reason ("board 6800-kit"): the
  // language of a board's own programs. A `.syntax` statement still decides.
  std::string autoMotorolaReason = {};
};

// A report that did not end the assembly.
struct AssemblyWarning {
  int line = 0;  // 1-based, as the report names it
  std::string message;
  std::string quoted;
};

// "Warning at line 3: Data ignored: Inherent instruction 'nop'": the report's own
// words, named for what it is.
std::string warningText(const AssemblyWarning& warning);

// One source line that produced bytes.
struct ListingLine {
  int line = 0;                      // 0-based source line index
  std::uint16_t address = 0;         // where its first byte went
  std::vector<std::uint8_t> bytes;   // the bytes that line produced, in order
};

struct AssemblyResult {
  bool success = false;
  // The whole output-pane text after this assembly (CR LF line breaks).
  std::string output;
  // What the last report asked the editor to highlight: n - 1 for a report about line
  // n, -2 for a report without a line; nullopt when nothing was reported.
  std::optional<int> selectLine;
  // A .cpu line set state.cpuModel (the window then shows it in the CPU box).
  bool cpuModelChanged = false;
  // Filled on success, in source order.
  std::vector<ListingLine> listing;
  // Filled on success: every label, in the order of definition.
  std::vector<AssemblySymbol> symbols;
  // Every warning reported, in source order (also in `output`).
  std::vector<AssemblyWarning> warnings;
  // The syntax the source was read in, and for Auto why ("line 3: FCB").
  Syntax syntax = Syntax::Tavrin;
  std::string syntaxReason;
  // Where the program starts: END's operand or the first instruction in Motorola
  // syntax, the reset vector the program writes in Tavrin syntax; none when unknown.
  std::optional<std::uint16_t> startAddress;
  // The reset vector was preset with startAddress because the program writes none.
  bool resetVectorPreset = false;
  // The listing ends with the table of the labels (Motorola syntax).
  bool listsSymbols = false;
};

// The output pane's line that names a Motorola assembly: "Motorola syntax (line 3: FCB)".
std::string syntaxLine(const AssemblyResult& result);

// Assembles `source` (the editor text as 8-bit bytes; lines end with LF, a CR before it
// is whitespace) for state.cpuModel: clears memory and lineMap, writes the program, the
// line map and programEnd, and may change cpuModel.
AssemblyResult assemble(std::string_view source, MachineState& state,
                        const AssemblyOptions& options = {});

}  // namespace tavrin
