// The commands that assemble, list and print: asm, disasm and reference.

#include "cli/Commands.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "assembler/Assembler.h"
#include "board/BoardRegistry.h"
#include "cli/FileIo.h"
#include "cli/Text.h"
#include "debugger/Debugger.h"
#include "io/SRecord.h"
#include "views/HexText.h"
#include "views/ProgrammingReference.h"

namespace tavrin::cli {

namespace {

// The labels after a Motorola listing, sorted by name, as the window's Listing tab
// shows them: "START   C000".
void printSymbols(std::vector<AssemblySymbol> symbols, std::ostream& out) {
  auto folded = [](const std::string& name) {
    std::string key = name;
    for (char& c : key) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    return key;
  };
  std::stable_sort(symbols.begin(), symbols.end(),
                   [&](const AssemblySymbol& a, const AssemblySymbol& b) { return folded(a.name) < folded(b.name); });
  std::size_t width = 0;
  for (const AssemblySymbol& s : symbols) width = std::max(width, s.name.size());
  out << "\nSymbols\n";
  for (const AssemblySymbol& s : symbols) {
    out << s.name << std::string(width - s.name.size() + 2, ' ')
        << hex::text(static_cast<std::uint16_t>(s.value), 4) << '\n';
  }
}

// "0100 86 05<tab>ldaa #5" for each source line; the address is blank for lines
// without bytes.
void printListing(std::string_view source, const AssemblyResult& result, std::ostream& out) {
  std::size_t entry = 0;
  int line = 0;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view text = source.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);

    while (entry < result.listing.size() && result.listing[entry].line < line) ++entry;
    if (entry < result.listing.size() && result.listing[entry].line == line) {
      const ListingLine& l = result.listing[entry];
      out << hex::text(l.address, 4);
      for (std::uint8_t b : l.bytes) out << ' ' << hex::text(b, 2);
    } else {
      out << "    ";
    }
    out << '\t' << text << '\n';
    ++line;
    start = end + 1;
  }
  if (result.listsSymbols) printSymbols(result.symbols, out);
}

}  // namespace

int runAsm(const Options& o, std::ostream& out, std::ostream& err) {
  std::string source;
  if (!readSource(o.program.file, source, err)) return kExitUsage;
  auto state = std::make_unique<MachineState>();
  state->cpuModel = o.program.cpu;
  const AssemblyResult result =
      assemble(source, *state, {.fixedModel = o.program.strictCpu,
                                .warningsAreErrors = o.program.werror,
                                .syntax = o.program.syntax,
                                .teachingModelNamed = o.program.teachingModelNamed || o.program.strictCpu});
  out << withLineFeeds(result.output);
  if (!result.success) return kExitAssemblyError;
  if (o.listing) printListing(source, result, out);
  if (!o.srecOut.empty()) {
    std::vector<bool> written(0x10000, false);
    for (const ListingLine& l : result.listing) {
      for (std::size_t i = 0; i < l.bytes.size() && l.address + i < written.size(); ++i) written[l.address + i] = true;
    }
    const std::string name = o.srecOut.substr(o.srecOut.find_last_of('/') + 1);
    const std::string text = io::writeS19(name, io::writtenRanges(state->memory, written),
                                          result.startAddress.value_or(0));
    std::string error;
    if (!writeFile(o.srecOut, text, error)) {
      err << "tavrin-cli: cannot write " << error << "\n";
      return kExitUsage;
    }
  }
  if (!o.imageOut.empty()) {
    std::string error;
    const std::string image(state->memory.begin(), state->memory.end());
    if (!writeFile(o.imageOut, image, error)) {
      err << "tavrin-cli: cannot write " << error << "\n";
      return kExitUsage;
    }
  }
  return kExitOk;
}

int runDisasm(const Options& o, std::ostream& out, std::ostream& err) {
  auto state = std::make_unique<MachineState>();
  Debugger debugger(*state);
  debugger.setRecording(false);
  if (const int status = loadProgram(o.program, debugger, out, err); status != kExitOk) return status;

  std::uint8_t length = 0;
  if (!o.from) {
    // The program's instructions: the addresses where the line map says one starts.
    for (std::uint32_t address = 0; address < 0x10000; ++address) {
      if (state->lineMap[address] == kNoLine) continue;
      out << disassemblyLine(*state, static_cast<std::uint16_t>(address), length) << '\n';
    }
    return kExitOk;
  }
  // Straight through the range, one instruction after the other, never past 0xFFFF.
  const std::uint32_t to = o.to.value_or(0xFFFF);
  for (std::uint32_t address = *o.from; address <= to; address += length) {
    out << disassemblyLine(*state, static_cast<std::uint16_t>(address), length) << '\n';
  }
  return kExitOk;
}

int runBoards(std::ostream& out) {
  const std::vector<board::BoardSummary> boards = board::builtInBoards();
  std::size_t width = 0;
  for (const board::BoardSummary& b : boards) width = std::max(width, b.name.size());
  for (const board::BoardSummary& b : boards) {
    out << b.name << std::string(width - b.name.size() + 2, ' ') << b.description << '\n';
  }
  return kExitOk;
}

int runReference(std::ostream& out) {
  out << withLineFeeds(programmingReference()) << '\n';
  return kExitOk;
}

}  // namespace tavrin::cli
