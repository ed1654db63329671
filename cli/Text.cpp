#include "cli/Text.h"

#include <algorithm>
#include <cstdio>

#include "cpu/Disassembler.h"
#include "views/HexText.h"

namespace tavrin::cli {

namespace {

// The room of the widest instruction's bytes: five of them, "18 1E 05 80 10".
constexpr std::size_t kBytesColumn = 5 * 3 - 1;

}  // namespace

std::string withLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

std::string registerLine(const MachineState& s, std::uint16_t ir) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "PC=%04X IR=%04X A=%02X B=%02X X=%04X Y=%04X SP=%04X CCR=%02X", s.PC,
                ir, s.A & 0xFF, s.B & 0xFF, s.X, s.Y, s.SP, s.CCR & 0xFF);
  return buffer;
}

std::string stateLine(const MachineState& s, std::uint16_t ir) {
  std::string line = registerLine(s, ir);
  line += " CYC=";
  line += std::to_string(s.cycles);
  line += "  ";
  hex::append(line, s.PC, 4);
  line += ": ";
  line += disassemble(s.memory, s.PC, s.cpuModel).text;
  return line;
}

std::string disassemblyLine(const MachineState& s, std::uint16_t address, std::uint8_t& length) {
  const Disassembly d = disassemble(s.memory, address, s.cpuModel);
  length = d.length;
  std::string line = hex::text(address, 4) + ":";
  std::string bytes;
  for (std::uint8_t i = 0; i < d.length; ++i) {
    if (i > 0) bytes += ' ';
    hex::append(bytes, s.memory[static_cast<std::uint16_t>(address + i)], 2);
  }
  line += ' ';
  line += bytes;
  line.append(kBytesColumn - std::min(kBytesColumn, bytes.size()) + 2, ' ');
  line += d.text;
  return line;
}

void printMemoryRows(const MachineState& s, std::uint16_t address, std::uint32_t length, std::ostream& out) {
  for (std::uint32_t offset = 0; offset < length; offset += 16) {
    const auto row = static_cast<std::uint16_t>(address + offset);
    const std::uint32_t count = std::min<std::uint32_t>(16, length - offset);
    std::string line = hex::text(row, 4) + ":";
    for (std::uint32_t i = 0; i < count; ++i) {
      line += ' ';
      hex::append(line, s.memory[static_cast<std::uint16_t>(row + i)], 2);
    }
    out << line << '\n';
  }
}

std::string noRegisterText(Register reg) { return "the M6800 has no " + std::string(registerName(reg)) + " register"; }

std::string breakText(BreakSetting b) {
  switch (b.condition) {
    case BreakCondition::Disabled: return "off";
    case BreakCondition::ProgramLine: return "LINE=" + std::to_string(b.value);
    case BreakCondition::PcAddress: return "PC=" + hex::text(b.value, 4);
    case BreakCondition::SpAddress: return "SP=" + hex::text(b.value, 4);
    case BreakCondition::XRegister: return "X=" + hex::text(b.value, 4);
    case BreakCondition::AccumulatorA: return "A=" + hex::text(b.value, b.value > 0xFF ? 4 : 2);
    case BreakCondition::AccumulatorB: return "B=" + hex::text(b.value, b.value > 0xFF ? 4 : 2);
    case BreakCondition::MemoryChanged: return "MEM=" + hex::text(b.value, 4);
  }
  return "";
}

std::string stoppedText(RunEnd end, const MachineState& s, BreakSetting breakAt) {
  const std::string pc = hex::text(s.PC, 4);
  switch (end) {
    case RunEnd::ProgramEnd:
      if (s.PC == s.programEnd) return "stopped: end address " + pc;
      return "stopped: PC=" + pc + " at or past the end address " + hex::text(s.programEnd, 4);
    case RunEnd::BreakCondition: return "stopped: break condition " + breakText(breakAt);
    case RunEnd::Breakpoint: return "stopped: breakpoint " + pc;
    case RunEnd::SelfLoop: return "stopped: jump to itself at " + pc;
    case RunEnd::Halted: return "stopped: HCF";
    case RunEnd::StepLimit: return "stopped: step limit";
    case RunEnd::NoKeys:
      if (isExact(s.cpuModel)) return s.stopped ? "stopped: STOP with no interrupt to come" : "stopped: waiting in WAI for an interrupt";
      return "stopped: waiting for a key";
    case RunEnd::Undefined: return "stopped: undefined opcode $" + hex::text(s.memory[s.PC], 2) + " at $" + pc;
    case RunEnd::Watchpoint: return "stopped: watchpoint";
    case RunEnd::MonitorReturn: return "stopped: returned to the monitor";
    case RunEnd::SerialStarved: return "stopped: waiting for serial input";
  }
  return "stopped";
}

}  // namespace tavrin::cli
