#include "exercise/ExerciseReader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <initializer_list>
#include <limits>
#include <utility>

#include "assembler/NumberLiteral.h"
#include "board/BoardRegistry.h"
#include "debugger/BreakText.h"
#include "debugger/ProgramRun.h"
#include "exercise/TomlOrder.h"
#include "exercise/TomlScan.h"
#include "io/BoundedRead.h"
#include "io/Limits.h"
#include "machine/MachineState.h"
#include "views/HexText.h"

namespace tavrin::exercise {

namespace {

// A fault of the file: where it is and what is wrong. Thrown inside the reader only.
struct FileFault {
  toml::source_position at;
  std::string message;
};

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();


std::string_view typeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "a list";
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a fraction";
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time: return "a date or time";
    case toml::node_type::none: break;
  }
  return "nothing";
}

bool startsName(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// A number in the assembler's notations. Decimal text is read in full 64 bits, saturating,
// so that a step count beyond the assembler's 32-bit range is neither cut nor wrapped; a
// hexadecimal or binary number with more digits than the assembler takes reads as a
// value beyond every range here, so that it is refused as out of range.
std::optional<std::int64_t> numberOfText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const ParsedNumber n = parseNumber(text);
  const bool hex = text[0] == '$' || text.substr(0, 2) == "0x";
  const bool binary = text[0] == '%';
  if (hex || binary) {
    if (n.isNumber) return n.value;
    const std::string_view digits = text.substr(text[0] == '0' ? 2 : 1);
    const std::string_view valid = hex ? "0123456789ABCDEFabcdef" : "01";
    if (!digits.empty() && digits.find_first_not_of(valid) == std::string_view::npos) return kMaxCount;
    return std::nullopt;
  }
  if (text[0] == '\'') {
    if (!n.isNumber || text.size() == 1) return std::nullopt;
    return n.value;
  }
  const bool negative = text[0] == '-';
  std::int64_t value = 0;
  bool digits = false;
  bool pastDot = false;
  for (char c : text.substr(negative ? 1 : 0)) {
    if (c == '.') {
      pastDot = true;
    } else if (c >= '0' && c <= '9') {
      // Digits after the dot are ignored, as the assembler ignores them.
      if (!pastDot) {
        digits = true;
        value = value > (kMaxCount - (c - '0')) / 10 ? kMaxCount : value * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}

std::string rangeText(std::int64_t min, std::int64_t max) {
  auto show = [](std::int64_t v) {
    if (v >= 0 && v <= 0xFFFF && v > 255) return "$" + hex::text(static_cast<unsigned>(v), 4);
    return std::to_string(v);
  };
  if (max == kMaxCount) return "at least " + show(min);
  return show(min) + " to " + show(max);
}

// Where the reader is: the case being read, for the messages.
class Scope {
 public:
  explicit Scope(std::string prefix = {}) : prefix_(std::move(prefix)) {}

  [[noreturn]] void fail(const toml::source_region& at, std::string_view key, std::string_view what) const {
    throw FileFault{at.begin, prefix_ + "key '" + std::string(key) + "': " + std::string(what)};
  }

  // Refuses the first key, in file order, that is not one of `known`.
  void onlyKeys(const toml::table& table, std::string_view path, std::initializer_list<std::string_view> known) const {
    for (const auto& [key, node] : inFileOrder(table)) {
      if (std::find(known.begin(), known.end(), key->str()) != known.end()) continue;
      std::string list;
      for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      throw FileFault{key->source().begin, prefix_ + "unknown key '" + join(path, key->str()) +
                                               "' (known here: " + list + ")"};
    }
  }

  static std::string join(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
  }

  const toml::table& table(const toml::node& node, std::string_view key) const {
    if (const toml::table* t = node.as_table()) return *t;
    fail(node.source(), key, "takes a table, not " + std::string(typeName(node)));
  }

  std::string string(const toml::node& node, std::string_view key) const {
    if (const auto* s = node.as_string()) return s->get();
    fail(node.source(), key, "takes a string, not " + std::string(typeName(node)));
  }

  bool boolean(const toml::node& node, std::string_view key) const {
    if (const auto* b = node.as_boolean()) return b->get();
    fail(node.source(), key, "takes true or false, not " + std::string(typeName(node)));
  }

  std::int64_t number(const toml::node& node, std::string_view key, std::int64_t min, std::int64_t max) const {
    if (const auto* i = node.as_integer()) {
      if (i->get() < min || i->get() > max) {
        fail(node.source(), key, std::to_string(i->get()) + " is out of range (" + rangeText(min, max) + ")");
      }
      return i->get();
    }
    if (const auto* s = node.as_string()) return number(s->get(), node.source(), key, min, max);
    fail(node.source(), key, "takes a number, not " + std::string(typeName(node)));
  }

  std::int64_t number(const std::string& text, const toml::source_region& at, std::string_view key,
                      std::int64_t min, std::int64_t max) const {
    const auto n = numberOfText(text);
    if (!n) fail(at, key, "'" + text + "' is not a number");
    if (*n < min || *n > max) fail(at, key, text + " is out of range (" + rangeText(min, max) + ")");
    return *n;
  }

  // One step number or a list of them, each at least 1.
  std::vector<std::uint64_t> steps(const toml::node& node, std::string_view key) const {
    std::vector<std::uint64_t> out;
    if (const toml::array* list = node.as_array()) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        out.push_back(static_cast<std::uint64_t>(
            number(*list->get(i), std::string(key) + "[" + std::to_string(i) + "]", 1, kMaxCount)));
      }
    } else {
      out.push_back(static_cast<std::uint64_t>(number(node, key, 1, kMaxCount)));
    }
    return out;
  }

  // { PLACE = BYTE or [BYTE, ...], ... }
  std::vector<MemoryBytes> memory(const toml::node& node, std::string_view path) const {
    std::vector<MemoryBytes> out;
    for (const auto& [key, value] : inFileOrder(table(node, path))) {
      const std::string name = join(path, key->str());
      MemoryBytes m;
      m.place.text = key->str();
      if (m.place.text.empty() || !startsName(m.place.text[0])) {
        if (!numberOfText(m.place.text)) fail(key->source(), name, "is neither an address nor a label");
        m.place.address = static_cast<std::uint16_t>(number(m.place.text, key->source(), name, 0, 0xFFFF));
      }
      if (const toml::array* list = value->as_array()) {
        if (list->empty()) fail(value->source(), name, "takes at least one byte");
        if (list->size() > 0x10000) fail(value->source(), name, "takes at most 65536 bytes");
        for (std::size_t i = 0; i < list->size(); ++i) {
          m.bytes.push_back(static_cast<std::uint8_t>(
              number(*list->get(i), name + "[" + std::to_string(i) + "]", -128, 255)));
        }
      } else {
        m.bytes.push_back(static_cast<std::uint8_t>(number(*value, name, -128, 255)));
      }
      if (m.place.address && *m.place.address + m.bytes.size() > 0x10000) {
        fail(value->source(), name, std::to_string(m.bytes.size()) + " bytes from $" +
                                        hex::text(*m.place.address, 4) + " run past $FFFF");
      }
      out.push_back(std::move(m));
    }
    return out;
  }

  // { REG = VALUE, ... }, each register the model has, at most once.
  std::vector<RegisterValue> registers(const toml::node& node, std::string_view path, CpuModel model) const {
    std::vector<RegisterValue> out;
    for (const auto& [key, value] : inFileOrder(table(node, path))) {
      const std::string name = join(path, key->str());
      const auto reg = registerNamed(key->str());
      if (!reg) fail(key->source(), name, "no such register (A, B, D, X, Y, SP, PC or CCR)");
      if (!modelHasRegister(model, *reg)) {
        fail(key->source(), name, "the M6800 has no " + std::string(registerName(*reg)) + " register");
      }
      // D is A and B together: naming both is naming one twice.
      for (const RegisterValue& earlier : out) {
        const bool overlaps = earlier.reg == *reg ||
                              (*reg == Register::D && (earlier.reg == Register::A || earlier.reg == Register::B)) ||
                              (earlier.reg == Register::D && (*reg == Register::A || *reg == Register::B));
        if (overlaps) fail(key->source(), name, "overlaps register " + std::string(registerName(earlier.reg)) + " given before");
      }
      const int bits = registerBits(*reg);
      const std::int64_t v = number(*value, name, -(std::int64_t{1} << (bits - 1)), (std::int64_t{1} << bits) - 1);
      out.push_back({*reg, static_cast<std::uint16_t>(v & ((1 << bits) - 1))});
    }
    return out;
  }

  // { ROW = "TEXT", ... }
  std::vector<DisplayRow> display(const toml::node& node, std::string_view path) const {
    std::vector<DisplayRow> out;
    for (const auto& [key, value] : inFileOrder(table(node, path))) {
      const std::string name = join(path, key->str());
      const auto row = numberOfText(key->str());
      if (!row || *row < 0 || *row >= kDisplayRows) fail(key->source(), name, "the screen's rows are 0 to 19");
      std::string text = string(*value, name);
      if (text.size() > static_cast<std::size_t>(kDisplayColumns)) {
        fail(value->source(), name, "is longer than a row's 54 characters");
      }
      for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x0E || byte > 0x7F) fail(value->source(), name, "holds a character the screen cannot show");
      }
      out.push_back({static_cast<int>(*row), std::move(text)});
    }
    return out;
  }

  // Text for the board's console; serial_in's line breaks are the CR of Enter.
  std::string serialText(const toml::node& node, std::string_view key, const Exercise& exercise) const {
    std::string text = string(node, key);
    if (!hasConsole(exercise)) {
      fail(node.source(), key, "the board " + boardName(exercise) + " has no serial console (board = \"6800-kit\")");
    }
    return text;
  }

  static std::string boardName(const Exercise& exercise) { return exercise.board ? exercise.board->name : "teaching"; }

  Expectation expectation(const toml::node& node, const Exercise& exercise) const {
    const CpuModel model = exercise.cpu;
    const toml::table& t = table(node, "expect");
    onlyKeys(t, "expect", {"end", "registers", "memory", "display", "max_steps", "max_cycles", "serial_out",
                           "serial_out_starts"});
    Expectation e;
    for (const auto& [key, value] : inFileOrder(t)) {
      const std::string k(key->str());
      const std::string name = join("expect", k);
      if (k == "end") {
        const std::string text = string(*value, name);
        const auto kind = endKindNamed(text);
        const bool board = hasMonitor(exercise) || hasConsole(exercise);
        if (!kind) fail(value->source(), name, "takes " + endKindNames(model, board) + ", not '" + text + "'");
        if (*kind == EndKind::Monitor && !hasMonitor(exercise)) {
          fail(value->source(), name, "the board " + boardName(exercise) + " has no monitor to return to");
        }
        if (*kind == EndKind::Serial && !hasConsole(exercise)) {
          fail(value->source(), name, "the board " + boardName(exercise) + " has no serial console");
        }
        if (!modelCanEnd(model, *kind)) {
          fail(value->source(), name,
               "'" + text + "' is an ending of the " +
                   std::string(cpuModelName(*kind == EndKind::Stop ? CpuModel::MC68HC11 : CpuModel::MC6800)) +
                   " alone, not of the " + std::string(cpuModelName(model)));
        }
        e.end = *kind;
      } else if (k == "registers") {
        e.registers = registers(*value, name, model);
      } else if (k == "memory") {
        e.memory = memory(*value, name);
      } else if (k == "display") {
        e.display = display(*value, name);
      } else if (k == "max_steps") {
        e.maxSteps = static_cast<std::uint64_t>(number(*value, name, 0, kMaxCount));
      } else if (k == "max_cycles") {
        e.maxCycles = static_cast<std::uint64_t>(number(*value, name, 0, kMaxCount));
      } else if (k == "serial_out") {
        e.serialOut = serialText(*value, name, exercise);
      } else if (k == "serial_out_starts") {
        e.serialOutStarts = serialText(*value, name, exercise);
      }
    }
    return e;
  }

  ExerciseCase exerciseCase(const toml::table& t, std::size_t number, const Exercise& exercise) const {
    const CpuModel model = exercise.cpu;
    onlyKeys(t, "", {"name", "memory", "registers", "keys", "irq_at", "nmi_at", "break", "serial_in", "expect"});
    ExerciseCase c;
    for (const auto& [key, value] : inFileOrder(t)) {
      const std::string k(key->str());
      if (k == "name") {
        c.name = string(*value, k);
      } else if (k == "memory") {
        c.memory = memory(*value, k);
      } else if (k == "registers") {
        c.registers = registers(*value, k, model);
      } else if (k == "keys") {
        for (char ch : string(*value, k)) {
          const auto code = keyCodeOfCharacter(ch);
          if (!code) fail(value->source(), k, std::string("takes letters and digits, not '") + ch + "'");
          c.keys.push_back(*code);
        }
      } else if (k == "irq_at") {
        // The MC68HC11's IRQ vector lies on the teaching board's mouse port.
        if (model == CpuModel::MC68HC11 && !exercise.board) {
          fail(value->source(), k, "the MC68HC11's IRQ vector ($FFF2) is the teaching board's mouse port; "
                                   "choose a 68HC11 board, or use nmi_at for XIRQ");
        }
        c.irqAt = steps(*value, k);
      } else if (k == "nmi_at") {
        c.nmiAt = steps(*value, k);
      } else if (k == "break") {
        const std::string text = string(*value, k);
        const BreakText parsed = parseBreakText(text);
        if (parsed.error == BreakTextError::CannotMatch) {
          const std::string_view valueText = std::string_view(text).substr(text.find('=') + 1);
          fail(value->source(), k, "'" + text + "': " + cannotMatchText(parsed.setting, valueText));
        }
        if (parsed.error != BreakTextError::None) {
          fail(value->source(), k, "takes COND=VALUE with COND one of " + std::string(kBreakConditionWords) +
                                       " and VALUE 0 to $FFFF, not '" + text + "'");
        }
        c.breakAt = parsed.setting;
      } else if (k == "serial_in") {
        std::string text = serialText(*value, k, exercise);
        std::string bytes;
        for (std::size_t i = 0; i < text.size(); ++i) {
          if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one Enter
          bytes.push_back(text[i] == '\n' ? '\r' : text[i]);
        }
        c.serialIn = std::move(bytes);
      } else if (k == "expect") {
        c.expect = expectation(*value, exercise);
      }
    }
    if (c.name.empty()) c.name = "case " + std::to_string(number);
    return c;
  }

 private:
  std::string prefix_;
};

CpuModel modelOf(const toml::node& node, const Scope& scope) {
  std::string text;
  if (const auto* i = node.as_integer()) {
    text = std::to_string(i->get());
  } else if (const auto* s = node.as_string()) {
    text = s->get();
  } else {
    scope.fail(node.source(), "cpu", "takes \"6800\" or \"6811\", not " + std::string(typeName(node)));
  }
  std::string upper = text;
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (const std::optional<CpuModel> model = cpuModelOf(upper)) return *model;
  scope.fail(node.source(), "cpu", "takes \"6800\" or \"6811\", not '" + text + "'");
}

Syntax syntaxOf(const toml::node& node, const Scope& scope) {
  const auto* s = node.as_string();
  if (s == nullptr) {
    scope.fail(node.source(), "syntax", "takes \"tavrin\", \"motorola\" or \"auto\", not " + std::string(typeName(node)));
  }
  const std::optional<Syntax> syntax = syntaxNamed(s->get());
  if (!syntax) scope.fail(node.source(), "syntax", "takes \"tavrin\", \"motorola\" or \"auto\", not '" + s->get() + "'");
  return *syntax;
}

// A board file named by a relative path lies beside the exercise file.
std::string besideExercise(const std::string& nameOrPath, std::string_view fileName) {
  const bool path = nameOrPath.find('/') != std::string::npos || nameOrPath.ends_with(".toml");
  if (!path || nameOrPath.starts_with("/")) return nameOrPath;
  const auto slash = fileName.find_last_of('/');
  if (slash == std::string_view::npos) return nameOrPath;
  return std::string(fileName.substr(0, slash + 1)) + nameOrPath;
}

// The exercise's own keys from the table of the text before the first [[case]]; cases
// written there as a list of tables are left in `root` for the caller.
Exercise exerciseOf(const toml::table& root, std::string_view fileName) {
  const Scope top;
  top.onlyKeys(root, "", {"title", "cpu", "cpu_strict", "syntax", "max_steps", "board", "case"});
  Exercise exercise;
  // The board and the model first: the cases' registers depend on them, whatever the order
  // of the keys. A board that names its chip fixes the model.
  if (const toml::node* board = root.get("board")) {
    const std::string name = top.string(*board, "board");
    std::string error;
    exercise.board = board::findBoard(besideExercise(name, fileName), error);
    if (!exercise.board) top.fail(board->source(), "board", error);
    if (!exercise.board->anyCpu) exercise.cpu = exercise.board->cpu;
  }
  if (const toml::node* cpu = root.get("cpu")) {
    exercise.cpu = modelOf(*cpu, top);
    exercise.cpuNamed = true;
    if (exercise.board && !exercise.board->anyCpu && exercise.cpu != exercise.board->cpu) {
      top.fail(cpu->source(), "cpu", "the board " + exercise.board->name + " has its own CPU, the " +
                                         std::string(cpuModelName(exercise.board->cpu)));
    }
  }
  if (const toml::node* title = root.get("title")) exercise.title = top.string(*title, "title");
  if (const toml::node* strict = root.get("cpu_strict")) exercise.cpuStrict = top.boolean(*strict, "cpu_strict");
  if (const toml::node* syntax = root.get("syntax")) exercise.syntax = syntaxOf(*syntax, top);
  if (const toml::node* steps = root.get("max_steps")) {
    exercise.maxSteps = static_cast<std::uint64_t>(top.number(*steps, "max_steps", 0, kMaxCount));
  }
  return exercise;
}

// The [[case]] tables of a table, or a fault when `case` is something else.
const toml::array& casesOf(const toml::node& cases) {
  const toml::array* list = cases.as_array();
  if (list == nullptr || list->empty() || !list->is_array_of_tables()) {
    Scope().fail(cases.source(), "case", "takes [[case]] tables, one for each case");
  }
  return *list;
}

std::string located(std::string_view fileName, toml::source_position at, std::string_view message) {
  return std::string(fileName) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
         std::string(message);
}

class TextInput final : public ExerciseInput {
 public:
  explicit TextInput(std::string_view text) : text_(text) {}
  bool rewind(std::string&) override {
    at_ = 0;
    return true;
  }
  bool line(std::string& out, std::string&) override {
    if (at_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t next = end == std::string_view::npos ? text_.size() : end + 1;
    out.assign(text_.substr(at_, next - at_));
    at_ = next;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// A regular file read in pieces, opened again for every pass, within io::kExerciseFileLimit.
class FileInput final : public ExerciseInput {
 public:
  explicit FileInput(std::string path) : path_(std::move(path)) {}

  bool rewind(std::string& error) override {
    buffer_.clear();
    at_ = 0;
    ended_ = false;
    if (!file_.open(path_, io::kExerciseFileLimit)) return fail(error);
    return true;
  }

  bool line(std::string& out, std::string& error) override {
    out.clear();
    while (true) {
      const std::size_t end = buffer_.find('\n', at_);
      if (end != std::string::npos) {
        out.append(buffer_, at_, end + 1 - at_);
        at_ = end + 1;
        return true;
      }
      out.append(buffer_, at_, std::string::npos);
      buffer_.clear();
      at_ = 0;
      if (ended_) return !out.empty();
      buffer_.resize(kPiece);
      const long n = file_.read(buffer_.data(), kPiece);
      if (n < 0) {
        buffer_.clear();
        return fail(error);
      }
      buffer_.resize(static_cast<std::size_t>(n));
      if (n == 0) ended_ = true;
    }
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 16;

  bool fail(std::string& error) {
    error = path_ + ": " + file_.cause();
    file_.close();
    return false;
  }

  std::string path_;
  io::BoundedFile file_;
  std::string buffer_;
  std::size_t at_ = 0;
  bool ended_ = false;
};

// Standard input, read once through the bounded reader and kept, since it cannot be read
// a second time.
class StandardInput final : public ExerciseInput {
 public:
  bool rewind(std::string& error) override {
    if (!read_) {
      read_ = true;
      bytes_ = io::readStandardInput(io::kExerciseFileLimit);
    }
    if (!bytes_.ok()) {
      error = "standard input: " + bytes_.cause;
      return false;
    }
    lines_ = TextInput(bytes_.bytes);
    return true;
  }
  bool line(std::string& out, std::string& error) override { return lines_.line(out, error); }

 private:
  bool read_ = false;
  io::ReadResult bytes_;
  TextInput lines_{std::string_view()};
};

}  // namespace

std::unique_ptr<ExerciseInput> textInput(std::string_view text) { return std::make_unique<TextInput>(text); }

std::unique_ptr<ExerciseInput> fileInput(const std::string& path) {
  if (path == "-") return std::make_unique<StandardInput>();
  return std::make_unique<FileInput>(path);
}

// The file as the TOML parser gets it: the text before the first [[case]] header, then
// the text of each case from its header to the next, each parsed on its own and its
// positions moved to the file's own lines. Every line passes the scan first.
struct ExerciseStream::State {
  ExerciseInput& input;
  std::string fileName;
  TomlScanner scanner;
  std::size_t lineNumber = 0;  // of the last line read
  std::string pending;         // a [[case]] header read ahead, the start of the next piece
  bool havePending = false;
  Exercise exercise;
  std::deque<ExerciseCase> ready;
  std::size_t casesRead = 0;
  bool headHeldCases = false;
  std::string error;

  State(ExerciseInput& in, std::string name) : input(in), fileName(std::move(name)) {}

  // The text up to the next [[case]] header (which is kept for the next piece), and the
  // line it starts on. False at the end of the file or on a fault (error set).
  bool piece(std::string& text, std::size_t& firstLine, bool headOnly) {
    text.clear();
    firstLine = lineNumber + 1;
    if (havePending) {
      if (headOnly) return true;  // the file starts with a case: no keys before it
      text = std::move(pending);
      havePending = false;
      firstLine = lineNumber;
    }
    std::string line;
    bool any = !text.empty();
    while (input.line(line, error)) {
      ++lineNumber;
      bool caseHeader = false;
      if (const auto fault = scanner.line(line, caseHeader)) {
        error = located(fileName, {static_cast<toml::source_index>(lineNumber),
                                   static_cast<toml::source_index>(fault->column)},
                        fault->message);
        return false;
      }
      if (caseHeader && (any || headOnly)) {
        pending = std::move(line);
        havePending = true;
        return true;
      }
      text += line;
      any = true;
    }
    if (!error.empty()) {
      error = "cannot read " + error;
      return false;
    }
    return any || headOnly;
  }

  // Runs `read`, turning every fault of the piece that starts at `firstLine` into the
  // file's message.
  template <typename Read>
  bool guarded(std::size_t firstLine, Read&& read) {
    const auto moved = [&](toml::source_position at) {
      at.line = static_cast<toml::source_index>(at.line + firstLine - 1);
      return at;
    };
    try {
      read();
      return true;
    } catch (const toml::parse_error& e) {
      error = located(fileName, moved(e.source().begin), e.description());
    } catch (const FileFault& f) {
      error = located(fileName, moved(f.at), f.message);
    } catch (const std::exception& e) {
      // Memory running out on a huge list, say: the file is refused, nothing ends.
      error = located(fileName, {static_cast<toml::source_index>(firstLine), 1},
                      std::string("cannot be read: ") + e.what());
    }
    return false;
  }

  void addCases(const toml::array& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::size_t number = ++casesRead;
      const Scope scope("case " + std::to_string(number) + ": ");
      ready.push_back(scope.exerciseCase(*list.get(i)->as_table(), number, exercise));
    }
  }
};

ExerciseStream::ExerciseStream(ExerciseInput& input, std::string fileName)
    : state_(std::make_unique<State>(input, std::move(fileName))) {}

ExerciseStream::~ExerciseStream() = default;

bool ExerciseStream::start() {
  State& s = *state_;
  s.error.clear();
  s.scanner = {};
  s.lineNumber = 0;
  s.pending.clear();
  s.havePending = false;
  s.exercise = {};
  s.ready.clear();
  s.casesRead = 0;
  s.headHeldCases = false;
  if (!s.input.rewind(s.error)) {
    s.error = "cannot read " + s.error;
    return false;
  }
  std::string text;
  std::size_t firstLine = 1;
  if (!s.piece(text, firstLine, true)) return false;
  return s.guarded(1, [&] {
    const toml::table root = toml::parse(text, s.fileName);
    s.exercise = exerciseOf(root, s.fileName);
    if (const toml::node* cases = root.get("case")) {
      s.addCases(casesOf(*cases));
      s.headHeldCases = true;
    }
    if (!s.headHeldCases && !s.havePending) throw FileFault{{1, 1}, "the exercise has no [[case]]"};
  });
}

const Exercise& ExerciseStream::exercise() const { return state_->exercise; }

const std::string& ExerciseStream::error() const { return state_->error; }

bool ExerciseStream::next(ExerciseCase& c) {
  State& s = *state_;
  while (s.ready.empty()) {
    if (!s.error.empty() || !s.havePending) return false;
    std::string text;
    std::size_t firstLine = 0;
    if (!s.piece(text, firstLine, false)) return false;
    const bool read = s.guarded(firstLine, [&] {
      const toml::table root = toml::parse(text, s.fileName);
      const Scope top;
      top.onlyKeys(root, "", {"title", "cpu", "cpu_strict", "syntax", "max_steps", "board", "case"});
      for (const auto& [key, node] : inFileOrder(root)) {
        if (key->str() != "case") top.fail(key->source(), key->str(), "belongs before the first [[case]]");
      }
      const toml::node& cases = *root.get("case");
      if (s.headHeldCases) top.fail(cases.source(), "case", "takes [[case]] tables or a list of them, not both");
      s.addCases(casesOf(cases));
    });
    if (!read) return false;
  }
  c = std::move(s.ready.front());
  s.ready.pop_front();
  return true;
}

ReadResult readExercise(std::string_view text, std::string_view fileName) {
  ReadResult result;
  const auto input = textInput(text);
  ExerciseStream stream(*input, std::string(fileName));
  if (!stream.start()) {
    result.error = stream.error();
    return result;
  }
  Exercise exercise = stream.exercise();
  ExerciseCase c;
  while (stream.next(c)) exercise.cases.push_back(std::move(c));
  if (!stream.error().empty()) {
    result.error = stream.error();
    return result;
  }
  result.exercise = std::move(exercise);
  return result;
}

}  // namespace tavrin::exercise
