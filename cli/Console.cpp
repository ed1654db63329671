#include "cli/Console.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/FileIo.h"
#include "cli/Interrupt.h"
#include "cli/Numbers.h"
#include "cli/Program.h"
#include "cli/SerialText.h"
#include "cli/Text.h"
#include "cli/WatchText.h"
#include "debugger/BreakText.h"
#include "debugger/Debugger.h"
#include "debugger/ProgramRun.h"
#include "views/DebugTexts.h"
#include "views/HexText.h"
#include "workbench/Workbench.h"

namespace tavrin::cli {

namespace {

constexpr std::uint64_t kDefaultRunLimit = 10'000'000;
constexpr std::uint64_t kDefaultDisassembly = 8;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string lowerFirst(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A problem with the line being answered; its text follows "error: ".
struct LineError {
  std::string what;
};

enum class Verb {
  Step, Back, Over, Out, Run, To, Cond, Break, Delete, Breaks, Watch, Unwatch, Stack, Regs, Mem, Disasm, Set,
  Poke, Key, Irq, Nmi, Cycles, Reset, Quit, Serial, Send,
};

struct VerbEntry {
  std::string_view name;
  std::size_t shortest;  // letters a user must type at least
  Verb verb;
  std::size_t maxArguments;
};

constexpr VerbEntry kVerbs[] = {
    {"step", 1, Verb::Step, 1},    {"back", 1, Verb::Back, 1},     {"over", 1, Verb::Over, 0},
    {"out", 3, Verb::Out, 0},      {"run", 1, Verb::Run, 1},       {"to", 2, Verb::To, 1},
    {"cond", 4, Verb::Cond, 1},    {"break", 2, Verb::Break, 1},   {"delete", 3, Verb::Delete, 1},
    {"breaks", 6, Verb::Breaks, 0}, {"regs", 4, Verb::Regs, 0},    {"mem", 3, Verb::Mem, 2},
    {"disasm", 3, Verb::Disasm, 2}, {"set", 3, Verb::Set, 1},      {"poke", 4, Verb::Poke, 1},
    {"key", 3, Verb::Key, 1},      {"irq", 3, Verb::Irq, 0},       {"nmi", 3, Verb::Nmi, 0},
    {"cycles", 6, Verb::Cycles, 0}, {"reset", 5, Verb::Reset, 0},  {"quit", 1, Verb::Quit, 0},
    {"watch", 5, Verb::Watch, 2},  {"unwatch", 7, Verb::Unwatch, 1}, {"stack", 5, Verb::Stack, 0},
    {"serial", 6, Verb::Serial, 0}, {"send", 4, Verb::Send, 0},
};

const VerbEntry* verbNamed(std::string_view word) {
  const std::string w = lower(word);
  for (const VerbEntry& e : kVerbs) {
    if (w.size() >= e.shortest && w.size() <= e.name.size() && e.name.substr(0, w.size()) == w) return &e;
  }
  return nullptr;
}

class Console {
 public:
  Console(Debugger& debugger, std::ostream& out, const ConsoleLimits& limits)
      : debugger_(debugger), bench_(debugger, [] { return std::uint64_t{0}; }), s_(debugger.state()), out_(out),
        limits_(limits) {}

  // The IR of the state shown (0 where none is known: at the start of the history).
  void printState() { out_ << stateLine(s_, bench_.currentIr().value_or(0)) << '\n'; }

  // Answers one line; false after quit.
  bool answer(std::string_view line) {
    const std::vector<std::string_view> w = words(line);
    if (w.empty() || w.front()[0] == '#') return true;
    // A Ctrl+C while no command ran was for nobody.
    if (limits_.interrupt != nullptr) limits_.interrupt->store(false);
    try {
      const VerbEntry* entry = verbNamed(w.front());
      if (entry == nullptr) throw LineError{"unknown command '" + std::string(w.front()) + "'"};
      const std::vector<std::string_view> args(w.begin() + 1, w.end());
      // send takes the rest of the line as it is, blanks included.
      if (entry->verb == Verb::Send) {
        send(restOfLine(line, w.front()));
        return true;
      }
      if (args.size() > entry->maxArguments) {
        throw LineError{std::string(entry->name) +
                        (entry->maxArguments == 0 ? " takes no arguments"
                                                  : " takes at most " + std::to_string(entry->maxArguments) +
                                                        (entry->maxArguments == 1 ? " argument" : " arguments"))};
      }
      return execute(entry->verb, args);
    } catch (const LineError& e) {
      out_ << "error: " << e.what << '\n';
      return true;
    }
  }

 private:
  // --- reading the arguments ----------------------------------------------------------------

  // Every argument is read through these two, never by index, so that a line with fewer
  // words than a command can take never reads past them.
  static std::optional<std::string_view> argument(const std::vector<std::string_view>& args, std::size_t i) {
    if (i < args.size()) return args[i];
    return std::nullopt;
  }

  static std::string_view needed(const std::vector<std::string_view>& args, std::size_t i, const std::string& missing) {
    if (i >= args.size()) throw LineError{missing};
    return args[i];
  }

  // At most the instructions one command may execute.
  std::uint64_t capped(std::uint64_t n) const { return std::min(n, limits_.instructionsPerCommand); }

  bool interrupted() const {
    return limits_.interrupt != nullptr && limits_.interrupt->load(std::memory_order_relaxed);
  }

  std::uint64_t count(std::optional<std::string_view> text, std::uint64_t otherwise) {
    if (!text) return otherwise;
    std::string why;
    const auto n = readCount(*text, 1, why);
    if (!n) throw LineError{why};
    return *n;
  }

  std::uint32_t value(std::string_view text, std::uint32_t max) {
    std::string why;
    const auto v = readValue(text, max, why);
    if (!v) throw LineError{why};
    return *v;
  }

  // A number from 0 to 0xFFFF or a label of the program.
  std::uint16_t address(std::string_view text) {
    std::string why;
    if (const auto v = readValue(text, 0xFFFF, why)) return static_cast<std::uint16_t>(*v);
    if (const auto label = debugger_.symbolValue(text)) return *label;
    if (why.find("is not a number") != std::string::npos) {
      throw LineError{"'" + std::string(text) + "' is neither a number nor a label of the program"};
    }
    throw LineError{why};
  }

  // An address, or ":LINE" for the first instruction of a 1-based source line.
  std::uint16_t location(std::string_view text) {
    if (text.empty() || text[0] != ':') return address(text);
    std::string why;
    const auto line = readCount(text.substr(1), 1, why);
    if (!line) throw LineError{"bad line number " + std::string(text) + ": " + why};
    const auto at = *line <= 0x7FFFFFFF ? debugger_.addressOfLine(static_cast<int>(*line - 1)) : std::nullopt;
    if (!at) throw LineError{"line " + std::to_string(*line) + " has no code"};
    return *at;
  }

  std::uint16_t required(const std::vector<std::string_view>& args, const char* what, std::string_view verb) {
    return location(needed(args, 0, std::string(verb) + " needs " + what));
  }

  // The text after `verb` and the blanks that follow it, without a trailing CR.
  static std::string_view restOfLine(std::string_view line, std::string_view verb) {
    std::string_view rest = line.substr(static_cast<std::size_t>(verb.data() + verb.size() - line.data()));
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
  }

  // --- the commands -------------------------------------------------------------------------

  bool execute(Verb verb, const std::vector<std::string_view>& args) {
    switch (verb) {
      case Verb::Step: step(count(argument(args, 0), 1)); break;
      case Verb::Back: back(count(argument(args, 0), 1)); break;
      case Verb::Over: drive(&Workbench::stepOver, capped(kDefaultRunLimit), false); break;
      case Verb::Out: drive(&Workbench::stepOut, capped(kDefaultRunLimit), false); break;
      case Verb::Run: drive(&Workbench::run, capped(count(argument(args, 0), kDefaultRunLimit)), true); break;
      case Verb::To: {
        const std::uint16_t to = required(args, "an address or :LINE", "to");
        drive([to](Workbench& bench) { return bench.runTo(to); }, capped(kDefaultRunLimit), false);
        break;
      }
      case Verb::Cond: condition(argument(args, 0)); break;
      case Verb::Break: setBreakpoint(required(args, "an address or :LINE", "break")); break;
      case Verb::Delete: deleteBreakpoint(args); break;
      case Verb::Breaks: listBreakpoints(); break;
      case Verb::Watch: watch(args); break;
      case Verb::Unwatch: unwatch(args); break;
      case Verb::Stack: stack(); break;
      case Verb::Regs: registers(); break;
      case Verb::Mem: memory(args); break;
      case Verb::Disasm: disassembly(args); break;
      case Verb::Set: setRegister(args); break;
      case Verb::Poke: poke(args); break;
      case Verb::Key: key(args); break;
      case Verb::Irq:
        if (s_.cpuModel == CpuModel::MC68HC11) {
          throw LineError{"on the teaching board the MC68HC11's IRQ vector ($FFF2) is the mouse port; "
                          "choose a 68HC11 board, or use nmi for XIRQ"};
        }
        debugger_.requestInterrupt(Interrupt::Irq);
        out_ << "IRQ requested\n";
        break;
      case Verb::Nmi: debugger_.requestInterrupt(Interrupt::Nmi); out_ << "NMI requested\n"; break;
      case Verb::Cycles: out_ << s_.cycles << " cycles\n"; break;
      case Verb::Reset:
        bench_.stopAndReset();
        printState();
        break;
      case Verb::Serial: serial(); break;
      case Verb::Send: break;  // answered before the arguments are counted
      case Verb::Quit: return false;
    }
    return true;
  }

  void step(std::uint64_t n) {
    if (s_.halted) throw LineError{"halted by HCF; reset starts the program again"};
    n = capped(n);
    for (std::uint64_t i = 0; i < n && !s_.halted; ++i) {
      if (interrupted()) {
        out_ << "stopped: interrupted\n";
        break;
      }
      // A Step of HCF says so, as a run does; the steps asked for after it do not run.
      if (bench_.step().kind == StopKind::Halted) out_ << why(StopKind::Halted, n) << '\n';
    }
    printState();
  }

  // Says how far it went when the history ends (at the program's start, or where its
  // budget dropped the oldest steps) before `n` steps.
  void back(std::uint64_t n) {
    const std::uint64_t undone = debugger_.stepBack(n);
    if (undone == 0) throw LineError{"no earlier state"};
    if (undone < n) {
      out_ << "went back " << thousandsText(undone) << (undone == 1 ? " step" : " steps")
           << ": the history holds no earlier state\n";
    }
    printState();
  }

  // Begins a command on the workbench and runs it headless until it stops, `limit`
  // instructions have run or Ctrl+C.
  template <typename Begin>
  void drive(Begin begin, std::uint64_t limit, bool sayWhy) {
    RunRequest request;
    request.breakAt = breakAt_;
    request.maxSteps = limit;
    request.cancel = limits_.interrupt;
    // What send typed is all the console gets: a program waiting for more stops the command.
    request.serialIn = std::string();
    bench_.setRequest(std::move(request));
    const StopReport report = std::invoke(begin, bench_) ? bench_.finish() : bench_.lastReport();
    if (report.kind == StopKind::Watchpoint) {
      out_ << "stopped: " << lowerFirst(watchText(debugger_, report.watch)) << '\n';
    } else if (sayWhy || report.kind != StopKind::TargetReached) {
      out_ << why(report.kind, limit) << '\n';
    }
    printState();
  }

  std::string why(StopKind kind, std::uint64_t limit) const {
    switch (kind) {
      case StopKind::StepLimit: return "stopped: " + std::to_string(limit) + " instructions run";
      case StopKind::Paused: return "stopped: interrupted";
      case StopKind::Breakpoint: return stoppedText(RunEnd::Breakpoint, s_, breakAt_);
      case StopKind::BreakCondition: return stoppedText(RunEnd::BreakCondition, s_, breakAt_);
      case StopKind::ProgramEnd: return stoppedText(RunEnd::ProgramEnd, s_, breakAt_);
      case StopKind::SelfLoop: return stoppedText(RunEnd::SelfLoop, s_, breakAt_);
      case StopKind::Halted: return stoppedText(RunEnd::Halted, s_, breakAt_);
      case StopKind::Waiting:
        if (isExact(s_.cpuModel)) return stoppedText(RunEnd::NoKeys, s_, breakAt_);
        return "stopped: waiting for a key (key C stores one)";
      case StopKind::UndefinedOpcode: return stoppedText(RunEnd::Undefined, s_, breakAt_);
      case StopKind::TargetReached: return "stopped: there";
      case StopKind::ReturnedToMonitor: return stoppedText(RunEnd::MonitorReturn, s_, breakAt_);
      case StopKind::SerialStarved: return "stopped: waiting for serial input (send TEXT types some)";
      case StopKind::StoppedAndReset:
      case StopKind::AssemblyFailed:
      case StopKind::Watchpoint:
      case StopKind::NothingToRun: break;
    }
    return "stopped";
  }

  void condition(std::optional<std::string_view> text) {
    if (text && lower(*text) == "off") {
      breakAt_ = {};
    } else if (text) {
      const BreakText parsed = parseBreakText(*text);
      const auto eq = text->find('=');
      const std::string_view valueText = eq == std::string_view::npos ? std::string_view() : text->substr(eq + 1);
      switch (parsed.error) {
        case BreakTextError::None: break;
        case BreakTextError::NoEquals: throw LineError{"cond takes COND=VALUE or off"};
        case BreakTextError::UnknownCondition:
          throw LineError{"unknown condition in " + std::string(*text) + " (" + std::string(kBreakConditionWords) + ")"};
        case BreakTextError::BadValue:
          value(valueText, 0xFFFF);
          throw LineError{"'" + std::string(valueText) + "' is no number from 0 to $FFFF"};
        case BreakTextError::CannotMatch:
          throw LineError{"cond " + std::string(*text) + ": " + cannotMatchText(parsed.setting, valueText)};
      }
      const BreakSetting setting = parsed.setting;
      if (setting.condition == BreakCondition::ProgramLine && !lineHasCode(s_, setting.value)) {
        throw LineError{"cond " + std::string(*text) + ": line " + std::to_string(setting.value) +
                        " has no code, so it can never match"};
      }
      breakAt_ = setting;
    }
    out_ << "break condition " << breakText(breakAt_) << '\n';
  }

  std::string breakpointText(std::uint16_t address) const {
    std::string text = "breakpoint " + hex::text(address, 4);
    if (s_.lineMap[address] != kNoLine) text += " (line " + std::to_string(s_.lineMap[address] + 1) + ")";
    return text;
  }

  void setBreakpoint(std::uint16_t address) {
    debugger_.setBreakpoint(address);
    out_ << breakpointText(address) << '\n';
  }

  void deleteBreakpoint(const std::vector<std::string_view>& args) {
    if (const auto first = argument(args, 0); first && lower(*first) == "all") {
      const std::size_t n = debugger_.breakpoints().size();
      debugger_.clearBreakpoints();
      out_ << "deleted " << n << (n == 1 ? " breakpoint\n" : " breakpoints\n");
      return;
    }
    const std::uint16_t address = required(args, "an address, :LINE or all", "delete");
    if (!debugger_.clearBreakpoint(address)) throw LineError{"no breakpoint at " + hex::text(address, 4)};
    out_ << "deleted " << breakpointText(address) << '\n';
  }

  void listBreakpoints() {
    const std::vector<std::uint16_t> all = debugger_.breakpoints();
    if (all.empty() && debugger_.watchpoints().empty()) out_ << "no breakpoints\n";
    for (std::uint16_t address : all) out_ << breakpointText(address) << '\n';
    for (const Watchpoint& w : debugger_.watchpoints()) out_ << watchpointText(w) << '\n';
  }

  // watch ADDR[:LEN] [r|w|rw]: writes unless told otherwise.
  void watch(const std::vector<std::string_view>& args) {
    const std::string_view text = needed(args, 0, "watch needs ADDR[:LEN] [r|w|rw]");
    WatchAccess access = WatchAccess::Write;
    if (const auto word = argument(args, 1)) {
      const auto named = accessNamed(*word);
      if (!named) throw LineError{"watch takes r, w or rw, not '" + std::string(*word) + "'"};
      access = *named;
    }
    const auto colon = text.find(':');
    const std::uint16_t first = address(text.substr(0, colon));
    const auto lengthText = colon == std::string_view::npos ? std::nullopt : std::optional(text.substr(colon + 1));
    std::string why;
    const auto w = watchRange(first, lengthText, access, "watch " + std::string(text), why);
    if (!w) throw LineError{why};
    debugger_.setWatchpoint(*w);
    out_ << watchpointText(*w) << '\n';
  }

  // unwatch ADDR|all: the watchpoints that cover ADDR, or every one.
  void unwatch(const std::vector<std::string_view>& args) {
    const std::string_view text = needed(args, 0, "unwatch needs an address or all");
    const std::vector<Watchpoint> before = debugger_.watchpoints();
    if (lower(text) == "all") {
      debugger_.clearWatchpoints();
      out_ << "deleted " << before.size() << (before.size() == 1 ? " watchpoint\n" : " watchpoints\n");
      return;
    }
    const std::uint16_t at = address(text);
    if (!debugger_.clearWatchpoint(at)) throw LineError{"no watchpoint at " + hex::text(at, 4)};
    for (const Watchpoint& w : before) {
      if (at >= w.first && static_cast<std::uint32_t>(at - w.first) < w.length) out_ << "deleted " << watchpointText(w) << '\n';
    }
  }

  // The calls and interrupts in progress, innermost first.
  void stack() {
    const std::vector<CallFrame>& frames = debugger_.callStack();
    if (frames.empty()) out_ << "no calls in progress\n";
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) out_ << callFrameText(s_, *it) << '\n';
  }

  void registers() {
    printState();
    const unsigned ccr = s_.CCR;
    out_ << "H=" << (ccr >> 5 & 1) << " I=" << (ccr >> 4 & 1) << " N=" << (ccr >> 3 & 1) << " Z=" << (ccr >> 2 & 1)
         << " V=" << (ccr >> 1 & 1) << " C=" << (ccr & 1) << " D=" << hex::text(s_.D(), 4) << '\n';
  }

  // Without LEN, one row of up to 16 bytes that stops at $FFFF; a LEN is shown whole or
  // refused.
  void memory(const std::vector<std::string_view>& args) {
    const std::string_view fromText = needed(args, 0, "mem needs ADDR [LEN]");
    const std::uint16_t from = address(fromText);
    const std::uint32_t room = 0x10000 - std::uint32_t{from};
    const auto lengthText = argument(args, 1);
    if (!lengthText) {
      printMemoryRows(s_, from, std::min<std::uint32_t>(16, room), out_);
      return;
    }
    const std::uint32_t length = value(*lengthText, 0x10000);
    const std::string asked = "mem " + std::string(fromText) + " " + std::string(*lengthText);
    if (length == 0) throw LineError{asked + " shows nothing (LEN is 1 to " + std::to_string(room) + " there)"};
    if (length > room) throw LineError{asked + " runs past $FFFF"};
    printMemoryRows(s_, from, length, out_);
  }

  void disassembly(const std::vector<std::string_view>& args) {
    const auto atText = argument(args, 0);
    std::uint32_t at = atText ? address(*atText) : s_.PC;
    const std::uint64_t n = count(argument(args, 1), kDefaultDisassembly);
    std::uint8_t length = 0;
    for (std::uint64_t i = 0; i < n && at <= 0xFFFF; ++i, at += length) {
      out_ << disassemblyLine(s_, static_cast<std::uint16_t>(at), length) << '\n';
    }
  }

  void setRegister(const std::vector<std::string_view>& args) {
    const std::string_view text = needed(args, 0, "set needs REG=VALUE");
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) throw LineError{"set takes REG=VALUE, not '" + std::string(text) + "'"};
    const auto reg = registerNamed(text.substr(0, eq));
    if (!reg) throw LineError{"unknown register '" + std::string(text.substr(0, eq)) + "' (A, B, D, X, Y, SP, PC or CCR)"};
    if (!modelHasRegister(s_.cpuModel, *reg)) throw LineError{noRegisterText(*reg)};
    const auto v = static_cast<std::uint16_t>(value(text.substr(eq + 1), registerBits(*reg) == 8 ? 0xFF : 0xFFFF));
    debugger_.setRegister(*reg, v);
    printState();
  }

  void poke(const std::vector<std::string_view>& args) {
    const std::string_view text = needed(args, 0, "poke needs ADDR=BYTE[,BYTE...]");
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq + 1 == text.size()) {
      throw LineError{"poke takes ADDR=BYTE[,BYTE...], not '" + std::string(text) + "'"};
    }
    const std::uint16_t at = address(text.substr(0, eq));
    std::vector<std::uint8_t> bytes;
    std::string_view rest = text.substr(eq + 1);
    for (;;) {
      const auto comma = rest.find(',');
      if (at + bytes.size() >= 0x10000) throw LineError{"poke " + std::string(text) + " runs past $FFFF"};
      bytes.push_back(static_cast<std::uint8_t>(value(rest.substr(0, comma), 0xFF)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (const auto why = debugger_.refusal(at, bytes.size())) throw LineError{"poke " + std::string(text) + ": " + *why};
    debugger_.pokeBytes(at, bytes);
    printMemoryRows(s_, at, static_cast<std::uint32_t>(bytes.size()), out_);
  }

  void needConsole() const {
    if (debugger_.devices().console() == nullptr) {
      throw LineError{"the board " + debugger_.board().name + " has no serial console"};
    }
  }

  // What the program sent to the console so far, its line breaks as a terminal shows them.
  void serial() {
    needConsole();
    const std::string text = serialForTerminal(bench_.serialSent());
    if (text.empty()) {
      out_ << "nothing sent\n";
      return;
    }
    out_ << text;
    if (text.back() != '\n') out_ << '\n';
  }

  // Types TEXT at the console; the program receives it when it reads.
  void send(std::string_view text) {
    needConsole();
    if (text.empty()) throw LineError{"send needs TEXT (\\n is Enter, \\xNN a byte, \\\\ a backslash)"};
    std::string why;
    const std::optional<std::string> bytes = serialBytesOf(text, why);
    if (!bytes) throw LineError{"send " + std::string(text) + ": " + why};
    bench_.typeSerial(*bytes);
    out_ << "typed " << bytes->size() << (bytes->size() == 1 ? " byte\n" : " bytes\n");
  }

  // A letter or digit stands for its key; anything longer is a virtual-key code.
  void key(const std::vector<std::string_view>& args) {
    const std::string_view text = needed(args, 0, "key needs a letter, a digit or a key code");
    std::uint8_t code = 0;
    if (text.size() == 1) {
      const auto k = keyCodeOfCharacter(text[0]);
      if (!k) throw LineError{"key takes a letter, a digit or a key code such as $0D, not '" + std::string(text) + "'"};
      code = *k;
    } else {
      code = static_cast<std::uint8_t>(value(text, 0xFF));
    }
    if (classifyKey(code) == KeyClass::Escape) throw LineError{"Esc ($1B) is never stored: it stops a Run"};
    const KeyClass kind = debugger_.storeKey(code);
    printMemoryRows(s_, kind == KeyClass::Character ? kCharacterKeyPort : kOtherKeyPort, 1, out_);
  }

  Debugger& debugger_;
  Workbench bench_;  // runs the commands that run
  MachineState& s_;
  std::ostream& out_;
  ConsoleLimits limits_;
  BreakSetting breakAt_{};
};

}  // namespace

int runDebug(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  std::istringstream script;
  if (!o.script.empty()) {
    std::string text;
    std::string error;
    if (!readFile(o.script, io::kScriptLimit, text, error)) {
      err << "tavrin-cli: cannot read " << error << "\n";
      return kExitUsage;
    }
    script.str(std::move(text));
  }
  auto state = std::make_unique<MachineState>();
  Debugger debugger(*state);
  if (const int status = loadProgram(o.program, debugger, out, err); status != kExitOk) return status;
  runConsole(debugger, o.script.empty() ? in : script, out, {.interrupt = &interruptFlag()});
  return kExitOk;
}

void runConsole(Debugger& debugger, std::istream& commands, std::ostream& out, const ConsoleLimits& limits) {
  Console console(debugger, out, limits);
  console.printState();
  for (std::string line; std::getline(commands, line);) {
    if (!console.answer(line)) break;
    out.flush();
  }
}

}  // namespace tavrin::cli
