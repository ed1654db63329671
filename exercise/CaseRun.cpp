#include "exercise/CaseRun.h"

#include <algorithm>
#include <memory>

#include "assembler/Diagnostics.h"
#include "views/DisplayView.h"
#include "views/HexText.h"
#include "workbench/Workbench.h"

namespace tavrin::exercise {

namespace {

std::string_view modelName(CpuModel model) { return cpuModelName(model); }

std::string hexByte(unsigned value) { return "$" + hex::text(value, 2); }
std::string hexWord(unsigned value) { return "$" + hex::text(value, 4); }

// The reports of an assembly, each without its line breaks around it. A report starts
// with "Syntax Error"; the quote of an invalid character runs to the end of the source
// and may hold line breaks of its own, so a report runs up to the next report or the
// closing "Syntax Check: OK".
std::vector<std::string_view> reports(std::string_view output) {
  constexpr std::string_view kStart = "\r\nSyntax Error";
  constexpr std::string_view kOk = "\r\nSyntax Check: OK";
  std::vector<std::string_view> out;
  std::size_t at = output.find(kStart);
  while (at != std::string_view::npos) {
    const std::size_t begin = at + 2;
    std::size_t next = output.find(kStart, begin);
    const std::size_t ok = output.find(kOk, begin);
    std::size_t end = std::min(next, ok);
    if (end == std::string_view::npos) end = output.size();
    std::string_view report = output.substr(begin, end - begin);
    while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.remove_suffix(1);
    out.push_back(report);
    at = next;
  }
  return out;
}

// Warnings come out as reports too, before the error that ends an assembly.
bool isWarning(std::string_view report) {
  constexpr std::string_view kLineReport = "Syntax Error at line ";
  const std::string_view message = messageText(Message::InherentDataIgnored);
  if (report.substr(0, kLineReport.size()) != kLineReport) return false;
  const std::size_t colon = report.find(": ");
  return colon != std::string_view::npos && report.substr(colon + 2, message.size()) == message;
}

std::string endedText(RunEnd end, const MachineState& s) {
  // An exact model waits for an interrupt, not for a key.
  if (end == RunEnd::NoKeys && isExact(s.cpuModel)) {
    return s.stopped ? "ended stopped by STOP" : "ended waiting for an interrupt";
  }
  switch (end) {
    case RunEnd::ProgramEnd: return "ended at the end address";
    case RunEnd::SelfLoop: return "ended in a jump to itself";
    case RunEnd::BreakCondition: return "ended by the break condition";
    case RunEnd::Breakpoint: return "ended at a breakpoint";
    case RunEnd::Halted: return "ended by HCF";
    case RunEnd::StepLimit: return "ended by the step limit";
    case RunEnd::NoKeys: return "ended waiting for a key";
    case RunEnd::Undefined: return "ended before an undefined opcode";
    case RunEnd::Watchpoint: return "ended at a watchpoint";
    case RunEnd::MonitorReturn: return "ended by returning to the monitor";
    case RunEnd::SerialStarved: return "ended waiting for serial input";
  }
  return "ended";
}

bool endMatches(EndKind expected, RunEnd end, bool stopped) {
  switch (expected) {
    // A program under a monitor finishes by returning to it.
    case EndKind::Finished:
      return end == RunEnd::ProgramEnd || end == RunEnd::SelfLoop || end == RunEnd::MonitorReturn;
    case EndKind::End: return end == RunEnd::ProgramEnd;
    case EndKind::Loop: return end == RunEnd::SelfLoop;
    case EndKind::Break: return end == RunEnd::BreakCondition;
    case EndKind::Hcf: return end == RunEnd::Halted;
    case EndKind::Wait: return end == RunEnd::NoKeys && !stopped;
    case EndKind::Limit: return end == RunEnd::StepLimit;
    case EndKind::Undefined: return end == RunEnd::Undefined;
    case EndKind::Stop: return end == RunEnd::NoKeys && stopped;
    case EndKind::Monitor: return end == RunEnd::MonitorReturn;
    case EndKind::Serial: return end == RunEnd::SerialStarved;
  }
  return false;
}

// The address of bytes at a place, or an error of the case naming the key.
std::optional<std::uint16_t> placeAddress(const Debugger& debugger, const MemoryBytes& m, std::string_view key,
                                          std::string& error) {
  std::optional<std::uint16_t> address = m.place.address;
  if (!address) address = debugger.symbolValue(m.place.text);
  if (!address) {
    error = std::string(key) + " '" + m.place.text + "': the program has no such label";
    return std::nullopt;
  }
  if (*address + m.bytes.size() > 0x10000) {
    error = std::string(key) + " '" + m.place.text + "': " + std::to_string(m.bytes.size()) + " bytes from " +
            hexWord(*address) + " run past $FFFF";
    return std::nullopt;
  }
  return address;
}

// "memory $0050" or, at a label, "memory $0061 (result+1)".
std::string memoryName(const MemoryBytes& m, std::uint16_t address, std::size_t offset) {
  std::string name = "memory " + hexWord(address);
  if (!m.place.address) {
    name += " (" + m.place.text;
    if (offset > 0) name += "+" + std::to_string(offset);
    name += ")";
  }
  return name;
}

// Row `row` of the screen, all its 54 characters.
std::string_view displayRow(std::string_view screen, int row) {
  std::size_t start = 0;
  for (int r = 0; r < row && start != std::string_view::npos; ++r) {
    start = screen.find("\r\n", start);
    if (start != std::string_view::npos) start += 2;
  }
  if (start == std::string_view::npos) return {};
  return screen.substr(start, screen.find("\r\n", start) - start);
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Line breaks as a terminal shows them: CR LF and LF alike.
std::string lineFeeds(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

// At most `most` characters of what was sent, for a difference on one line.
std::string shortened(std::string_view text, std::size_t most) {
  if (text.size() <= most) return escaped(text);
  return escaped(text.substr(0, most)) + "...";
}

void compareSerial(const Expectation& e, std::string_view sent, std::vector<std::string>& out) {
  constexpr std::size_t kShown = 200;
  const std::string got = lineFeeds(sent);
  if (e.serialOut) {
    const std::string expected = lineFeeds(*e.serialOut);
    if (got != expected) {
      out.push_back("serial output: expected '" + escaped(expected) + "', got '" +
                    shortened(got, std::max(kShown, expected.size() + 20)) + "'");
    }
  }
  if (e.serialOutStarts) {
    const std::string expected = lineFeeds(*e.serialOutStarts);
    if (got.compare(0, expected.size(), expected) != 0) {
      out.push_back("serial output: expected it to start with '" + escaped(expected) + "', got '" +
                    shortened(got, expected.size() + 20) + "'");
    }
  }
}

std::vector<std::string> compare(const Debugger& debugger, const ExerciseCase& c, const RunOutcome& outcome,
                                 std::string_view sent) {
  const MachineState& s = debugger.state();
  const Expectation& e = c.expect;
  std::vector<std::string> out;
  if (!endMatches(e.end, outcome.end, s.stopped)) {
    out.push_back(endedText(outcome.end, s) + ", expected " + std::string(endKindName(e.end)));
  }
  for (const RegisterValue& r : e.registers) {
    const std::uint16_t got = registerValue(s, r.reg);
    if (got == r.value) continue;
    const auto show = registerBits(r.reg) == 8 ? hexByte : hexWord;
    out.push_back(std::string(registerName(r.reg)) + ": expected " + show(r.value) + ", got " + show(got));
  }
  for (const MemoryBytes& m : e.memory) {
    std::string error;
    const auto address = placeAddress(debugger, m, "expect.memory", error);
    if (!address) {
      out.push_back(error);
      continue;
    }
    for (std::size_t i = 0; i < m.bytes.size(); ++i) {
      const auto at = static_cast<std::uint16_t>(*address + i);
      if (s.memory[at] == m.bytes[i]) continue;
      out.push_back(memoryName(m, at, i) + ": expected " + hexByte(m.bytes[i]) + ", got " + hexByte(s.memory[at]));
    }
  }
  if (!e.display.empty()) {
    const std::string screen = renderDisplay(s);
    for (const DisplayRow& d : e.display) {
      const std::string_view row = displayRow(screen, d.row);
      if (row.substr(0, d.text.size()) == d.text) continue;
      out.push_back("display row " + std::to_string(d.row) + ": expected '" + escaped(d.text) + "', got '" +
                    escaped(withoutTrailingBlanks(row)) + "'");
    }
  }
  compareSerial(e, sent, out);
  if (e.maxSteps && outcome.executed > *e.maxSteps) {
    out.push_back("took " + std::to_string(outcome.executed) + " steps, at most " + std::to_string(*e.maxSteps));
  }
  if (e.maxCycles && s.cycles > *e.maxCycles) {
    out.push_back("took " + std::to_string(s.cycles) + " cycles, at most " + std::to_string(*e.maxCycles));
  }
  return out;
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one break
    if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x" + hex::text(c, 2);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string strictModelError(const Exercise& exercise, const MachineState& assembled) {
  if (!exercise.cpuStrict || assembled.cpuModel == exercise.cpu) return {};
  return "the program's .cpu line chooses the " + std::string(modelName(assembled.cpuModel)) +
         "; this exercise is for the " + std::string(modelName(exercise.cpu));
}

std::string assemblyError(const AssemblyResult& result) {
  for (std::string_view report : reports(result.output)) {
    if (!isWarning(report)) return escaped(report);
  }
  return "the program does not assemble";
}

std::vector<std::string> assemblyWarnings(const AssemblyResult& result) {
  std::vector<std::string> out;
  for (const AssemblyWarning& w : result.warnings) out.push_back(escaped(warningText(w)));
  return out;
}

Preparation prepareCase(Debugger& debugger, const Exercise& exercise, const ExerciseCase& c,
                        std::string_view source) {
  Preparation p;
  MachineState& state = debugger.state();
  // The exercise's board, or the teaching board a machine left on another goes back to.
  if (exercise.board || debugger.board().name != "teaching") {
    if (!debugger.setBoard(exercise.board ? *exercise.board : teachingBoard(), p.error)) return p;
  }
  state.cpuModel = exercise.cpu;
  p.assembly = debugger.assemble(source, {.syntax = exercise.syntax, .teachingModelNamed = namesTeachingModel(exercise)});
  if (!p.assembly.success) {
    p.error = assemblyError(p.assembly);
    return p;
  }
  p.error = strictModelError(exercise, state);
  if (!p.error.empty()) return p;
  // Every label first, so that a case that cannot run changes nothing.
  for (const MemoryBytes& m : c.expect.memory) {
    if (!placeAddress(debugger, m, "expect.memory", p.error)) return p;
  }
  std::vector<std::uint16_t> addresses;
  for (const MemoryBytes& m : c.memory) {
    const auto address = placeAddress(debugger, m, "memory", p.error);
    if (!address) return p;
    // A preset over the board's ROM or empty space cannot be made: the case cannot run.
    if (const auto refused = debugger.refusal(*address, m.bytes.size())) {
      p.error = "memory preset: " + *refused;
      return p;
    }
    addresses.push_back(*address);
  }
  for (std::size_t i = 0; i < c.memory.size(); ++i) debugger.pokeBytes(addresses[i], c.memory[i].bytes);
  for (const RegisterValue& r : c.registers) debugger.setRegister(r.reg, r.value);
  return p;
}

CaseResult runPreparedCase(Debugger& debugger, const Exercise& exercise, const ExerciseCase& c,
                           const std::atomic<bool>* cancel) {
  RunRequest request;
  request.cancel = cancel;
  request.breakAt = c.breakAt;
  request.maxSteps = exercise.maxSteps;
  request.irqAt = c.irqAt;
  request.nmiAt = c.nmiAt;
  request.keys = c.keys;
  // On a board with a console, the case's bytes and none after them.
  if (hasConsole(exercise)) request.serialIn = c.serialIn.value_or(std::string());
  // Only where a jump to itself is an expected end: a program that idles in one while it
  // waits for interrupts runs on.
  request.stopOnSelfLoop = c.expect.end == EndKind::Finished || c.expect.end == EndKind::Loop;
  Workbench bench(debugger, [] { return std::uint64_t{0}; });
  const RunOutcome outcome = bench.runHeadless(request);

  CaseResult result;
  result.name = c.name;
  result.end = outcome.end;
  result.steps = outcome.executed;
  result.cycles = debugger.state().cycles;
  result.differences = compare(debugger, c, outcome, bench.serialSent());
  result.passed = result.differences.empty();
  return result;
}

CaseResult checkCase(const Exercise& exercise, const ExerciseCase& c, std::string_view source,
                     const std::atomic<bool>* cancel) {
  auto state = std::make_unique<MachineState>();
  Debugger debugger(*state);
  debugger.setRecording(false);
  const Preparation p = prepareCase(debugger, exercise, c, source);
  if (!p.error.empty()) {
    CaseResult result;
    result.name = c.name;
    result.differences.push_back(p.error);
    return result;
  }
  return runPreparedCase(debugger, exercise, c, cancel);
}

}  // namespace tavrin::exercise
