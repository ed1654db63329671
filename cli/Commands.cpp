#include "cli/Commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "assembler/Assembler.h"
#include "cli/FileIo.h"
#include "emulator/CpuCore.h"
#include "emulator/RunController.h"
#include "views/DisplayView.h"
#include "views/HexText.h"
#include "views/MemoryView.h"
#include "views/ProgrammingReference.h"

namespace tavrin::cli {

namespace {

// The views' texts break lines with CR LF; a terminal wants LF.
std::string withLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

// The source as the window's editor holds it: the file's text ends at its first zero byte.
bool readSource(const std::string& path, std::string& source, std::ostream& err) {
  std::string error;
  if (!readFile(path, source, error)) {
    err << "tavrin-cli: cannot read " << error << "\n";
    return false;
  }
  const auto zero = source.find('\0');
  if (zero != std::string::npos) source.resize(zero);
  return true;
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
}

std::string stateLine(const MachineState& s, std::uint16_t ir) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer,
                "PC=%04X IR=%04X A=%02X B=%02X X=%04X Y=%04X SP=%04X CCR=%02X", s.PC, ir,
                s.A & 0xFF, s.B & 0xFF, s.X, s.Y, s.SP, s.CCR & 0xFF);
  return buffer;
}

void applyRegister(MachineState& s, RegisterSetting r) {
  switch (r.reg) {
    case Register::A: s.A = r.value; break;
    case Register::B: s.B = r.value; break;
    case Register::X: s.X = r.value; break;
    case Register::Y: s.Y = r.value; break;
    case Register::SP: s.SP = r.value; break;
    case Register::PC: s.PC = r.value; break;
    case Register::CCR: s.CCR = r.value; break;
  }
}

// Assembles the source or loads the image, then resets the machine.
int prepareMachine(const Options& o, MachineState& state, std::ostream& out, std::ostream& err) {
  state.cpuModel = o.cpu;
  if (!o.imageIn.empty()) {
    std::string image;
    std::string error;
    if (!readFile(o.imageIn, image, error)) {
      err << "tavrin-cli: cannot read " << error << "\n";
      return kExitUsage;
    }
    if (image.size() != state.memory.size()) {
      err << "tavrin-cli: " << o.imageIn << ": a memory image is 65536 bytes, this file has "
          << image.size() << "\n";
      return kExitUsage;
    }
    std::copy(image.begin(), image.end(), state.memory.begin());
    state.reset();
    if (o.pc) state.PC = *o.pc;
    return kExitOk;
  }
  std::string source;
  if (!readSource(o.file, source, err)) return kExitUsage;
  const AssemblyResult result = assemble(source, state);
  if (!result.success) {
    out << withLineFeeds(result.output);
    return kExitAssemblyError;
  }
  state.reset();
  return kExitOk;
}

}  // namespace

int runAsm(const Options& o, std::ostream& out, std::ostream& err) {
  std::string source;
  if (!readSource(o.file, source, err)) return kExitUsage;
  auto state = std::make_unique<MachineState>();
  state->cpuModel = o.cpu;
  const AssemblyResult result = assemble(source, *state);
  out << withLineFeeds(result.output);
  if (!result.success) return kExitAssemblyError;
  if (o.listing) printListing(source, result, out);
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

int runRun(const Options& o, std::ostream& out, std::ostream& err) {
  auto state = std::make_unique<MachineState>();
  if (const int status = prepareMachine(o, *state, out, err); status != kExitOk) return status;
  for (RegisterSetting r : o.registers) applyRegister(*state, r);

  CpuCore cpu(*state);
  RunController run(*state);
  std::uint64_t executed = 0;
  std::uint16_t ir = 0;
  std::size_t nextKey = 0;
  int status = kExitOk;
  const auto started = std::chrono::steady_clock::now();

  // The passes of the window's Run loop: execute unless waiting in WAI, test the break
  // condition and the end address, then deliver input to a waiting program.
  run.begin(o.breakAt);
  for (;;) {
    if (!state->waitingForInput) {
      if (executed == o.steps) {
        status = kExitStepLimit;
        break;
      }
      if (std::find(o.irqAt.begin(), o.irqAt.end(), executed + 1) != o.irqAt.end()) {
        requestInterrupt(*state, Interrupt::Irq);
      }
      if (std::find(o.nmiAt.begin(), o.nmiAt.end(), executed + 1) != o.nmiAt.end()) {
        requestInterrupt(*state, Interrupt::Nmi);
      }
      ir = cpu.executeNext();
      ++executed;
      if (o.trace) out << stateLine(*state, ir) << '\n';
      if (state->halted) {
        status = kExitHalted;
        break;
      }
    }
    if (!run.endPass(o.breakAt)) break;
    if (state->waitingForInput) {
      if (nextKey == o.keys.size()) {
        status = kExitNoKeys;
        break;
      }
      // A press and its release both store the code and end the wait.
      state->memory[kCharacterKeyPort] = *keyCodeOf(o.keys[nextKey++]);
      state->waitingForInput = false;
    }
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << stateLine(*state, ir) << '\n';
  if (o.display) out << withLineFeeds(renderDisplay(*state));
  for (const MemoryRange& m : o.memory) {
    for (std::uint32_t offset = 0; offset < m.length; offset += 16) {
      const auto address = static_cast<std::uint16_t>(m.address + offset);
      const std::uint32_t count = std::min<std::uint32_t>(16, m.length - offset);
      out << hex::text(address, 4) << ':';
      for (std::uint32_t i = 0; i < count; ++i) out << ' ' << hex::text(state->memory[address + i], 2);
      out << '\n';
    }
  }
  if (o.stats) {
    char line[128];
    std::snprintf(line, sizeof line, "%llu instructions in %.3f s (%.1f million per second)\n",
                  static_cast<unsigned long long>(executed), seconds,
                  seconds > 0 ? static_cast<double>(executed) / seconds / 1e6 : 0.0);
    err << line;
  }
  return status;
}

int runReference(std::ostream& out) {
  out << withLineFeeds(programmingReference()) << '\n';
  return kExitOk;
}

}  // namespace tavrin::cli
