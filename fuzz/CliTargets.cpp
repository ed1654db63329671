// The fuzz targets of the runner's console and command line (FuzzTargets.h).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Check.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Options.h"
#include "debugger/Debugger.h"
#include "fuzz/FuzzTargets.h"

namespace tavrin::fuzz {

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// What the console makes of a line: skipped (blank or a comment), quit, or a command
// that must be answered. The words are split as the console splits them.
enum class LineKind { Skipped, Quit, Command };

LineKind kindOf(std::string_view line) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  std::vector<std::string> words;
  for (std::size_t i = 0; i < line.size();) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  if (words.empty() || words.front()[0] == '#') return LineKind::Skipped;
  std::string first = words.front();
  for (char& c : first) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const bool quit = first.size() <= 4 && std::string_view("quit").substr(0, first.size()) == first;
  return quit && words.size() == 1 ? LineKind::Quit : LineKind::Command;
}

std::size_t lineCount(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

// A folder of its own for the files the option reader's commands may read or write, made
// once and removed at exit, so that nothing outside it is touched.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-options-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    dir_ = pattern;
    write("p.asm", "        .org $100\nstart   ldaa #5\nloop    deca\n        bne loop\n        swi\n"
                   "        .setw $FFFE,start\n");
    std::string image(0x10000, '\0');
    image[0] = '\x4C';  // INCA, then BRA back to it
    image[1] = '\x20';
    image[2] = '\xFD';
    write("p.bin", image);
    write("s.txt", "s\nr 50\nmem $FFF1\nback 3\ndis $FFFF 9\ncond a=1\nr 500\n");
    write("e.toml", "max_steps = 200\n[[case]]\nname = \"one\"\n  [case.expect]\n  registers = { A = 0 }\n");
  }
  ~Sandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  std::string path(const char* name) const { return (dir_ / name).string(); }

  // A word naming a file of the sandbox ("@source", "@image", "@script", "@exercise")
  // becomes its path; any other word is left as it is.
  std::string word(const std::string& w) const {
    if (w == "@source") return path("p.asm");
    if (w == "@image") return path("p.bin");
    if (w == "@script") return path("s.txt");
    if (w == "@exercise") return path("e.toml");
    return w;
  }

 private:
  void write(const char* name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  std::filesystem::path dir_;
};

// Files the command would read or write, kept inside the sandbox: a name that is not one
// of its files is replaced by the file of that kind (standard input and other names too,
// since a fuzzer has neither).
void confine(cli::Options& o, const Sandbox& box) {
  auto keep = [&](std::string& file, const char* name) {
    if (!file.empty()) file = box.path(name);
  };
  keep(o.program.file, "p.asm");
  keep(o.program.imageIn, "p.bin");
  keep(o.imageOut, "out.bin");
  keep(o.script, "s.txt");
  keep(o.check.exercise, "e.toml");
  for (std::string& program : o.check.programs) program = box.path("p.asm");
  keep(o.check.junit, "out.xml");
  keep(o.check.json, "out.json");
  // Each input ends quickly.
  o.steps = std::min<std::uint64_t>(o.steps, 5000);
  o.check.jobs = std::min(o.check.jobs == 0 ? 1u : o.check.jobs, 2u);
  if (o.check.programs.size() > 4) o.check.programs.resize(4);
}

}  // namespace

void consoleSession(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto zero = rest.find('\0');
  const std::string_view source = rest.substr(0, zero);
  const std::string script(zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1));

  auto state = std::make_unique<MachineState>();
  state->cpuModel = static_cast<CpuModel>(data[0] & 3);  // the teaching models and the exact chips
  Debugger debugger(*state);
  debugger.assemble(source);  // a program that does not assemble leaves an empty machine

  std::istringstream in(script);
  std::ostringstream out;
  cli::runConsole(debugger, in, out, {.instructionsPerCommand = 2000});

  // The state line first, then at least one line for every command up to quit.
  std::size_t commands = 0;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    const LineKind kind = kindOf(line);
    if (kind == LineKind::Quit) break;
    if (kind == LineKind::Command) ++commands;
  }
  check(lineCount(out.str()) >= 1 + commands);
}

void parseAndRunOptions(const std::uint8_t* data, std::size_t size) {
  static const Sandbox box;
  std::vector<std::string> args;
  std::string word;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == '\0') {
      args.push_back(box.word(word));
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (args.size() > 64) args.resize(64);

  cli::ParseResult parsed = cli::parseArguments(args);
  if (!parsed.error.empty()) return;  // refused, with a message
  cli::Options& o = parsed.options;
  // What the reader accepts can be used: a register the model has, a break value some
  // machine meets.
  for (const cli::RegisterSetting& r : o.registers) check(modelHasRegister(o.program.cpu, r.reg));
  const BreakSetting b = o.breakAt;
  if (b.condition == BreakCondition::AccumulatorA || b.condition == BreakCondition::AccumulatorB) check(b.value <= 0xFF);
  if (b.condition == BreakCondition::ProgramLine) check(b.value >= 1);
  confine(o, box);

  std::ostringstream out, err;
  std::istringstream in("s\nr 500\nregs\n");
  int status = cli::kExitOk;
  switch (o.command) {
    case cli::Command::Help: check(!o.helpText.empty()); return;
    case cli::Command::Version: return;
    case cli::Command::Asm: status = cli::runAsm(o, out, err); break;
    case cli::Command::Run: status = cli::runRun(o, out, err); break;
    case cli::Command::Disasm: status = cli::runDisasm(o, out, err); break;
    case cli::Command::Debug: status = cli::runDebug(o, in, out, err); break;
    case cli::Command::Check: status = cli::runCheck(o.check, out, err); break;
    case cli::Command::Reference: status = cli::runReference(out); break;
    case cli::Command::Boards: status = cli::runBoards(out); break;
  }
  // Only the documented exit statuses; anything but success says why on standard error
  // or (an assembly error) on standard output.
  check(status == 0 || status == 1 || status == 2 || status == 3 || status == 4 || status == 255);
  if (status == cli::kExitUsage) check(!err.str().empty());
}

}  // namespace tavrin::fuzz
