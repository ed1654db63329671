#include "cli/Program.h"

#include <ostream>
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "assembler/Assembler.h"
#include "cli/FileIo.h"
#include "cli/Text.h"
#include "io/SRecord.h"

namespace tavrin::cli {

namespace {

bool read(const std::string& path, const io::Limit& limit, std::string& bytes, std::ostream& err,
          io::Size size = io::Size::atMost) {
  std::string error;
  if (readFile(path, limit, bytes, error, size)) return true;
  err << "tavrin-cli: cannot read " << error << "\n";
  return false;
}

// An image or records over a board's ROM or empty space: refused with the debugger's
// reason, unless they hold there what the board does (or zeros, as a teaching machine's
// image holds where the program wrote nothing).
bool refusedOnBoard(const Debugger& debugger, const std::vector<std::uint8_t>& image, const std::string& what,
                    std::ostream& err) {
  const auto why = debugger.imageRefusal(std::span<const std::uint8_t, 0x10000>(image.data(), 0x10000));
  if (!why) return false;
  err << "tavrin-cli: " << what << ": " << *why << "\n";
  return true;
}

// On a board with a monitor the program starts as its G command starts it.
void startAt(Debugger& debugger, std::optional<std::uint16_t> pc) {
  if (!debugger.board().monitor) {
    if (pc) debugger.state().PC = *pc;
    return;
  }
  debugger.setEntry(pc);
  debugger.reset();
}

int loadImage(const ProgramOptions& p, Debugger& debugger, std::ostream& err) {
  std::string bytes;
  if (!read(p.imageIn, io::kImageLimit, bytes, err, io::Size::exactly)) return kExitUsage;
  static_assert(io::kImageBytes == 0x10000, "an image fills the address space");
  const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
  if (refusedOnBoard(debugger, image, "--image " + p.imageIn, err)) return kExitUsage;
  debugger.loadImage(std::span<const std::uint8_t, 0x10000>(image.data(), 0x10000));
  // The start address belongs to the program as loaded, not to a step one could undo.
  startAt(debugger, p.pc);
  return kExitOk;
}

// The records go into an empty memory all at once, or, at the first bad one, nothing does.
int loadSRecords(const ProgramOptions& p, Debugger& debugger, std::ostream& err) {
  std::string text;
  if (!read(p.srecIn, io::kSourceLimit, text, err)) return kExitUsage;
  const io::SRecordLoad load = io::readSRecords(text);
  if (!load.ok) {
    err << "tavrin-cli: " << io::inputName(p.srecIn) << ": " << load.error << "\n";
    return kExitUsage;
  }
  std::vector<std::uint8_t> image(0x10000, 0);
  bool vector = false;
  for (const io::MemoryRange& r : load.ranges) {
    std::copy(r.bytes.begin(), r.bytes.end(), image.begin() + r.address);
    if (r.address + r.bytes.size() > 0xFFFE) vector = true;
  }
  if (refusedOnBoard(debugger, image, "--srec " + p.srecIn, err)) return kExitUsage;
  debugger.loadImage(std::span<const std::uint8_t, 0x10000>(image.data(), 0x10000));
  // Without a reset vector of their own the records start where their end record says.
  if (debugger.board().monitor) {
    startAt(debugger, load.start ? std::optional(static_cast<std::uint16_t>(*load.start)) : std::nullopt);
  } else if (!vector && load.start) {
    debugger.state().PC = static_cast<std::uint16_t>(*load.start);
  }
  return kExitOk;
}

}  // namespace

bool readSource(const std::string& path, std::string& source, std::ostream& err) {
  if (!read(path, io::kSourceLimit, source, err)) return false;
  const auto zero = source.find('\0');
  if (zero != std::string::npos) source.resize(zero);
  return true;
}

int loadProgram(const ProgramOptions& p, Debugger& debugger, std::ostream& out, std::ostream& err) {
  if (p.board) {
    std::string error;
    if (!debugger.setBoard(*p.board, error)) {
      err << "tavrin-cli: --board " << p.board->name << ": " << error << "\n";
      return kExitUsage;
    }
  }
  debugger.state().cpuModel = p.cpu;
  if (!p.imageIn.empty()) return loadImage(p, debugger, err);
  if (!p.srecIn.empty()) return loadSRecords(p, debugger, err);

  std::string source;
  if (!read(p.file, io::kSourceLimit, source, err)) return kExitUsage;
  if (source.find('\0') != std::string::npos) {
    err << "tavrin-cli: " << io::inputName(p.file) << " holds zero bytes, so it is no assembly source; a memory image "
        << "is given with --image " << (p.file == "-" ? "FILE" : p.file) << "\n";
    return kExitUsage;
  }
  const AssemblyResult result =
      debugger.assemble(source, {.fixedModel = p.strictCpu, .warningsAreErrors = p.werror, .syntax = p.syntax,
                                  .teachingModelNamed = p.teachingModelNamed || p.strictCpu});
  if (!result.success) {
    out << withLineFeeds(result.output);
    return kExitAssemblyError;
  }
  for (const AssemblyWarning& w : result.warnings) err << warningText(w) << "\n";
  if (!p.pcLabel.empty()) {
    const std::optional<std::uint16_t> at = debugger.symbolValue(p.pcLabel);
    if (!at) {
      err << "tavrin-cli: --pc " << p.pcLabel << ": the program has no such label\n";
      return kExitUsage;
    }
    startAt(debugger, at);
  } else if (p.pc) {
    startAt(debugger, p.pc);
  }
  return kExitOk;
}

}  // namespace tavrin::cli
