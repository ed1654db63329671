#include "cli/Options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "assembler/NumberLiteral.h"
#include "debugger/BreakText.h"

namespace tavrin::cli {

const char* const kUsage =
    "usage:\n"
    "  tavrin-cli asm  [--cpu 6800|6811] [--listing] [--image OUT] FILE\n"
    "  tavrin-cli run  [--cpu 6800|6811] [--steps N] [--trace] [--display] [--memory ADDR:LEN]...\n"
    "                  [--set REG=VALUE]... [--break COND=VALUE] [--irq-at N]... [--nmi-at N]...\n"
    "                  [--keys TEXT] [--stats] (FILE | --image IN [--pc ADDR])\n"
    "  tavrin-cli reference\n"
    "  tavrin-cli --help | --version\n"
    "\n"
    "FILE is assembly source ('-' reads standard input). Numbers may be written $1F, 0x1F,\n"
    "%101 or 31. REG is A, B, X, Y, SP, PC or CCR; COND is line, pc, sp, x, a, b or mem.\n"
    "run exits with 0 at the program's end or a break, 1 on an assembly error, 2 on a\n"
    "usage or file error, 3 when N instructions have run (default 10000000), 4 when the\n"
    "program waits for a key and --keys has none left, 255 on HCF.\n";

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A number in the assembler's notations, within 0..max.
std::optional<std::uint32_t> number(std::string_view text, std::uint32_t max) {
  if (text.empty()) return std::nullopt;
  const ParsedNumber n = parseNumber(text);
  if (!n.isNumber || n.value < 0 || static_cast<std::uint32_t>(n.value) > max) return std::nullopt;
  return static_cast<std::uint32_t>(n.value);
}

std::optional<std::uint64_t> count(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct Parser {
  const std::vector<std::string>& args;
  std::size_t next = 0;
  ParseResult result;

  bool fail(std::string message) {
    if (result.error.empty()) result.error = std::move(message);
    return false;
  }

  // The value after an option, or an error naming the option.
  std::optional<std::string> value(const std::string& option) {
    if (next >= args.size()) {
      fail("option " + option + " needs a value");
      return std::nullopt;
    }
    return args[next++];
  }

  bool cpu(const std::string& text) {
    if (text == "6800") {
      result.options.cpu = CpuModel::M6800;
    } else if (text == "6811") {
      result.options.cpu = CpuModel::M6811;
    } else {
      return fail("--cpu takes 6800 or 6811, not '" + text + "'");
    }
    return true;
  }

  bool memoryRange(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return fail("--memory takes ADDR:LEN, not '" + text + "'");
    const auto address = number(std::string_view(text).substr(0, colon), 0xFFFF);
    const auto length = number(std::string_view(text).substr(colon + 1), 0x10000);
    if (!address || !length) return fail("bad number in --memory " + text);
    if (*address + *length > 0x10000) return fail("--memory " + text + " runs past 0xFFFF");
    result.options.memory.push_back({static_cast<std::uint16_t>(*address), *length});
    return true;
  }

  bool registerSetting(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) return fail("--set takes REG=VALUE, not '" + text + "'");
    const std::string name = upper(std::string_view(text).substr(0, eq));
    struct Entry { const char* name; Register reg; std::uint32_t max; };
    constexpr Entry kRegisters[] = {
        {"A", Register::A, 0xFF},   {"B", Register::B, 0xFF},     {"X", Register::X, 0xFFFF},
        {"Y", Register::Y, 0xFFFF}, {"SP", Register::SP, 0xFFFF}, {"PC", Register::PC, 0xFFFF},
        {"CCR", Register::CCR, 0xFF},
    };
    for (const Entry& e : kRegisters) {
      if (name != e.name) continue;
      const auto v = number(std::string_view(text).substr(eq + 1), e.max);
      if (!v) return fail("bad value in --set " + text);
      result.options.registers.push_back({e.reg, static_cast<std::uint16_t>(*v)});
      return true;
    }
    return fail("unknown register in --set " + text + " (A, B, X, Y, SP, PC or CCR)");
  }

  bool breakSetting(const std::string& text) {
    const BreakText parsed = parseBreakText(text);
    switch (parsed.error) {
      case BreakTextError::None: break;
      case BreakTextError::NoEquals: return fail("--break takes COND=VALUE, not '" + text + "'");
      case BreakTextError::UnknownCondition:
        return fail("unknown condition in --break " + text + " (" + std::string(kBreakConditionWords) + ")");
      case BreakTextError::BadValue: return fail("bad value in --break " + text);
    }
    result.options.breakAt = parsed.setting;
    return true;
  }

  std::optional<std::uint64_t> instructionCount(const std::string& option, std::uint64_t minimum) {
    const auto text = value(option);
    if (!text) return std::nullopt;
    const auto n = count(*text);
    if (!n || *n < minimum) {
      fail(option + " takes a whole number, not '" + *text + "'");
      return std::nullopt;
    }
    return n;
  }

  bool keys(const std::string& text) {
    for (char c : text) {
      if (!keyCodeOf(c)) {
        return fail(std::string("--keys takes letters and digits, not '") + c + "'");
      }
    }
    result.options.keys = text;
    return true;
  }

  bool option(const std::string& arg) {
    Options& o = result.options;
    const bool run = o.command == Command::Run;
    const bool assemble = o.command == Command::Asm;
    if (arg == "--cpu" && (run || assemble)) {
      const auto v = value(arg);
      return v && cpu(*v);
    }
    if (arg == "--listing" && assemble) return o.listing = true;
    if (arg == "--image") {
      const auto v = value(arg);
      if (!v) return false;
      if (assemble) {
        o.imageOut = *v;
      } else if (run) {
        o.imageIn = *v;
      } else {
        return fail("unknown option " + arg);
      }
      return true;
    }
    if (!run) return fail("unknown option " + arg);
    if (arg == "--trace") return o.trace = true;
    if (arg == "--display") return o.display = true;
    if (arg == "--stats") return o.stats = true;
    if (arg == "--steps" || arg == "--irq-at" || arg == "--nmi-at") {
      const auto n = instructionCount(arg, arg == "--steps" ? 0 : 1);
      if (!n) return false;
      if (arg == "--steps") {
        o.steps = *n;
      } else {
        (arg == "--irq-at" ? o.irqAt : o.nmiAt).push_back(*n);
      }
      return true;
    }
    if (arg == "--pc") {
      const auto v = value(arg);
      if (!v) return false;
      const auto n = number(*v, 0xFFFF);
      if (!n) return fail("bad address in --pc " + *v);
      o.pc = static_cast<std::uint16_t>(*n);
      return true;
    }
    // Options whose value a member reads.
    using Reader = bool (Parser::*)(const std::string&);
    constexpr std::pair<std::string_view, Reader> kReaders[] = {
        {"--memory", &Parser::memoryRange},
        {"--set", &Parser::registerSetting},
        {"--break", &Parser::breakSetting},
        {"--keys", &Parser::keys},
    };
    for (const auto& [name, reader] : kReaders) {
      if (arg != name) continue;
      const auto v = value(arg);
      return v && (this->*reader)(*v);
    }
    return fail("unknown option " + arg);
  }

  ParseResult parse() {
    Options& o = result.options;
    if (args.empty()) {
      fail("no command given");
      return result;
    }
    const std::string& command = args[next++];
    if (command == "--help" || command == "-h" || command == "help") {
      o.command = Command::Help;
    } else if (command == "--version") {
      o.command = Command::Version;
    } else if (command == "asm") {
      o.command = Command::Asm;
    } else if (command == "run") {
      o.command = Command::Run;
    } else if (command == "reference") {
      o.command = Command::Reference;
    } else {
      fail("unknown command '" + command + "'");
      return result;
    }
    while (next < args.size()) {
      const std::string& arg = args[next++];
      if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
        if (!option(arg)) return result;
        continue;
      }
      if (o.command != Command::Asm && o.command != Command::Run) {
        fail("unexpected argument '" + arg + "'");
        return result;
      }
      if (!o.file.empty()) {
        fail("more than one FILE given ('" + o.file + "' and '" + arg + "')");
        return result;
      }
      o.file = arg;
    }
    if (o.command == Command::Asm && o.file.empty()) fail("asm needs a FILE");
    if (o.command == Command::Run) {
      if (o.file.empty() == o.imageIn.empty()) fail("run needs either a FILE or --image IN");
      if (o.pc && o.imageIn.empty()) fail("--pc goes with --image");
    }
    return result;
  }
};

}  // namespace

std::optional<std::uint8_t> keyCodeOf(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c);
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
  return std::nullopt;
}

ParseResult parseArguments(const std::vector<std::string>& args) {
  Parser parser{args, 0, {}};
  return parser.parse();
}

}  // namespace tavrin::cli
