#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string_view>

#include "board/BoardRegistry.h"
#include "cli/Numbers.h"
#include "cli/SerialText.h"
#include "cli/Text.h"
#include "cli/WatchText.h"
#include "debugger/BreakText.h"
#include "debugger/ProgramRun.h"

namespace tavrin::cli {

const char* const kUsage =
    "usage:\n"
    "  tavrin-cli asm    [--cpu 6800|6811|mc6800|mc68hc11] [--listing] [--image OUT] [--srec OUT] FILE\n"
    "  tavrin-cli run    [--cpu 6800|6811|mc6800|mc68hc11] [--board NAME|FILE.toml] [--steps N] [--cycles N]\n"
    "                    [--trace] [--display] [--stats] [--serial-in TEXT|-]\n"
    "                    [--memory ADDR:LEN]... [--set REG=VALUE]... [--poke ADDR=BYTE[,BYTE...]]...\n"
    "                    [--break COND=VALUE] [--break-at ADDR]... [--stop-on-loop]\n"
    "                    [--irq-at N]... [--nmi-at N]... [--keys TEXT]\n"
    "                    (FILE [--pc ADDR|LABEL] | --image IN [--pc ADDR] | --srec IN)\n"
    "  tavrin-cli disasm [--cpu 6800|6811|mc6800|mc68hc11] [--board NAME|FILE.toml] [--from ADDR] [--to ADDR]\n"
    "                    (FILE | --image IN)\n"
    "  tavrin-cli debug  [--cpu 6800|6811|mc6800|mc68hc11] [--board NAME|FILE.toml] [--script FILE]\n"
    "                    (FILE [--pc ADDR|LABEL] | --image IN [--pc ADDR])\n"
    "  tavrin-cli check  [-j N] [--verbose] [--junit FILE] [--json FILE] EXERCISE PROGRAM...\n"
    "  tavrin-cli reference\n"
    "  tavrin-cli --boards | --help | --version | COMMAND --help\n"
    "\n"
    "FILE is assembly source ('-' reads standard input); asm, run, disasm and debug also take\n"
    "--strict-cpu (a .cpu line may not change the model), --werror (assembler warnings\n"
    "are errors) and --syntax tavrin|motorola|auto (default auto). Numbers may be written\n"
    "$1F, 0x1F, %101 or 31. REG is A, B, D, X, Y, SP, PC or CCR; COND is line, pc, sp, x,\n"
    "a, b or mem. The board is the teaching board unless --board names another (--boards lists\n"
    "them); --pc with a FILE is where the program starts under the board's monitor.\n"
    "run exits with 0 at the program's end, a break, a breakpoint or (with --stop-on-loop)\n"
    "a jump to itself or a return to the board's monitor, 1 on an assembly error, 2 on a\n"
    "usage or file error, 3 when N instructions (default 10000000) or the --cycles have run,\n"
    "4 when the program waits for a key and --keys has none left or for serial input and\n"
    "--serial-in has none left, 255 on HCF.\n";

namespace {

// More threads than this would only wait for each other.
constexpr std::uint64_t kMostJobs = 4096;

// Every value as CLI11 hands it over; read and checked afterwards, so that each message
// names the option, the text and the range.
struct Texts {
  std::vector<std::string> asmArgs, runArgs, disasmArgs, debugArgs, checkArgs;
  std::string cpu;  // empty: not given
  std::string syntax = "auto";
  std::string srec;
  std::string image;
  std::string pc;
  std::string steps;
  std::vector<std::string> memory, set, poke, breakAt, irqAt, nmiAt, watch;
  std::string breakCondition;
  std::string keys;
  std::string board;
  std::string cycles;
  std::string serialIn;
  std::string from, to;
  std::string jobs;
  bool version = false;
  bool boards = false;
};

// CLI11's help of a command, its usage line naming the program as well.
std::string helpOf(const CLI::App& command) {
  std::string text = command.help();
  const std::string usage = "Usage: " + command.get_name();
  if (const auto at = text.find(usage); at != std::string::npos) text.insert(at + 7, "tavrin-cli ");
  return text;
}

CLI::Option* single(CLI::Option* option, const char* type) {
  return option->type_name(type)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CLI::Option* repeated(CLI::Option* option, const char* type) {
  return option->type_name(type)->allow_extra_args(false);
}

// The options of the commands that take a program: the model, the two assembly rules and
// the source or image.
void programOptions(CLI::App& command, Texts& t, ProgramOptions& p, const char* imageText) {
  single(command.add_option("--cpu", t.cpu, "CPU model, 6800, 6811, mc6800 or mc68hc11 (default 6811)"), "MODEL");
  command.add_flag("--strict-cpu", p.strictCpu, "a .cpu line that picks another model is an error");
  command.add_flag("--werror", p.werror, "assembler warnings are errors");
  single(command.add_option("--syntax", t.syntax, "source syntax: tavrin, motorola or auto (default auto)"),
         "SYNTAX");
  single(command.add_option("--image", t.image, imageText), "FILE");
}

void startAddress(CLI::App& command, Texts& t) {
  single(command.add_option("--pc", t.pc,
                            "start address of an --image (default: the reset vector), or of a FILE under "
                            "the board's monitor (default: its END address)"),
         "ADDR|LABEL");
}

void boardOption(CLI::App& command, Texts& t) {
  single(command.add_option("--board", t.board,
                            "the board: a built-in one's name or a board file (default teaching; "
                            "tavrin-cli --boards lists them)"),
         "NAME|FILE.toml");
}

class Reader {
 public:
  explicit Reader(Options& options) : o_(options) {}

  void configure(CLI::App& app) {
    app.allow_extras();
    app.set_help_flag("-h,--help", "print this help and exit");
    app.add_flag("--version", t_.version, "print the version and exit");
    app.add_flag("--boards", t_.boards, "list the built-in boards and exit");
    app.get_formatter()->column_width(34);

    asm_ = app.add_subcommand("asm", "Assemble a program; print what the window's output pane shows.");
    programOptions(*asm_, t_, o_.program, "write the 65,536-byte memory image to FILE");
    asm_->add_flag("--listing", o_.listing, "print each source line with its address and bytes");
    single(asm_->add_option("--srec", t_.srec, "write the program as S19 records to FILE"), "FILE");
    asm_->add_option("FILE", t_.asmArgs, "assembly source, '-' for standard input")->type_name("");

    run_ = app.add_subcommand("run", "Assemble and run a program without a window.");
    programOptions(*run_, t_, o_.program, "run this 65,536-byte memory image instead of a FILE");
    startAddress(*run_, t_);
    boardOption(*run_, t_);
    single(run_->add_option("--srec", t_.srec, "run the program of these S-records instead of a FILE"), "FILE");
    single(run_->add_option("--steps", t_.steps, "stop after N instructions (default 10000000; exit 3)"), "N");
    single(run_->add_option("--cycles", t_.cycles, "stop at the first instruction boundary at or after N cycles (exit 3)"),
           "N");
    serialIn_ = single(run_->add_option("--serial-in", t_.serialIn,
                            "the bytes the board's console receives: \\n is Enter (CR), \\xNN a byte, "
                            "\\\\ a backslash; '-' reads them from standard input (exit 4 when they run out)"),
           "TEXT|-");
    run_->add_flag("--trace", o_.trace, "print the registers, cycles and next instruction after each one");
    run_->add_flag("--display", o_.display, "print the 54 x 20 screen at the end");
    run_->add_flag("--stats", o_.stats, "print the instructions, time and cycles on standard error");
    repeated(run_->add_option("--memory", t_.memory, "print LEN bytes from ADDR at the end"), "ADDR:LEN");
    repeated(run_->add_option("--set", t_.set, "set a register after the reset"), "REG=VALUE");
    repeated(run_->add_option("--poke", t_.poke, "store bytes from ADDR after the reset"),
             "ADDR=BYTE[,BYTE...]");
    single(run_->add_option("--break", t_.breakCondition, "stop when the condition holds (exit 0)"),
           "COND=VALUE");
    repeated(run_->add_option("--break-at", t_.breakAt, "stop before the instruction at ADDR (exit 0)"),
             "ADDR");
    repeated(run_->add_option("--watch", t_.watch,
                              "stop after an instruction that writes (w), reads (r) or either (rw) LEN bytes "
                              "from ADDR (default 1 byte, w; exit 0)"),
             "ADDR[:LEN][=r|w|rw]");
    run_->add_flag("--stop-on-loop", o_.stopOnLoop, "stop at an instruction that jumps to itself (exit 0)");
    repeated(run_->add_option("--irq-at", t_.irqAt, "request an IRQ before instruction N (from 1)"), "N");
    repeated(run_->add_option("--nmi-at", t_.nmiAt, "request an NMI before instruction N (from 1)"), "N");
    single(run_->add_option("--keys", t_.keys, "the keys a program waiting in WAI gets, one a character"),
           "TEXT");
    run_->add_option("FILE", t_.runArgs, "assembly source, '-' for standard input")->type_name("");
    run_->footer(
        "Exit status: 0 at the end address, a break condition, a breakpoint, a jump to itself or a\n"
        "return to the monitor; 1 assembly error; 2 usage or file error; 3 step or cycle limit;\n"
        "4 waiting for a key or for serial input; 255 HCF.");

    disasm_ = app.add_subcommand("disasm", "Print a program's instructions as ADDR: BYTES  TEXT lines.");
    programOptions(*disasm_, t_, o_.program, "read this 65,536-byte memory image instead of a FILE");
    boardOption(*disasm_, t_);
    single(disasm_->add_option("--from", t_.from, "decode straight through from ADDR"), "ADDR");
    single(disasm_->add_option("--to", t_.to, "up to the instruction at ADDR (default $FFFF)"), "ADDR");
    disasm_->add_option("FILE", t_.disasmArgs, "assembly source, '-' for standard input")->type_name("");
    disasm_->footer("Without --from, every instruction the program assembled, in address order.");

    debug_ = app.add_subcommand("debug", "Debug a program from commands, one a line.");
    programOptions(*debug_, t_, o_.program, "debug this 65,536-byte memory image instead of a FILE");
    startAddress(*debug_, t_);
    boardOption(*debug_, t_);
    single(debug_->add_option("--script", o_.script, "read the commands from FILE, not standard input"),
           "FILE");
    debug_->add_option("FILE", t_.debugArgs, "assembly source")->type_name("");
    debug_->footer(
        "Commands: s[tep] [N], b[ack] [N], o[ver], out, r[un] [MAX], to ADDR|:LINE, cond COND=VALUE|off,\n"
        "br[eak] ADDR|:LINE, del[ete] ADDR|:LINE|all, breaks, regs, mem ADDR [LEN], dis[asm] [ADDR] [N],\n"
        "set REG=VALUE, poke ADDR=BYTE[,BYTE...], key C, irq, nmi, cycles, serial, send TEXT, reset,\n"
        "q[uit]. send types TEXT at the board's console (\\n is Enter, \\xNN a byte, \\\\ a backslash);\n"
        "serial prints what the program sent to it so far.");

    check_ = app.add_subcommand("check", "Check programs against the cases of an exercise file.");
    single(check_->add_option("-j,--jobs", t_.jobs, "check N programs at once (default: every core)"), "N");
    check_->add_flag("--verbose", o_.check.verbose, "print every difference, not only the first");
    single(check_->add_option("--junit", o_.check.junit, "write a JUnit XML report to FILE"), "FILE");
    single(check_->add_option("--json", o_.check.json, "write a JSON report to FILE"), "FILE");
    check_->add_option("EXERCISE PROGRAM", t_.checkArgs, "the exercise file, then the programs")->type_name("");
    check_->footer("Exit status: 0 every case passed, 1 some failed, 2 usage or exercise file error.");

    reference_ = app.add_subcommand("reference", "Print the programming reference.");

    // Whatever follows help is its topic, a command's name included.
    help_ = app.add_subcommand("help", "Print the usage, or a command's options.");
    help_->prefix_command();
  }

  void helpRequested(const CLI::App& app) {
    o_.command = Command::Help;
    const auto chosen = app.get_subcommands();
    o_.helpText = chosen.empty() || chosen.front() == help_ ? kUsage : helpOf(*chosen.front());
  }

  // Reads and checks what CLI11 took apart. Returns the first problem, or "".
  std::string finish(const CLI::App& app, const std::vector<std::string>& args) {
    return read(app, args) ? std::string() : error_;
  }

 private:
  bool read(const CLI::App& app, const std::vector<std::string>& args) {
    const auto chosen = app.get_subcommands();
    const CLI::App* command = chosen.empty() ? nullptr : chosen.front();
    if (command == help_) return help(chosen);
    if (!extrasOk(app, args, command)) return false;
    if (t_.version) {
      o_.command = Command::Version;
      return true;
    }
    if (t_.boards && command == nullptr) {
      o_.command = Command::Boards;
      return true;
    }
    if (command == nullptr) return fail("no command given");
    if (command == asm_) return asmCommand();
    if (command == run_) return runCommand();
    if (command == disasm_) return disasmCommand();
    if (command == debug_) return debugCommand();
    if (command == check_) return checkCommand();
    o_.command = Command::Reference;
    return command == reference_;
  }

  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  // What CLI11 did not take: an unknown option (a word with a leading dash, unless "--"
  // came before it), an unknown command, or a further FILE.
  bool extrasOk(const CLI::App& app, const std::vector<std::string>& args, const CLI::App* command) {
    // A word that only follows "--" is a FILE, whatever it looks like.
    const auto dashes = std::find(args.begin(), args.end(), "--");
    auto onlyAfterDashes = [&](const std::string& word) {
      return dashes != args.end() && std::find(args.begin(), dashes, word) == dashes;
    };
    for (const std::string& extra : app.remaining(true)) {
      if (extra == "--") continue;
      if (extra.size() > 1 && extra[0] == '-' && !onlyAfterDashes(extra)) return fail("unknown option " + extra);
      if (command == nullptr) return fail("unknown command '" + extra + "'");
      std::vector<std::string>* files = positionals(command);
      if (files != nullptr) files->push_back(extra);
      else return fail("unexpected argument '" + extra + "'");
    }
    return true;
  }

  std::vector<std::string>* positionals(const CLI::App* command) {
    if (command == asm_) return &t_.asmArgs;
    if (command == run_) return &t_.runArgs;
    if (command == disasm_) return &t_.disasmArgs;
    if (command == debug_) return &t_.debugArgs;
    if (command == check_) return &t_.checkArgs;
    return nullptr;
  }

  // "help COMMAND": CLI11 reads the command's name as that command, so whatever is left
  // to help itself names none.
  bool help(const std::vector<CLI::App*>& chosen) {
    o_.command = Command::Help;
    o_.helpText = chosen.size() > 1 ? helpOf(*chosen[1]) : kUsage;
    const std::vector<std::string> topic = help_->remaining();
    if (chosen.size() == 1 && !topic.empty()) return fail("unknown command '" + topic.front() + "'");
    return true;
  }

  // --- the program ----------------------------------------------------------------------

  bool cpu() {
    if (t_.cpu.empty()) return true;  // the default, 6811: no model named
    const std::optional<CpuModel> model =
        t_.cpu == "6800" || t_.cpu == "6811" || t_.cpu == "mc6800" || t_.cpu == "mc68hc11" ? cpuModelOf(t_.cpu)
                                                                                           : std::nullopt;
    if (!model) return fail("--cpu takes 6800, 6811, mc6800 or mc68hc11, not '" + t_.cpu + "'");
    o_.program.cpu = *model;
    o_.program.teachingModelNamed = !isExact(*model);
    return true;
  }

  // --board after --cpu: a board that names its chip takes it, and a --cpu naming
  // another is refused.
  bool board() {
    if (t_.board.empty()) return true;
    std::string error;
    std::optional<Board> found = board::findBoard(t_.board, error);
    // A board file's own message starts with its name.
    if (!found) return fail(error.starts_with(t_.board) ? error : "--board " + t_.board + ": " + error);
    if (!found->anyCpu) {
      if (!t_.cpu.empty() && o_.program.cpu != found->cpu) {
        return fail("--cpu " + t_.cpu + ": the board " + found->name + " has its own CPU, the " +
                    std::string(cpuModelName(found->cpu)));
      }
      o_.program.cpu = found->cpu;
      o_.program.teachingModelNamed = false;
    }
    o_.program.board = std::move(found);
    return true;
  }

  [[nodiscard]] bool underMonitor() const { return o_.program.board && o_.program.board->monitor.has_value(); }

  [[nodiscard]] bool hasConsole() const {
    if (!o_.program.board) return false;
    for (const BoardDevice& d : o_.program.board->devices) {
      if (d.console) return true;
    }
    return false;
  }

  [[nodiscard]] std::string boardName() const { return o_.program.board ? o_.program.board->name : "teaching"; }

  bool address(const std::string& option, const std::string& text, std::optional<std::uint16_t>& out) {
    if (text.empty()) return true;
    std::string why;
    const auto value = readValue(text, 0xFFFF, why);
    if (!value) return fail(option + " " + text + ": " + why);
    out = static_cast<std::uint16_t>(*value);
    return true;
  }

  bool syntax() {
    const std::optional<Syntax> chosen = syntaxNamed(t_.syntax);
    if (!chosen) return fail("--syntax takes tavrin, motorola or auto, not '" + t_.syntax + "'");
    o_.program.syntax = *chosen;
    return true;
  }

  // One FILE or an --image: `what` names the command in the message.
  bool program(const char* what, std::vector<std::string>& files, bool imageAllowed) {
    if (!cpu() || !board() || !syntax()) return false;
    if (files.size() > 1) return fail("more than one FILE given ('" + files[0] + "' and '" + files[1] + "')");
    if (!files.empty()) o_.program.file = files.front();
    if (imageAllowed) o_.program.imageIn = t_.image;
    if (!imageAllowed) return o_.program.file.empty() ? fail(std::string(what) + " needs a FILE") : true;
    if (!o_.program.srecIn.empty()) {
      if (!o_.program.file.empty() || !o_.program.imageIn.empty()) {
        return fail(std::string(what) + " takes one of a FILE, --image IN and --srec IN");
      }
      if (!t_.pc.empty()) return fail("--pc goes with --image");
      return true;
    }
    if (o_.program.file.empty() == o_.program.imageIn.empty()) {
      return fail(std::string(what) + " needs either a FILE or --image IN");
    }
    if (t_.pc.empty()) return true;
    if (!o_.program.imageIn.empty()) return address("--pc", t_.pc, o_.program.pc);
    if (!underMonitor()) {
      return fail("--pc goes with --image, or with a FILE on a board with a monitor (the board " + boardName() +
                  " has none)");
    }
    // A FILE's start may be one of its labels, known once it is assembled.
    if (startsLabel(t_.pc[0])) {
      o_.program.pcLabel = t_.pc;
      return true;
    }
    return address("--pc", t_.pc, o_.program.pc);
  }

  static bool startsLabel(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.'; }

  bool asmCommand() {
    o_.command = Command::Asm;
    o_.imageOut = t_.image;
    o_.srecOut = t_.srec;
    return program("asm", t_.asmArgs, false);
  }

  bool disasmCommand() {
    o_.command = Command::Disasm;
    if (!program("disasm", t_.disasmArgs, true)) return false;
    if (!address("--from", t_.from, o_.from) || !address("--to", t_.to, o_.to)) return false;
    if (!o_.program.imageIn.empty() && !o_.from) {
      return fail("disasm --image needs --from ADDR (a memory image has no line map)");
    }
    if (o_.from && o_.to && *o_.to < *o_.from) return fail("--to " + t_.to + " lies below --from " + t_.from);
    if (o_.to && !o_.from) return fail("--to goes with --from");
    return true;
  }

  bool debugCommand() {
    o_.command = Command::Debug;
    if (!program("debug", t_.debugArgs, true)) return false;
    if (o_.program.file == "-" && o_.script.empty()) {
      return fail("debug reads its commands from standard input: give the source as a FILE, or the commands with --script");
    }
    return true;
  }

  bool checkCommand() {
    o_.command = Command::Check;
    if (t_.checkArgs.size() < 2) return fail("check needs an EXERCISE file and at least one PROGRAM");
    o_.check.exercise = t_.checkArgs.front();
    o_.check.programs.assign(t_.checkArgs.begin() + 1, t_.checkArgs.end());
    if (!t_.jobs.empty()) {
      std::string why;
      const auto jobs = readCount(t_.jobs, 1, why);
      if (!jobs) return fail("-j " + t_.jobs + ": " + why);
      if (*jobs > kMostJobs) {
        return fail("-j " + t_.jobs + ": " + t_.jobs + " is too big (at most " + std::to_string(kMostJobs) + ")");
      }
      o_.check.jobs = static_cast<unsigned>(*jobs);
    }
    return true;
  }

  // --- run --------------------------------------------------------------------------------

  bool runCommand() {
    o_.command = Command::Run;
    o_.program.srecIn = t_.srec;
    if (!program("run", t_.runArgs, true)) return false;
    if (!t_.steps.empty()) {
      std::string why;
      const auto steps = readCount(t_.steps, 0, why);
      if (!steps) return fail("--steps " + t_.steps + ": " + why);
      o_.steps = *steps;
    }
    if (!t_.cycles.empty()) {
      std::string why;
      const auto cycles = readCount(t_.cycles, 1, why);
      if (!cycles) return fail("--cycles " + t_.cycles + ": " + why);
      o_.cycles = *cycles;
    }
    if (serialIn_->count() > 0 && !serialIn()) return false;
    // The MC68HC11's IRQ and RTI vectors ($FFF0-$FFF3) lie on the teaching board's key
    // and mouse ports, so that an IRQ would jump where the mouse points.
    if (!t_.irqAt.empty() && o_.program.cpu == CpuModel::MC68HC11 && !o_.program.board) {
      return fail("--irq-at: on the teaching board the MC68HC11's IRQ vector ($FFF2) is the mouse port; "
                  "choose a 68HC11 board, or use --nmi-at for XIRQ");
    }
    for (const std::string& text : t_.irqAt) {
      if (!interruptStep("--irq-at", text, o_.irqAt)) return false;
    }
    for (const std::string& text : t_.nmiAt) {
      if (!interruptStep("--nmi-at", text, o_.nmiAt)) return false;
    }
    for (const std::string& text : t_.memory) {
      if (!memoryRange(text)) return false;
    }
    for (const std::string& text : t_.set) {
      if (!registerSetting(text)) return false;
    }
    for (const std::string& text : t_.poke) {
      if (!poke(text)) return false;
    }
    for (const std::string& text : t_.breakAt) {
      std::optional<std::uint16_t> at;
      if (!address("--break-at", text, at)) return false;
      o_.breakpoints.push_back(*at);
    }
    for (const std::string& text : t_.watch) {
      if (!watchpoint(text)) return false;
    }
    if (!t_.breakCondition.empty() && !breakSetting(t_.breakCondition)) return false;
    return keys(t_.keys);
  }

  bool serialIn() {
    if (!hasConsole()) return fail("--serial-in: the board " + boardName() + " has no serial console");
    if (t_.serialIn == "-") {
      if (o_.program.file == "-") return fail("--serial-in - and FILE - cannot both read standard input");
      o_.serialInFromStandardInput = true;
      o_.serialIn = std::string();
      return true;
    }
    std::string why;
    o_.serialIn = serialBytesOf(t_.serialIn, why);
    if (!o_.serialIn) return fail("--serial-in " + t_.serialIn + ": " + why);
    return true;
  }

  bool interruptStep(const std::string& option, const std::string& text, std::vector<std::uint64_t>& out) {
    std::string why;
    const auto step = readCount(text, 0, why);
    if (!step) return fail(option + " " + text + ": " + why);
    if (*step == 0) return fail(option + " " + text + ": the step must be at least 1 (instructions count from 1)");
    out.push_back(*step);
    return true;
  }

  bool memoryRange(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return fail("--memory takes ADDR:LEN, not '" + text + "'");
    std::string why;
    const auto address = readValue(std::string_view(text).substr(0, colon), 0xFFFF, why);
    if (!address) return fail("bad address in --memory " + text + ": " + why);
    const auto length = readValue(std::string_view(text).substr(colon + 1), 0x10000, why);
    if (!length) return fail("bad length in --memory " + text + ": " + why);
    if (*address + *length > 0x10000) return fail("--memory " + text + " runs past 0xFFFF");
    o_.memory.push_back({static_cast<std::uint16_t>(*address), *length});
    return true;
  }

  // ADDR[:LEN][=r|w|rw]
  bool watchpoint(const std::string& text) {
    std::string_view rest(text);
    WatchAccess access = WatchAccess::Write;
    if (const auto eq = rest.find('='); eq != std::string_view::npos) {
      const auto named = accessNamed(rest.substr(eq + 1));
      if (!named) return fail("--watch " + text + ": the access is r, w or rw");
      access = *named;
      rest = rest.substr(0, eq);
    }
    const auto colon = rest.find(':');
    std::string why;
    const auto first = readValue(rest.substr(0, colon), 0xFFFF, why);
    if (!first) return fail("bad address in --watch " + text + ": " + why);
    const auto lengthText = colon == std::string_view::npos ? std::nullopt : std::optional(rest.substr(colon + 1));
    const auto w = watchRange(static_cast<std::uint16_t>(*first), lengthText, access, "--watch " + text, why);
    if (!w) return fail(why);
    o_.watchpoints.push_back(*w);
    return true;
  }

  bool registerSetting(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) return fail("--set takes REG=VALUE, not '" + text + "'");
    const auto reg = registerNamed(std::string_view(text).substr(0, eq));
    if (!reg) return fail("unknown register in --set " + text + " (A, B, D, X, Y, SP, PC or CCR)");
    if (!modelHasRegister(o_.program.cpu, *reg)) return fail("--set " + text + ": " + noRegisterText(*reg));
    std::string why;
    const std::uint32_t max = registerBits(*reg) == 8 ? 0xFF : 0xFFFF;
    const auto value = readValue(std::string_view(text).substr(eq + 1), max, why);
    if (!value) return fail("bad value in --set " + text + ": " + why);
    o_.registers.push_back({*reg, static_cast<std::uint16_t>(*value)});
    return true;
  }

  bool poke(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq + 1 == text.size()) {
      return fail("--poke takes ADDR=BYTE[,BYTE...], not '" + text + "'");
    }
    std::string why;
    const auto address = readValue(std::string_view(text).substr(0, eq), 0xFFFF, why);
    if (!address) return fail("bad address in --poke " + text + ": " + why);
    MemoryPreset preset{static_cast<std::uint16_t>(*address), {}};
    std::string_view rest = std::string_view(text).substr(eq + 1);
    for (;;) {
      const auto comma = rest.find(',');
      const auto byte = readValue(rest.substr(0, comma), 0xFF, why);
      if (!byte) return fail("bad byte in --poke " + text + ": " + why);
      preset.bytes.push_back(static_cast<std::uint8_t>(*byte));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (*address + preset.bytes.size() > 0x10000) return fail("--poke " + text + " runs past 0xFFFF");
    o_.pokes.push_back(std::move(preset));
    return true;
  }

  bool breakSetting(const std::string& text) {
    const BreakText parsed = parseBreakText(text);
    switch (parsed.error) {
      case BreakTextError::None: o_.breakAt = parsed.setting; return true;
      case BreakTextError::NoEquals: return fail("--break takes COND=VALUE, not '" + text + "'");
      case BreakTextError::UnknownCondition:
        return fail("unknown condition in --break " + text + " (" + std::string(kBreakConditionWords) + ")");
      case BreakTextError::BadValue: {
        const std::string_view value = std::string_view(text).substr(text.find('=') + 1);
        std::string why;
        if (readValue(value, 0xFFFF, why)) why = "'" + std::string(value) + "' is no number from 0 to $FFFF";
        return fail("bad value in --break " + text + ": " + why);
      }
      case BreakTextError::CannotMatch:
        return fail("--break " + text + ": " +
                    cannotMatchText(parsed.setting, std::string_view(text).substr(text.find('=') + 1)));
    }
    return true;
  }

  bool keys(const std::string& text) {
    for (char c : text) {
      if (!keyCodeOfCharacter(c)) return fail(std::string("--keys takes letters and digits, not '") + c + "'");
    }
    o_.keys = text;
    return true;
  }

  Options& o_;
  Texts t_;
  std::string error_;
  CLI::App* asm_ = nullptr;
  CLI::App* run_ = nullptr;
  CLI::App* disasm_ = nullptr;
  CLI::App* debug_ = nullptr;
  CLI::App* check_ = nullptr;
  CLI::App* reference_ = nullptr;
  CLI::App* help_ = nullptr;
  CLI::Option* serialIn_ = nullptr;
};

// CLI11's own words for an option without its value, in the runner's.
std::string describe(const CLI::ParseError& e) {
  const std::string what = e.what();
  const auto colon = what.find(": ");
  if (e.get_name() == "ArgumentMismatch" && colon != std::string::npos &&
      what.find("missing", colon) != std::string::npos) {
    return "option " + what.substr(0, colon) + " needs a value";
  }
  return what;
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  Reader reader(result.options);
  CLI::App app("Assembles, runs, disassembles, debugs and checks 6800 and 68HC11 programs.",
               "tavrin-cli");
  reader.configure(app);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    reader.helpRequested(app);
    return result;
  } catch (const CLI::ParseError& e) {
    result.error = describe(e);
    return result;
  }
  result.error = reader.finish(app, args);
  return result;
}

}  // namespace tavrin::cli
