#include "assembler/Assembler.h"

#include <algorithm>

#include "assembler/Diagnostics.h"
#include "assembler/FirstPass.h"
#include "assembler/Records.h"
#include "assembler/SecondPass.h"
#include "assembler/SymbolTable.h"

namespace tavrin {

namespace {

bool isLabelName(std::string_view name) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.empty() || !letter(name.front())) return false;
  return std::all_of(name.begin(), name.end(),
                     [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == ':'; });
}

}  // namespace

std::string warningText(const AssemblyWarning& warning) {
  return "Warning at line " + std::to_string(warning.line) + ": " + warning.message + " '" +
         warning.quoted + "'";
}

AssemblyResult assemble(std::string_view source, MachineState& state, const AssemblyOptions& options) {
  // Editors on some systems begin a UTF-8 file with a byte-order mark; it says how the
  // file is encoded and is no part of the program.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (source.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    source.remove_prefix(kByteOrderMark.size());
  }
  AssemblyResult result;
  Diagnostics diagnostics;
  diagnostics.begin();
  diagnostics.setWarningsAreErrors(options.warningsAreErrors);
  state.programEnd = kDefaultProgramEnd;
  state.clearMemory();
  state.clearLineMap();

  // The symbol table and the record stream live for this assembly only.
  SymbolTable symbols;
  RecordStream records;
  records.reserve(std::min<std::size_t>(source.size() / 16 + 16, 0x10000));

  FirstPass firstPass(source, state, symbols, records, diagnostics, options);
  bool ok = firstPass.run();
  result.cpuModelChanged = firstPass.cpuModelChanged();
  if (ok) {
    diagnostics.syntaxOk();
    result.listing.reserve(records.size());
    ok = writeProgram(records, symbols, state, diagnostics, result.listing);
  }
  if (ok) {
    // Labels are a letter followed by letters, digits and colons; the numeric operands
    // and relative targets that the table also holds are named otherwise.
    for (int i = 0; i < symbols.count(); ++i) {
      if (symbols.isDefined(i) && isLabelName(symbols.nameAt(i))) {
        result.symbols.push_back({std::string(symbols.nameAt(i)), symbols.valueAt(i)});
      }
    }
  } else {
    result.listing.clear();
  }

  result.success = ok;
  result.selectLine = diagnostics.selectLine();
  result.output = diagnostics.takeOutput();
  result.warnings = diagnostics.takeWarnings();
  return result;
}

}  // namespace tavrin
