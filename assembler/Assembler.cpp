#include "assembler/Assembler.h"

#include <algorithm>
#include <memory>

#include "assembler/Diagnostics.h"
#include "assembler/Operands.h"
#include "assembler/Records.h"
#include "assembler/SecondPass.h"
#include "assembler/SourceSyntax.h"
#include "assembler/SymbolTable.h"
#include "assembler/SyntaxDetection.h"

namespace tavrin {

namespace {

bool isLabelName(std::string_view name) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.empty() || !letter(name.front())) return false;
  return std::all_of(name.begin(), name.end(),
                     [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == ':'; });
}

std::string lowerCase(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return out;
}

constexpr std::uint16_t kResetVector = 0xFFFE;

bool listingWrites(const std::vector<ListingLine>& listing, std::uint16_t address) {
  return std::any_of(listing.begin(), listing.end(), [&](const ListingLine& l) {
    return address >= l.address && address - l.address < static_cast<int>(l.bytes.size());
  });
}

std::string hex4(std::uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "$";
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

// Motorola syntax describes the chips: a teaching model gives way to the exact model of
// its family unless the caller named it.
void chooseMotorolaModel(MachineState& state, const AssemblyOptions& options, AssemblyResult& result) {
  if (isExact(state.cpuModel) || options.teachingModelNamed) return;
  state.cpuModel = hasHC11Set(state.cpuModel) ? CpuModel::MC68HC11 : CpuModel::MC6800;
  result.cpuModelChanged = true;
}

// One assembly in one syntax.
AssemblyResult assembleIn(SourceSyntax& rules, std::string_view source, MachineState& state,
                          const AssemblyOptions& options, std::string_view reason, bool named) {
  AssemblyResult result;
  result.syntax = rules.syntax();
  if (result.syntax == Syntax::Motorola) chooseMotorolaModel(state, options, result);
  result.syntaxReason = reason;
  Diagnostics diagnostics;
  diagnostics.begin();
  diagnostics.setWarningsAreErrors(options.warningsAreErrors);
  if (named) diagnostics.note(syntaxLine(result));
  state.programEnd = kDefaultProgramEnd;
  state.clearMemory();
  state.clearLineMap();

  // The symbol table and the record stream live for this assembly only.
  SymbolTable symbols;
  RecordStream records;
  records.reserve(std::min<std::size_t>(source.size() / 16 + 16, 0x10000));

  SourceFacts facts;
  bool ok = rules.readSource(source, state, symbols, records, diagnostics, options, facts);
  result.cpuModelChanged = result.cpuModelChanged || facts.cpuModelChanged;
  if (ok) {
    diagnostics.syntaxOk();
    result.listing.reserve(records.size());
    ok = writeProgram(records, symbols, state, diagnostics, result.listing);
  }
  if (ok) {
    if (facts.labelsListed) {
      for (const int i : facts.labels) {
        result.symbols.push_back({std::string(symbols.nameAt(i)), symbols.valueAt(i)});
      }
    } else {
      // Labels are a letter followed by letters, digits and colons; the numeric operands
      // and relative targets that the table also holds are named otherwise.
      for (int i = 0; i < symbols.count(); ++i) {
        if (symbols.isDefined(i) && isLabelName(symbols.nameAt(i))) {
          result.symbols.push_back({std::string(symbols.nameAt(i)), symbols.valueAt(i)});
        }
      }
    }
    result.listsSymbols = rules.listsSymbols();
    if (facts.startAddress) {
      result.startAddress = facts.startAddress;
      if (!facts.writesResetVector && options.presetResetVector) {
        // A program that leaves the reset vector alone starts where it says it starts,
        // not at $0000 in empty memory.
        state.write16(kResetVector, *facts.startAddress);
        result.resetVectorPreset = true;
        diagnostics.note("Reset vector set to the start address " + hex4(*facts.startAddress) + "\r\n");
      }
    } else if (listingWrites(result.listing, kResetVector) &&
               listingWrites(result.listing, kResetVector + 1)) {
      result.startAddress = state.read16(kResetVector);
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

AssemblyResult refused(std::string_view message, int line, std::string_view quoted) {
  Diagnostics diagnostics;
  diagnostics.begin();
  diagnostics.report(line, message, quoted);
  AssemblyResult result;
  result.selectLine = diagnostics.selectLine();
  result.output = diagnostics.takeOutput();
  return result;
}

}  // namespace

std::string warningText(const AssemblyWarning& warning) {
  return "Warning at line " + std::to_string(warning.line) + ": " + warning.message + " '" +
         warning.quoted + "'";
}

std::string syntaxLine(const AssemblyResult& result) {
  std::string line(syntaxTitle(result.syntax));
  line += " syntax";
  if (!result.syntaxReason.empty()) line += " (" + result.syntaxReason + ")";
  return line;
}

AssemblyResult assemble(std::string_view source, MachineState& state, const AssemblyOptions& options) {
  // Editors on some systems begin a UTF-8 file with a byte-order mark; it says how the
  // file is encoded and is no part of the program.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (source.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    source.remove_prefix(kByteOrderMark.size());
  }

  Syntax chosen = options.syntax;
  std::string reason = chosen == Syntax::Motorola ? "chosen" : "";
  std::string edited;
  const SyntaxStatement statement = findSyntaxStatement(source);
  if (statement.line > 0) {
    if (!statement.syntax) {
      return refused("Invalid Syntax: use tavrin or motorola", statement.line, statement.name);
    }
    if (chosen != Syntax::Auto && *statement.syntax != chosen) {
      return refused("Syntax fixed at " + std::string(syntaxTitle(chosen)) + ":", statement.line,
                     statement.name);
    }
    chosen = *statement.syntax;
    reason = "line " + std::to_string(statement.line) + ": .syntax " + lowerCase(statement.name);
    // The line has done its work; the passes see a blank line in its place.
    edited.assign(source);
    std::fill_n(edited.begin() + static_cast<std::ptrdiff_t>(statement.start), statement.length, ' ');
    source = edited;
  }

  if (chosen != Syntax::Auto) {
    // A Motorola assembly names its syntax; a Tavrin one does when its source asks.
    const bool named = chosen == Syntax::Motorola || statement.line > 0;
    return assembleIn(*makeSourceSyntax(chosen), source, state, options, reason, named);
  }

  if (!options.autoMotorolaReason.empty()) {
    return assembleIn(*makeSourceSyntax(Syntax::Motorola), source, state, options, options.autoMotorolaReason, true);
  }
  // Auto: a source that Tavrin syntax accepts is Tavrin, exactly as before.
  auto scratch = std::make_unique<MachineState>(state);
  AssemblyResult tavrin =
      assembleIn(*makeSourceSyntax(Syntax::Tavrin), source, *scratch, options, {}, false);
  const SyntaxSigns signs = tavrin.success ? SyntaxSigns{} : scanSyntaxSigns(source, state.cpuModel);
  if (tavrin.success || !signs.motorola()) {
    state = *scratch;
    if (const std::optional<SyntaxSign> sign = signs.reason()) {
      tavrin.output += "looks like Motorola syntax: line " + std::to_string(sign->line) + ", " +
                       sign->what + "\r\n";
    }
    return tavrin;
  }
  const SyntaxSign sign = *signs.reason();
  return assembleIn(*makeSourceSyntax(Syntax::Motorola), source, state, options,
                    "line " + std::to_string(sign.line) + ": " + sign.what, true);
}

}  // namespace tavrin
