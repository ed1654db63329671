// `tavrin-cli run`: the program run to its end by the workbench, headless, with the
// presets, keys, interrupt requests and breakpoints of the command line.

#include <chrono>
#include <cstdio>
#include <ostream>

#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "cli/SerialText.h"
#include "cli/Text.h"
#include "cli/WatchText.h"
#include "debugger/BreakText.h"
#include "debugger/Debugger.h"
#include "debugger/ProgramRun.h"
#include "io/BoundedRead.h"
#include "io/Limits.h"
#include "views/HexText.h"
#include "views/DisplayView.h"
#include "workbench/Workbench.h"

namespace tavrin::cli {

namespace {

int exitStatus(RunEnd end) {
  switch (end) {
    case RunEnd::ProgramEnd:
    case RunEnd::BreakCondition:
    case RunEnd::Breakpoint:
    case RunEnd::SelfLoop:
    case RunEnd::Watchpoint:
    case RunEnd::MonitorReturn: return kExitOk;
    case RunEnd::Halted: return kExitHalted;
    case RunEnd::StepLimit: return kExitStepLimit;
    case RunEnd::NoKeys:
    case RunEnd::SerialStarved: return kExitNoKeys;
    case RunEnd::Undefined: return kExitUndefined;
  }
  return kExitOk;
}

RunRequest requestOf(const Options& o) {
  RunRequest request;
  request.breakAt = o.breakAt;
  request.maxSteps = o.steps;
  request.irqAt = o.irqAt;
  request.nmiAt = o.nmiAt;
  for (char c : o.keys) request.keys.push_back(*keyCodeOfCharacter(c));
  request.stopOnSelfLoop = o.stopOnLoop;
  request.maxCycles = o.cycles;
  request.serialIn = o.serialIn;
  request.cancel = &interruptFlag();
  return request;
}

// Standard input for --serial-in -, through the bounded reader.
bool readSerialInput(std::string& bytes, std::ostream& err) {
  static constexpr io::Limit kSerialInputLimit{io::kMostSourceBytes, "serial input has at most 4 MiB"};
  const io::ReadResult read = io::readStandardInput(kSerialInputLimit);
  if (!read.ok()) {
    err << "tavrin-cli: cannot read --serial-in from standard input: " << read.cause << "\n";
    return false;
  }
  bytes = serialBytesOfLines(read.bytes);
  return true;
}

}  // namespace

int runRun(const Options& o, std::ostream& out, std::ostream& err) {
  Workbench bench;
  Debugger& debugger = bench.debugger();
  MachineState* state = &bench.state();
  debugger.setRecording(false);
  if (const int status = loadProgram(o.program, debugger, out, err); status != kExitOk) return status;
  if (o.breakAt.condition == BreakCondition::ProgramLine && !lineHasCode(*state, o.breakAt.value)) {
    err << "tavrin-cli: --break " << breakText(o.breakAt) << ": line " << o.breakAt.value
        << " has no code, so it can never match\n";
    return kExitUsage;
  }

  for (const MemoryPreset& p : o.pokes) {
    if (const auto why = debugger.refusal(p.address, p.bytes.size())) {
      err << "tavrin-cli: --poke $" << hex::text(p.address, 4) << ": " << *why << "\n";
      return kExitUsage;
    }
  }

  for (const MemoryPreset& p : o.pokes) debugger.pokeBytes(p.address, p.bytes);
  for (const RegisterSetting& r : o.registers) debugger.setRegister(r.reg, r.value);
  for (std::uint16_t address : o.breakpoints) debugger.setBreakpoint(address);
  for (const Watchpoint& w : o.watchpoints) debugger.setWatchpoint(w);

  RunRequest request = requestOf(o);
  if (o.serialInFromStandardInput && !readSerialInput(*request.serialIn, err)) return kExitUsage;
  // What the program sends goes out as it is sent; the register line starts a line of its own.
  char lastSent = '\n';
  request.serialOut = [&](std::string_view sent) {
    if (sent.empty()) return;
    out.write(sent.data(), static_cast<std::streamsize>(sent.size()));
    out.flush();
    lastSent = sent.back();
  };
  const std::uint64_t cyclesBefore = state->cycles;
  if (o.trace) request.afterInstruction = [&](std::uint16_t ir) { out << stateLine(*state, ir) << '\n'; };
  const auto started = std::chrono::steady_clock::now();
  const RunOutcome outcome = bench.runHeadless(request);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  // Why the run stopped comes before the final state, so that the last line of the two
  // streams together is still the last line of the report.
  // A run given up by Ctrl+C ends as the step limit ends it, short of the limit.
  const bool interrupted = outcome.end == RunEnd::StepLimit && interruptFlag().load();
  std::string stopped = stoppedText(outcome.end, *state, o.breakAt);
  if (interrupted) stopped = "stopped: interrupted";
  else if (outcome.end == RunEnd::StepLimit && o.cycles > 0 && state->cycles - cyclesBefore >= o.cycles) {
    stopped = "stopped: cycle limit (" + std::to_string(o.cycles) + " cycles)";
  } else if (outcome.end == RunEnd::StepLimit) {
    stopped += " (" + std::to_string(o.steps) + " instructions)";
  }
  if (outcome.end == RunEnd::NoKeys && !isExact(state->cpuModel)) stopped += " (--keys has none left)";
  if (outcome.end == RunEnd::Watchpoint) {
    std::string sentence = watchText(debugger, outcome.watch);
    sentence[0] = 'w';  // "watchpoint: ...", as the other lines are written
    stopped = "stopped: " + sentence;
  }
  if (lastSent != '\n') out << '\n';
  out.flush();
  err << stopped << '\n';

  out << registerLine(*state, outcome.ir) << '\n';
  if (o.display) out << withLineFeeds(renderDisplay(*state));
  for (const MemoryRange& m : o.memory) printMemoryRows(*state, m.address, m.length, out);
  if (o.stats) {
    char line[160];
    std::snprintf(line, sizeof line, "%llu instructions in %.3f s (%.1f million per second), %llu cycles\n",
                  static_cast<unsigned long long>(outcome.executed), seconds,
                  seconds > 0 ? static_cast<double>(outcome.executed) / seconds / 1e6 : 0.0,
                  static_cast<unsigned long long>(state->cycles));
    err << line;
  }
  return interrupted ? kExitInterrupted : exitStatus(outcome.end);
}

}  // namespace tavrin::cli
