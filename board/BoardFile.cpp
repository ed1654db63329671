#include "board/BoardFile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "assembler/Assembler.h"
#include "exercise/TomlOrder.h"
#include "exercise/TomlScan.h"
#include "io/Limits.h"
#include "io/SRecord.h"
#include "machine/DeviceBus.h"
#include "machine/MachineState.h"
#include "machine/devices/DeviceKinds.h"

namespace tavrin::board {

namespace {

// A fault of the file: the line it is on and what is wrong. Thrown inside the reader only.
struct FileFault {
  std::size_t line;
  std::string message;
};

constexpr std::int64_t kMostClockHz = 20'000'000;
// Each ROM is assembled or read on its own: a few are a board, thousands a hostile file.
constexpr std::size_t kMostRoms = 16;

// "$E000": at least `digits` hexadecimal digits, more when the value needs them.
std::string hexText(std::uint32_t value, int digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  std::string out = "$";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
  return out;
}

std::string hex4(unsigned value) { return hexText(value, 4); }

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view typeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a fraction";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time:
      return "a date or time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

std::size_t lineOf(const toml::source_region& at) { return at.begin.line; }


// One table of the file: its values read and checked, each fault at its line. `where`
// names the table in messages ("[[device]] \"pia\"", "[monitor]", "" at the top).
class Table {
 public:
  Table(const toml::table& table, std::string where) : table_(table), where_(std::move(where)) {}

  [[noreturn]] void fail(const toml::source_region& at, const std::string& message) const {
    throw FileFault{lineOf(at), message};
  }
  [[noreturn]] void fail(const std::string& message) const { fail(table_.source(), message); }
  [[noreturn]] void failAt(std::string_view key, const std::string& message) const {
    const toml::node* node = table_.get(key);
    fail(node != nullptr ? node->source() : table_.source(), message);
  }

  [[nodiscard]] const toml::table& toml() const { return table_; }
  [[nodiscard]] bool has(std::string_view key) const { return table_.contains(key); }

  // Refuses the first key, in file order, not among `known`.
  void onlyKeys(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, node] : inFileOrder(table_)) {
      if (std::find(known.begin(), known.end(), key->str()) != known.end()) continue;
      std::string list;
      for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      fail(key->source(), "unknown key " + inQuotes(key->str()) + in() + " (known: " + list + ")");
    }
  }

  const toml::node& required(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) {
      fail(where_.empty() ? "the board has no " + inQuotes(key) : where_ + " has no " + inQuotes(key));
    }
    return *node;
  }

  std::string string(std::string_view key) const { return stringOf(required(key), key); }
  std::string string(std::string_view key, std::string fallback) const {
    return has(key) ? string(key) : std::move(fallback);
  }
  std::string stringOf(const toml::node& node, std::string_view key) const {
    if (const auto* s = node.as_string()) return s->get();
    fail(node.source(), wrongType(key, "a string", node));
  }

  bool boolean(std::string_view key) const {
    if (!has(key)) return false;
    const toml::node& node = required(key);
    if (const auto* b = node.as_boolean()) return b->get();
    fail(node.source(), wrongType(key, "true or false", node));
  }

  std::int64_t number(std::string_view key, std::int64_t min, std::int64_t max) const {
    return numberOf(required(key), key, min, max);
  }
  std::int64_t number(std::string_view key, std::int64_t min, std::int64_t max, std::int64_t fallback) const {
    return has(key) ? number(key, min, max) : fallback;
  }
  std::int64_t numberOf(const toml::node& node, std::string_view key, std::int64_t min, std::int64_t max) const {
    const auto* i = node.as_integer();
    if (i == nullptr) fail(node.source(), wrongType(key, "an integer", node));
    const std::int64_t v = i->get();
    if (v < min || v > max) {
      fail(node.source(), inQuotes(key) + in() + ": " + shown(v, max) + " is out of range (" + shown(min, max) +
                              " to " + shown(max, max) + ")");
    }
    return v;
  }
  std::uint16_t address(std::string_view key) const { return static_cast<std::uint16_t>(number(key, 0, 0xFFFF)); }
  std::uint16_t addressOf(const toml::node& node, std::string_view key) const {
    return static_cast<std::uint16_t>(numberOf(node, key, 0, 0xFFFF));
  }

 private:
  [[nodiscard]] std::string in() const { return where_.empty() ? "" : " of " + where_; }

  std::string wrongType(std::string_view key, std::string_view wanted, const toml::node& node) const {
    return inQuotes(key) + in() + " takes " + std::string(wanted) + ", not " + std::string(typeName(node));
  }

  // An address or a byte in hexadecimal, as the file writes them; counts in decimal.
  static std::string shown(std::int64_t v, std::int64_t max) {
    if (max > 0xFFFF || v < 0 || v > 0xFFFFFFFF) return std::to_string(v);
    return hexText(static_cast<std::uint32_t>(v), max <= 0xFF ? 2 : 4);
  }

  const toml::table& table_;
  std::string where_;
};

const toml::table& tableOf(const toml::node& node, const Table& parent, std::string_view key) {
  if (const toml::table* t = node.as_table()) return *t;
  parent.fail(node.source(), inQuotes(key) + " takes a table, not " + std::string(typeName(node)));
}

// The tables of [[key]], or of key = [{...}, ...].
std::vector<const toml::table*> tablesOf(const Table& parent, std::string_view key) {
  std::vector<const toml::table*> out;
  const toml::node* node = parent.toml().get(key);
  if (node == nullptr) return out;
  const toml::array* list = node->as_array();
  if (list == nullptr) {
    parent.fail(node->source(),
                inQuotes(key) + " takes [[" + std::string(key) + "]] tables, not " + std::string(typeName(*node)));
  }
  for (const toml::node& item : *list) out.push_back(&tableOf(item, parent, key));
  return out;
}

std::string range(unsigned first, unsigned last) { return hex4(first) + "-" + hex4(last); }

bool isBareKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isWord(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), isBareKeyCharacter);
}

// Two inputs the TOML parser (toml++ 3.3) does not survive, refused before it sees them.
//
// A character beyond ASCII where the parser asks whether it is white space (between
// tokens, inside a bare value, after a multi-line string's line-ending backslash): it
// answers from a table with holes, and some characters (U+00A1 to U+0499, U+2EEE to
// U+32E7) fall into one. Board files are ASCII but for lines of comment, where the
// parser asks nothing.
std::optional<FileFault> characterBeyondAscii(std::string_view text) {
  std::size_t line = 1;
  bool comment = false;  // the line's first character but white space is '#'
  bool blankSoFar = true;
  for (const char c : text) {
    if (c == '\n') {
      ++line;
      comment = false;
      blankSoFar = true;
    } else if (blankSoFar && c != ' ' && c != '\t' && c != '\r') {
      blankSoFar = false;
      comment = c == '#';
    }
    if (static_cast<unsigned char>(c) >= 0x80 && !comment) {
      return FileFault{line, "a character beyond ASCII outside a line of comment"};
    }
  }
  return std::nullopt;
}

// A table header without a name ("[~]"): the parser takes whatever follows the brackets
// for the start of a key. Strings and comments are stepped over.
std::optional<FileFault> headerWithoutName(std::string_view text) {
  enum class In { Text, Comment, Basic, Literal, LongBasic, LongLiteral };
  In in = In::Text;
  std::size_t line = 1;
  int depth = 0;          // of lists and inline tables
  bool lineStart = true;  // nothing but white space before, on this line
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    const bool three = i + 2 < text.size() && text[i + 1] == c && text[i + 2] == c;
    // Steps past a closing triple quote and up to two more quotes of the string's own.
    auto closeLong = [&] {
      i += 2;
      for (int k = 0; k < 2 && i + 1 < text.size() && text[i + 1] == c; ++k) ++i;
      in = In::Text;
    };
    switch (in) {
      case In::Text:
        if (c == '[' && depth == 0 && lineStart) {
          std::size_t j = i + 1;
          if (j < text.size() && text[j] == '[') ++j;
          while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
          if (j < text.size() && !isBareKeyCharacter(text[j]) && text[j] != '"' && text[j] != '\'' && text[j] != ']') {
            return FileFault{line, "a table header takes a name"};
          }
        }
        if (c == '[' || c == '{') ++depth;
        if ((c == ']' || c == '}') && depth > 0) --depth;
        if (c == '\n') {
          lineStart = true;
        } else if (!blank(c)) {
          lineStart = false;
        }
        if (c == '#') in = In::Comment;
        if (c == '"') {
          in = three ? In::LongBasic : In::Basic;
          if (three) i += 2;
        }
        if (c == '\'') {
          in = three ? In::LongLiteral : In::Literal;
          if (three) i += 2;
        }
        break;
      case In::Comment:
        if (c == '\n') {
          in = In::Text;
          lineStart = true;
        }
        break;
      case In::Basic:
        if (c == '\\' && i + 1 < text.size()) {
          if (text[++i] == '\n') ++line;
        } else if (c == '"' || c == '\n') {
          in = In::Text;
        }
        break;
      case In::Literal:
        if (c == '\'' || c == '\n') in = In::Text;
        break;
      case In::LongBasic:
        if (c == '\\' && i + 1 < text.size()) {
          ++i;
          if (!blank(text[i])) break;
          for (; i < text.size() && blank(text[i]); ++i) {
            if (text[i] == '\n') ++line;
          }
          --i;
        } else if (c == '"' && three) {
          closeLong();
        }
        break;
      case In::LongLiteral:
        if (c == '\'' && three) closeLong();
        break;
    }
  }
  return std::nullopt;
}

// The file's text through the TOML parser, each line scanned first so that no nesting
// can exhaust the parser's stack.
toml::table parsed(std::string_view text, std::string_view fileName) {
  if (text.size() > io::kBoardFileLimit.bytes) throw FileFault{1, std::string(io::kBoardFileLimit.words)};
  // Board files keep to ASCII but for comments, a stricter rule than the scan's.
  if (auto fault = characterBeyondAscii(text)) throw std::move(*fault);
  exercise::TomlScanner scanner;
  std::size_t line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    bool header = false;
    if (const auto fault = scanner.line(text.substr(start, end - start + 1), header)) {
      // The scan's words measure against an exercise file; the limit is the point here.
      throw FileFault{line, fault->message.substr(0, fault->message.find(", more than any"))};
    }
    start = end + 1;
  }
  if (auto fault = headerWithoutName(text)) throw std::move(*fault);
  try {
    return toml::parse(text, fileName);
  } catch (const toml::parse_error& e) {
    throw FileFault{e.source().begin.line, std::string(e.description())};
  }
}

class Reader {
 public:
  explicit Reader(const BoardSources& sources) : sources_(sources) {}

  Board board(const toml::table& root) {
    const Table top(root, "");
    top.onlyKeys({"name", "description", "cpu", "clock", "teaching_screen", "memory", "device", "monitor"});
    Board b;
    b.name = top.string("name");
    if (!isWord(b.name)) {
      top.failAt("name", "\"name\" takes a word of letters, digits, - and _, not " + inQuotes(b.name));
    }
    b.description = top.string("description", "");
    const std::string cpu = lower(top.string("cpu"));
    if (cpu == "mc6800") {
      b.cpu = CpuModel::MC6800;
    } else if (cpu == "mc68hc11") {
      b.cpu = CpuModel::MC68HC11;
    } else if (cpu == "any") {
      b.anyCpu = true;
    } else {
      top.failAt("cpu", "\"cpu\" takes mc6800, mc68hc11 or any, not " + inQuotes(top.string("cpu")));
    }
    b.clockHz = static_cast<std::uint64_t>(top.number("clock", 1, kMostClockHz, 1'000'000));
    b.teachingScreen = top.boolean("teaching_screen");
    for (const toml::table* t : tablesOf(top, "memory")) b.ranges.push_back(memory(*t, b));
    const std::vector<const toml::table*> devices = tablesOf(top, "device");
    if (devices.size() > DeviceBus::kMostDevices) {
      top.failAt("device", "a board has at most " + std::to_string(DeviceBus::kMostDevices) + " devices");
    }
    for (const toml::table* t : devices) b.devices.push_back(device(*t, b));
    if (const toml::node* m = root.get("monitor")) b.monitor = monitor(tableOf(*m, top, "monitor"));
    // The teaching models run memory alone; the bus's pages are for the exact chips.
    if (b.anyCpu && !std::make_unique<DeviceBus>(b)->plain()) {
      top.failAt("cpu",
                 "\"cpu\" any takes a board of RAM alone: with devices, ROM or empty space it names mc6800 or "
                 "mc68hc11");
    }
    return b;
  }

 private:
  MemoryRange memory(const toml::table& t, const Board& b) {
    const Table m(t, "[[memory]]");
    m.onlyKeys({"first", "last", "kind", "source", "srec", "size"});
    MemoryRange r;
    const std::int64_t first = m.number("first", 0, 0xFFFF);
    const std::int64_t last = m.number("last", 0, 0xFFFF);
    if (last < first) {
      m.failAt("last", "[[memory]] last " + hex4(unsigned(last)) + " is below first " + hex4(unsigned(first)));
    }
    r.first = static_cast<std::uint16_t>(first);
    r.last = static_cast<std::uint16_t>(last);
    const std::string kind = m.string("kind");
    if (kind == "ram") {
      r.kind = MemoryKind::Ram;
    } else if (kind == "rom") {
      r.kind = MemoryKind::Rom;
    } else if (kind == "unmapped") {
      r.kind = MemoryKind::Unmapped;
    } else {
      m.failAt("kind", "[[memory]] kind takes ram, rom or unmapped, not " + inQuotes(kind));
    }
    const std::string what = "memory " + range(r.first, r.last);
    for (unsigned a = r.first; a <= r.last; ++a) {
      if (rangeAt_[a] != 0) {
        const MemoryRange& other = b.ranges[rangeAt_[a] - 1];
        m.fail(what + " overlaps memory " + range(other.first, other.last) + " at " + hex4(a));
      }
    }
    for (unsigned a = r.first; a <= r.last; ++a) rangeAt_[a] = static_cast<std::uint32_t>(b.ranges.size() + 1);
    if (r.kind != MemoryKind::Rom) {
      for (std::string_view key : {"source", "srec", "size"}) {
        if (m.has(key)) m.failAt(key, inQuotes(key) + " belongs to a rom, not to " + kind);
      }
      return r;
    }
    if (++roms_ > kMostRoms) m.fail("a board has at most " + std::to_string(kMostRoms) + " ROMs");
    const unsigned length = unsigned(r.last) - r.first + 1;
    const auto size = static_cast<unsigned>(m.number("size", 1, length, length));
    if (length % size != 0) {
      m.failAt("size", what + " is no whole number of copies of a ROM of " + std::to_string(size) + " bytes");
    }
    if (m.has("source") == m.has("srec")) m.fail(what + " is a rom: it takes \"source\" or \"srec\", one of them");
    const bool assembled = m.has("source");
    const std::string_view key = assembled ? "source" : "srec";
    const std::string name = m.string(key);
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
      m.failAt(key, inQuotes(key) + " takes the name of a file beside the board file, not " + inQuotes(name));
    }
    const io::ReadResult file = sources_(name);
    if (!file.ok()) m.failAt(key, "cannot read ROM file " + inQuotes(name) + ": " + file.cause);
    r.bytes = assembled ? assembledBytes(m, name, file.bytes, b, r, size) : recordBytes(m, name, file.bytes, r, size);
    return r;
  }

  // The bytes a ROM's file puts from `first` on, each folded into the chip's `size` bytes
  // (a ROM mirrored to $FFFF may be written at its vectors' addresses); $FF where the file
  // puts nothing, as on an erased chip.
  struct Image {
    std::vector<std::uint8_t> bytes;
    std::vector<bool> written;
    std::vector<std::uint16_t> at;
  };

  static void put(const Table& m, const std::string& name, Image& image, const MemoryRange& r, unsigned address,
                  std::uint8_t value) {
    if (address < r.first || address > r.last) {
      m.fail("ROM file " + inQuotes(name) + " puts bytes at " + hex4(address) + ", outside the ROM at " +
             range(r.first, r.last));
    }
    const std::size_t offset = (address - r.first) % image.bytes.size();
    if (image.written[offset] && image.bytes[offset] != value) {
      m.fail("ROM file " + inQuotes(name) + " puts different bytes at " + hex4(image.at[offset]) + " and " +
             hex4(address) + ", the same byte of the ROM");
    }
    image.bytes[offset] = value;
    image.written[offset] = true;
    image.at[offset] = static_cast<std::uint16_t>(address);
  }

  static std::vector<std::uint8_t> assembledBytes(const Table& m, const std::string& name, const std::string& source,
                                                  const Board& b, const MemoryRange& r, unsigned size) {
    auto state = std::make_unique<MachineState>();
    state->cpuModel = b.cpu;
    AssemblyOptions options;
    options.syntax = Syntax::Motorola;
    options.fixedModel = true;
    const AssemblyResult result = assemble(source, *state, options);
    if (!result.success) {
      m.failAt("source", "ROM source " + inQuotes(name) + " does not assemble: " + lastReport(result.output));
    }
    Image image{std::vector<std::uint8_t>(size, 0xFF), std::vector<bool>(size), std::vector<std::uint16_t>(size)};
    for (const ListingLine& line : result.listing) {
      for (std::size_t k = 0; k < line.bytes.size(); ++k) put(m, name, image, r, line.address + k, line.bytes[k]);
    }
    return image.bytes;
  }

  static std::vector<std::uint8_t> recordBytes(const Table& m, const std::string& name, const std::string& text,
                                               const MemoryRange& r, unsigned size) {
    const io::SRecordLoad load = io::readSRecords(text);
    if (!load.ok) m.failAt("srec", "ROM file " + inQuotes(name) + ": " + load.error);
    Image image{std::vector<std::uint8_t>(size, 0xFF), std::vector<bool>(size), std::vector<std::uint16_t>(size)};
    for (const io::MemoryRange& part : load.ranges) {
      for (std::size_t k = 0; k < part.bytes.size(); ++k) put(m, name, image, r, part.address + k, part.bytes[k]);
    }
    return image.bytes;
  }

  // The report that ended the assembly: the last line of the output that names an error.
  static std::string lastReport(const std::string& output) {
    std::string found = "it reports no cause";
    std::size_t start = 0;
    while (start < output.size()) {
      std::size_t end = output.find('\n', start);
      if (end == std::string::npos) end = output.size();
      std::string line = output.substr(start, end - start);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (line.find("Error") != std::string::npos) found = line;
      start = end + 1;
    }
    return found;
  }

  BoardDevice device(const toml::table& t, const Board& b) {
    BoardDevice entry;
    entry.name = Table(t, "[[device]]").string("name");
    const Table d(t, "device " + inQuotes(entry.name));
    entry.kind = d.string("kind");
    const auto kinds = deviceKinds();
    const auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const DeviceKind& k) { return k.name == entry.kind; });
    if (kind == kinds.end()) {
      std::string list;
      for (const DeviceKind& k : kinds) list += (list.empty() ? "" : ", ") + std::string(k.name);
      d.failAt("kind", "unknown device kind " + inQuotes(entry.kind) + " (kinds: " + list + ")");
    }
    for (const BoardDevice& other : b.devices) {
      if (other.name == entry.name) d.failAt("name", "two devices are named " + inQuotes(entry.name));
    }
    const unsigned size = kind->size;
    entry.base = d.address("base");
    if (entry.base + size - 1 > 0xFFFF) {
      d.failAt("base", "device " + inQuotes(entry.name) + " of " + std::to_string(size) + " bytes at " +
                           hex4(entry.base) + " runs past $FFFF");
    }
    unsigned span = size;  // from base to the end of the last mirror
    if (d.has("mirror_every") || d.has("mirror_last")) {
      entry.mirrorEvery = static_cast<std::uint16_t>(d.number("mirror_every", size, 0xFFFF));
      entry.mirrorLast = static_cast<std::uint16_t>(d.number("mirror_last", entry.base, 0xFFFF));
      span = (entry.mirrorLast - entry.base) / entry.mirrorEvery * entry.mirrorEvery + size;
    }
    if (d.has("block_every") || d.has("block_last")) {
      entry.blockEvery = static_cast<std::uint16_t>(d.number("block_every", std::min(span, 0xFFFFu), 0xFFFF));
      entry.blockLast = static_cast<std::uint16_t>(d.number("block_last", entry.base, 0xFFFF));
    }
    const std::string line = d.string("line", "irq");
    if (line == "nmi") {
      entry.line = InterruptLine::Nmi;
    } else if (line != "irq") {
      d.failAt("line", "\"line\" takes irq or nmi, not " + inQuotes(line));
    }
    entry.console = d.boolean("console");
    for (const auto& [key, node] : inFileOrder(t)) {
      static constexpr std::array<std::string_view, 9> kKeys{
          "kind", "name", "base", "mirror_every", "mirror_last", "block_every", "block_last", "line", "console"};
      if (std::find(kKeys.begin(), kKeys.end(), key->str()) != kKeys.end()) continue;
      entry.settings.emplace_back(std::string(key->str()),
                                 d.numberOf(*node, key->str(), std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max()));
    }
    // The addresses of the devices before it, mirrors included, may not be its own.
    std::vector<std::uint8_t> owner(0x10000, 0);
    for (std::size_t i = 0; i < b.devices.size(); ++i) {
      const BoardDevice& other = b.devices[i];
      forEachDeviceAddress(other, sizeOf(other.kind),
                           [&](std::uint16_t a, std::uint16_t) { owner[a] = static_cast<std::uint8_t>(i + 1); });
    }
    std::optional<std::uint16_t> clash;
    forEachDeviceAddress(entry, size, [&](std::uint16_t a, std::uint16_t) {
      if (!clash && owner[a] != 0) clash = a;
    });
    if (clash) {
      d.fail("device " + inQuotes(entry.name) + " overlaps device " + inQuotes(b.devices[owner[*clash] - 1u].name) +
             " at " + hex4(*clash));
    }
    // Its settings, as the kind takes them ("console: clock must be 1 to 10000000 Hz").
    std::string error;
    const std::unique_ptr<Device> made = makeDevice(entry, b.clockHz, error);
    if (made == nullptr) d.fail(error);
    if (entry.console) {
      if (made->serial() == nullptr) {
        d.failAt("console", "device " + inQuotes(entry.name) + " has no serial line to be the console");
      }
      for (const BoardDevice& other : b.devices) {
        if (other.console) d.failAt("console", "device " + inQuotes(other.name) + " is the console already");
      }
    }
    return entry;
  }

  static unsigned sizeOf(std::string_view kind) {
    for (const DeviceKind& k : deviceKinds()) {
      if (k.name == kind) return k.size;
    }
    return 0;
  }

  static BoardMonitor monitor(const toml::table& t) {
    const Table m(t, "[monitor]");
    m.onlyKeys({"name", "ready_at", "stack", "ccr", "returns", "service"});
    BoardMonitor entry;
    entry.name = m.string("name");
    entry.readyAt = m.address("ready_at");
    entry.stack = m.address("stack");
    entry.ccr = static_cast<std::uint8_t>(m.number("ccr", 0, 0xFF, 0xD0));
    if (const toml::node* returns = t.get("returns")) {
      const toml::array* list = returns->as_array();
      if (list == nullptr) {
        m.fail(returns->source(),
               "\"returns\" of [monitor] takes a list of addresses, not " + std::string(typeName(*returns)));
      }
      for (const toml::node& a : *list) entry.returns.push_back(m.addressOf(a, "returns"));
    }
    for (const toml::table* s : tablesOf(m, "service")) {
      const Table service(*s, "[[monitor.service]]");
      service.onlyKeys({"name", "address"});
      entry.services.push_back({service.string("name"), service.address("address")});
    }
    return entry;
  }

  const BoardSources& sources_;
  // The range at each address (index + 1; 0: none yet), for the ranges' overlaps.
  std::vector<std::uint32_t> rangeAt_ = std::vector<std::uint32_t>(0x10000, 0);
  std::size_t roms_ = 0;
};

template <typename F>
bool located(std::string_view fileName, std::string& error, F&& read) {
  try {
    read();
    return true;
  } catch (const FileFault& fault) {
    error =
        std::string(fileName) + " line " + std::to_string(std::max<std::size_t>(fault.line, 1)) + ": " + fault.message;
  } catch (const std::exception& e) {
    error = std::string(fileName) + ": " + e.what();
  }
  return false;
}

}  // namespace

BoardSources folderSources(std::string folder) {
  return [folder = std::move(folder)](const std::string& name) {
    return io::readFile(folder.empty() ? name : folder + "/" + name, io::kRomFileLimit);
  };
}

std::optional<Board> readBoard(std::string_view text, std::string_view fileName, const BoardSources& sources,
                               std::string& error) {
  std::optional<Board> board;
  located(fileName, error, [&] {
    const toml::table root = parsed(text, fileName);
    board = Reader(sources).board(root);
  });
  return board;
}

std::optional<BoardSummary> readBoardSummary(std::string_view text, std::string_view fileName, std::string& error) {
  std::optional<BoardSummary> summary;
  located(fileName, error, [&] {
    const toml::table root = parsed(text, fileName);
    const Table top(root, "");
    summary = BoardSummary{top.string("name"), top.string("description", "")};
  });
  return summary;
}

}  // namespace tavrin::board
