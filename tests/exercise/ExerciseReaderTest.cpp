// Reading exercise files: every key into its field, the number notations, and every
// fault of a file reported with the file, line, column and key.

#include <gtest/gtest.h>

#include <string>

#include "exercise/ExerciseReader.h"
#include "exercise/TomlScan.h"

using namespace tavrin;
using namespace tavrin::exercise;

namespace {

Exercise read(const std::string& text) {
  ReadResult r = readExercise(text, "ex.toml");
  EXPECT_TRUE(r.exercise) << r.error;
  return r.exercise ? *r.exercise : Exercise{};
}

std::string errorOf(const std::string& text) {
  const ReadResult r = readExercise(text, "ex.toml");
  EXPECT_FALSE(r.exercise) << text;
  return r.error;
}

TEST(ExerciseReader, ReadsEveryKey) {
  const Exercise e = read(R"(
title = "Sum of a table"
cpu = "6800"
cpu_strict = true
max_steps = 100000

[[case]]
name = "five numbers"
memory = { "$0040" = [1, 2, 3, 4, 5], "$0050" = 0, result = "$FF" }
registers = { X = "$0040", b = 5 }
keys = "Ab9"
irq_at = [100, 7]
nmi_at = 3
break = "pc=$0110"
  [case.expect]
  end = "break"
  registers = { A = 15, sp = "$E000" }
  memory = { "$0050" = [15], result = [0, 15] }
  display = { 0 = "SUM=15", 19 = "x" }
  max_steps = 60
  max_cycles = 400

[[case]]
)");
  EXPECT_EQ(e.title, "Sum of a table");
  EXPECT_EQ(e.cpu, CpuModel::M6800);
  EXPECT_TRUE(e.cpuStrict);
  EXPECT_EQ(e.maxSteps, 100000u);
  ASSERT_EQ(e.cases.size(), 2u);

  const ExerciseCase& c = e.cases[0];
  EXPECT_EQ(c.name, "five numbers");
  // In the file's order, not the sorted order of the keys.
  ASSERT_EQ(c.memory.size(), 3u);
  EXPECT_EQ(c.memory[0].place.address, 0x40);
  EXPECT_EQ(c.memory[0].bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(c.memory[1].place.address, 0x50);
  EXPECT_EQ(c.memory[1].bytes, std::vector<std::uint8_t>{0});
  EXPECT_FALSE(c.memory[2].place.address);
  EXPECT_EQ(c.memory[2].place.text, "result");
  EXPECT_EQ(c.memory[2].bytes, std::vector<std::uint8_t>{0xFF});
  ASSERT_EQ(c.registers.size(), 2u);
  EXPECT_EQ(c.registers[0].reg, Register::X);
  EXPECT_EQ(c.registers[0].value, 0x40);
  EXPECT_EQ(c.registers[1].reg, Register::B);
  EXPECT_EQ(c.registers[1].value, 5);
  EXPECT_EQ(c.keys, (std::vector<std::uint8_t>{'A', 'B', '9'}));
  EXPECT_EQ(c.irqAt, (std::vector<std::uint64_t>{100, 7}));
  EXPECT_EQ(c.nmiAt, std::vector<std::uint64_t>{3});
  EXPECT_EQ(c.breakAt.condition, BreakCondition::PcAddress);
  EXPECT_EQ(c.breakAt.value, 0x0110);

  const Expectation& x = c.expect;
  EXPECT_EQ(x.end, EndKind::Break);
  ASSERT_EQ(x.registers.size(), 2u);
  EXPECT_EQ(x.registers[1].reg, Register::SP);
  EXPECT_EQ(x.registers[1].value, 0xE000);
  ASSERT_EQ(x.memory.size(), 2u);
  EXPECT_EQ(x.memory[1].place.text, "result");
  EXPECT_EQ(x.memory[1].bytes, (std::vector<std::uint8_t>{0, 15}));
  ASSERT_EQ(x.display.size(), 2u);
  EXPECT_EQ(x.display[0].row, 0);
  EXPECT_EQ(x.display[0].text, "SUM=15");
  EXPECT_EQ(x.display[1].row, 19);
  EXPECT_EQ(x.maxSteps, 60u);
  EXPECT_EQ(x.maxCycles, 400u);

  // The defaults of a case that says nothing.
  const ExerciseCase& empty = e.cases[1];
  EXPECT_EQ(empty.name, "case 2");
  EXPECT_EQ(empty.expect.end, EndKind::Finished);
  EXPECT_EQ(empty.breakAt.condition, BreakCondition::Disabled);
  EXPECT_FALSE(empty.expect.maxSteps);
  EXPECT_FALSE(empty.expect.maxCycles);
}

TEST(ExerciseReader, DefaultsOfTheExercise) {
  const Exercise e = read("[[case]]\n");
  EXPECT_EQ(e.title, "");
  EXPECT_EQ(e.cpu, CpuModel::M6811);
  EXPECT_FALSE(e.cpuStrict);
  EXPECT_EQ(e.maxSteps, 10'000'000u);
}

TEST(ExerciseReader, NumbersInEveryNotation) {
  struct Row {
    const char* value;
    std::uint16_t expected;
  };
  const Row rows[] = {
      {"31", 31},        {"\"31\"", 31},      {"\"$1F\"", 31},      {"\"0x1F\"", 31},
      {"\"%11111\"", 31}, {"\"'A\"", 0x41},    {"\"7.9\"", 7},       {"\"$ffff\"", 0xFFFF},
      {"-1", 0xFFFF},    {"\"-32768\"", 0x8000}, {"0x1F", 31},  // a TOML hexadecimal integer
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    const Exercise e = read(std::string("[[case]]\nregisters = { X = ") + r.value + " }\n");
    ASSERT_EQ(e.cases.size(), 1u);
    ASSERT_EQ(e.cases[0].registers.size(), 1u);
    EXPECT_EQ(e.cases[0].registers[0].value, r.expected);
  }
  // A byte may be written as a negative number: its two's complement.
  const Exercise e = read("[[case]]\nmemory = { \"$10\" = [-1, -128] }\nregisters = { A = -2 }\n");
  EXPECT_EQ(e.cases[0].memory[0].bytes, (std::vector<std::uint8_t>{0xFF, 0x80}));
  EXPECT_EQ(e.cases[0].registers[0].value, 0xFE);
}

TEST(ExerciseReader, ModelsAndStepCountsBeyondTheAssemblersRange) {
  EXPECT_EQ(read("cpu = \"M6811\"\n[[case]]\n").cpu, CpuModel::M6811);
  EXPECT_EQ(read("cpu = 6800\n[[case]]\n").cpu, CpuModel::M6800);
  EXPECT_EQ(read("cpu = \"m6800\"\n[[case]]\n").cpu, CpuModel::M6800);
  EXPECT_EQ(read("max_steps = \"5000000000\"\n[[case]]\n").maxSteps, 5'000'000'000u);
  EXPECT_EQ(read("max_steps = 5000000000\n[[case]]\n").maxSteps, 5'000'000'000u);
}

// The M6811's Y register is fine on its own model, and on the M6800 when the exercise
// is for the M6811 (a .cpu line of the program cannot make it an error of the file).
TEST(ExerciseReader, YOnTheM6811) {
  const Exercise e = read("[[case]]\nregisters = { Y = 1 }\n  [case.expect]\n  registers = { y = 2 }\n");
  EXPECT_EQ(e.cases[0].registers[0].reg, Register::Y);
  EXPECT_EQ(e.cases[0].expect.registers[0].reg, Register::Y);
}

TEST(ExerciseReader, FaultsNameTheFileLineColumnAndKey) {
  struct Row {
    std::string text;
    std::string error;
  };
  const Row rows[] = {
      {"titel = \"x\"\n[[case]]\n",
       "ex.toml:1:1: unknown key 'titel' (known here: title, cpu, cpu_strict, syntax, max_steps, board, case)"},
      {"[[case]]\nname = \"a\"\nregs = {}\n",
       "ex.toml:3:1: case 1: unknown key 'regs' (known here: name, memory, registers, keys, irq_at, nmi_at, "
       "break, serial_in, expect)"},
      {"[[case]]\n[[case]]\n  [case.expect]\n  ends = \"end\"\n",
       "ex.toml:4:3: case 2: unknown key 'expect.ends' (known here: end, registers, memory, display, "
       "max_steps, max_cycles, serial_out, serial_out_starts)"},
      {"title = \"x\"\n", "ex.toml:1:1: the exercise has no [[case]]"},
      {"[case]\nname = \"x\"\n", "ex.toml:1:1: key 'case': takes [[case]] tables, one for each case"},
      {"case = []\n", "ex.toml:1:8: key 'case': takes [[case]] tables, one for each case"},
      {"title = 5\n[[case]]\n", "ex.toml:1:9: key 'title': takes a string, not an integer"},
      {"cpu = \"6809\"\n[[case]]\n", "ex.toml:1:7: key 'cpu': takes \"6800\" or \"6811\", not '6809'"},
      {"cpu_strict = 1\n[[case]]\n", "ex.toml:1:14: key 'cpu_strict': takes true or false, not an integer"},
      {"max_steps = 1.5\n[[case]]\n", "ex.toml:1:13: key 'max_steps': takes a number, not a fraction"},
      {"max_steps = -1\n[[case]]\n", "ex.toml:1:13: key 'max_steps': -1 is out of range (at least 0)"},
      // Addresses.
      {"[[case]]\nmemory = { \"$10000\" = 1 }\n",
       "ex.toml:2:12: case 1: key 'memory.$10000': $10000 is out of range (0 to $FFFF)"},
      {"[[case]]\nmemory = { \"70000\" = 1 }\n",
       "ex.toml:2:12: case 1: key 'memory.70000': 70000 is out of range (0 to $FFFF)"},
      {"[[case]]\n[case.expect]\nmemory = { \"-1\" = 1 }\n",
       "ex.toml:3:12: case 1: key 'expect.memory.-1': -1 is out of range (0 to $FFFF)"},
      {"[[case]]\nmemory = { \"$FFFE\" = [1, 2, 3] }\n",
       "ex.toml:2:22: case 1: key 'memory.$FFFE': 3 bytes from $FFFE run past $FFFF"},
      {"[[case]]\nmemory = { \"$12G\" = 1 }\n",
       "ex.toml:2:12: case 1: key 'memory.$12G': is neither an address nor a label"},
      // Bytes.
      {"[[case]]\nmemory = { \"$40\" = 256 }\n",
       "ex.toml:2:20: case 1: key 'memory.$40': 256 is out of range (-128 to 255)"},
      {"[[case]]\nmemory = { \"$40\" = [1, \"x\"] }\n",
       "ex.toml:2:24: case 1: key 'memory.$40[1]': 'x' is not a number"},
      {"[[case]]\nmemory = { \"$40\" = [] }\n", "ex.toml:2:20: case 1: key 'memory.$40': takes at least one byte"},
      {"[[case]]\nmemory = 5\n", "ex.toml:2:10: case 1: key 'memory': takes a table, not an integer"},
      // Registers.
      {"cpu = \"6800\"\n[[case]]\nregisters = { Y = 1 }\n",
       "ex.toml:3:15: case 1: key 'registers.Y': the M6800 has no Y register"},
      {"cpu = \"6800\"\n[[case]]\n[case.expect]\nregisters = { y = 1 }\n",
       "ex.toml:4:15: case 1: key 'expect.registers.y': the M6800 has no Y register"},
      {"[[case]]\nregisters = { Q = 1 }\n",
       "ex.toml:2:15: case 1: key 'registers.Q': no such register (A, B, D, X, Y, SP, PC or CCR)"},
      {"[[case]]\nregisters = { A = \"$100\" }\n",
       "ex.toml:2:19: case 1: key 'registers.A': $100 is out of range (-128 to 255)"},
      {"[[case]]\nregisters = { X = 65536 }\n",
       "ex.toml:2:19: case 1: key 'registers.X': 65536 is out of range (-32768 to $FFFF)"},
      {"[[case]]\nregisters = { A = \"ten\" }\n",
       "ex.toml:2:19: case 1: key 'registers.A': 'ten' is not a number"},
      {"[[case]]\nregisters = { A = 1, a = 2 }\n",
       "ex.toml:2:22: case 1: key 'registers.a': overlaps register A given before"},
      {"[[case]]\nregisters = { B = 1, D = 2 }\n",
       "ex.toml:2:22: case 1: key 'registers.D': overlaps register B given before"},
      // Run inputs.
      {"[[case]]\nkeys = \"A-B\"\n", "ex.toml:2:8: case 1: key 'keys': takes letters and digits, not '-'"},
      {"[[case]]\nirq_at = [5, 0]\n", "ex.toml:2:14: case 1: key 'irq_at[1]': 0 is out of range (at least 1)"},
      {"[[case]]\nbreak = \"Q=1\"\n",
       "ex.toml:2:9: case 1: key 'break': takes COND=VALUE with COND one of line, pc, sp, x, a, b or mem and "
       "VALUE 0 to $FFFF, not 'Q=1'"},
      {"[[case]]\nbreak = \"a=256\"\n",
       "ex.toml:2:9: case 1: key 'break': 'a=256': A holds 0 to $FF, so 256 can never match"},
      {"[[case]]\nbreak = \"line=0\"\n",
       "ex.toml:2:9: case 1: key 'break': 'line=0': source lines count from 1, so line 0 can never match"},
      // Expectations.
      {"[[case]]\n[case.expect]\nend = \"done\"\n",
       "ex.toml:3:7: case 1: key 'expect.end': takes finished, end, loop, break, hcf, wait or limit, not 'done'"},
      // The exact models' own endings, each on its model alone.
      {"cpu = \"mc68hc11\"\n[[case]]\n[case.expect]\nend = \"done\"\n",
       "ex.toml:4:7: case 1: key 'expect.end': takes finished, end, loop, break, hcf, wait, limit or stop, not 'done'"},
      {"cpu = \"mc6800\"\n[[case]]\n[case.expect]\nend = \"done\"\n",
       "ex.toml:4:7: case 1: key 'expect.end': takes finished, end, loop, break, hcf, wait, limit or undefined, "
       "not 'done'"},
      {"[[case]]\n[case.expect]\nend = \"undefined\"\n",
       "ex.toml:3:7: case 1: key 'expect.end': 'undefined' is an ending of the MC6800 alone, not of the M6811"},
      {"cpu = \"mc6800\"\n[[case]]\n[case.expect]\nend = \"stop\"\n",
       "ex.toml:4:7: case 1: key 'expect.end': 'stop' is an ending of the MC68HC11 alone, not of the MC6800"},
      {"[[case]]\n[case.expect]\ndisplay = { 20 = \"x\" }\n",
       "ex.toml:3:13: case 1: key 'expect.display.20': the screen's rows are 0 to 19"},
      {"[[case]]\n[case.expect]\ndisplay = { 0 = \"\\u0001\" }\n",
       "ex.toml:3:17: case 1: key 'expect.display.0': holds a character the screen cannot show"},
      {"[[case]]\n[case.expect]\ndisplay = { 0 = \"" + std::string(55, 'x') + "\" }\n",
       "ex.toml:3:17: case 1: key 'expect.display.0': is longer than a row's 54 characters"},
      {"[[case]]\n[case.expect]\nmax_cycles = \"lots\"\n",
       "ex.toml:3:14: case 1: key 'expect.max_cycles': 'lots' is not a number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(errorOf(r.text), r.error);
  }
}

TEST(ExerciseReader, TomlSyntaxErrorsNameTheirPlace) {
  struct Row {
    const char* text;
    const char* place;
  };
  const Row rows[] = {
      {"title = \"x\n[[case]]\n", "ex.toml:1:"},
      {"[[case]]\nmemory = { \"$40\" = 1\n", "ex.toml:2:"},
      {"[[case]]\nname = \"a\"\nname = \"b\"\n", "ex.toml:3:"},  // a key given twice
      {"[[case]]\nname = \"a\xFF\"\n", "ex.toml:2:"},  // no UTF-8
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::string error = errorOf(r.text);
    EXPECT_EQ(error.rfind(r.place, 0), 0u) << error;
    EXPECT_GT(error.size(), std::string(r.place).size() + 3) << "no description: " << error;
  }
}

TEST(ExerciseReader, HostileFilesAreRefusedWithAMessage) {
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  const std::string rows[] = {
      std::string("\0\0\0\0", 4),
      "x = " + deep + "\n",
      "[[case]]\nmemory = { \"$0\" = [" + std::string(70000 * 2, ' ') + "] }\n",
  };
  for (const std::string& text : rows) {
    const std::string error = errorOf(text);
    EXPECT_EQ(error.rfind("ex.toml:", 0), 0u) << error;
  }
  // More bytes than memory holds.
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += "1,";
  EXPECT_EQ(errorOf("[[case]]\nmemory = { lab = [" + bytes + "] }\n"),
            "ex.toml:2:18: case 1: key 'memory.lab': takes at most 65536 bytes");
}

// Keys of tens of thousands of parts and lists nested as deep once made the TOML parser
// recurse until the stack ran out. The scan before it refuses them with the line, the
// column and the limit.
TEST(ExerciseReader, KeysAndNestingBeyondTheLimitsAreRefusedBeforeParsing) {
  auto repeat = [](const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
  };
  const std::string parts = "a dotted key of more than 64 parts, more than any exercise needs";
  const std::string nested = "lists and tables nested more than 64 deep, more than any exercise needs";
  struct Row {
    std::string text;
    std::string error;
  };
  const Row rows[] = {
      // 31,000 parts; the 64th dot makes the 65th part.
      {repeat("a.", 31000) + "a = 1\n[[case]]\n", "ex.toml:1:128: " + parts},
      {"title = \"x\"\n[" + repeat("a.", 31000) + "a]\n", "ex.toml:2:129: " + parts},
      {"[[case]]\n[[" + repeat("a.", 31000) + "a]]\n", "ex.toml:2:130: " + parts},
      {"[[case]]\n" + repeat("\"a\" . ", 100) + "b = 1\n", "ex.toml:2:383: " + parts},
      {"[[case]]\nmemory = { " + repeat("'$1'.", 70) + "x = 1 }\n", "ex.toml:2:331: " + parts},
      {"x = " + repeat("[", 31000) + repeat("]", 31000) + "\n", "ex.toml:1:69: " + nested},
      {"x=" + repeat("{a=", 31000) + "1" + repeat("}", 31000) + "\n", "ex.toml:1:195: " + nested},
      {"x = " + repeat("[{a=", 40) + "\n", "ex.toml:1:133: " + nested},
      // A list may go on over many lines.
      {"[[case]]\nirq_at = [\n" + repeat("[\n", 70), "ex.toml:66:1: " + nested},
      // A case far down the file: the line is the file's own.
      {repeat("[[case]]\n", 500) + "memory = " + repeat("{", 65) + "\n", "ex.toml:501:74: " + nested},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.substr(0, 60));
    EXPECT_EQ(errorOf(r.text), r.error);
  }

  // At the limits the parser reads the file and the reader names what is wrong with it.
  std::string deepest = "x = ";
  for (int level = 0; level < kMostNesting; ++level) deepest += "{" + repeat("a.", kMostKeyParts - 1) + "a = ";
  deepest += "1" + repeat("}", kMostNesting) + "\n[[case]]\n";
  EXPECT_EQ(errorOf(deepest), "ex.toml:1:1: unknown key 'x' (known here: title, cpu, cpu_strict, syntax, max_steps, board, case)");
  EXPECT_EQ(errorOf("[" + repeat("a.", kMostKeyParts - 1) + "a]\n[[case]]\n"),
            "ex.toml:1:2: unknown key 'a' (known here: title, cpu, cpu_strict, syntax, max_steps, board, case)");
}

// A character beyond ASCII between tokens once led the TOML parser past the end of a
// table; in strings and comments it is text, as TOML has it.
TEST(ExerciseReader, CharactersBeyondAsciiOutsideStringsAreRefusedBeforeParsing) {
  EXPECT_EQ(errorOf("title = 1 \xC3\xA9\n[[case]]\n"), "ex.toml:1:11: a character beyond ASCII outside a string or a comment");
  EXPECT_EQ(errorOf("[[case]]\nname = x\xC2\xA1\n"), "ex.toml:2:9: a character beyond ASCII outside a string or a comment");
  const ReadResult fine = readExercise("title = \"Caf\xC3\xA9\" # d\xC3\xA9j\xC3\xA0\n[[case]]\n", "ex.toml");
  ASSERT_TRUE(fine.exercise) << fine.error;
  EXPECT_EQ(fine.exercise->title, "Caf\xC3\xA9");
}

// Brackets, dots and [[case]] inside strings and comments are text: they neither count
// toward the limits nor start a case.
TEST(ExerciseReader, StringsAndCommentsAreNotScannedAsKeys) {
  const std::string brackets(200, '[');
  const std::string dots(200, '.');
  struct Row {
    std::string text;
    std::string title;
    std::size_t cases;
  };
  const Row rows[] = {
      {"title = \"" + brackets + dots + "\"\n[[case]]\n", brackets + dots, 1},
      {"title = '" + brackets + "\\'\n[[case]]\n", brackets + "\\", 1},
      {"title = \"\\\"" + brackets + "\"\n[[case]]\n", "\"" + brackets, 1},
      {"# " + brackets + dots + "\n[[case]] # " + brackets + "\n", "", 1},
      {"title = \"\"\"\n[[case]]\n" + brackets + "\n\"\"\"\n[[case]]\n", "[[case]]\n" + brackets + "\n", 1},
      {"title = '''\n[[case]]\n" + dots + "'''\n[[case]]\n", "[[case]]\n" + dots, 1},
      // Up to two quotes right before the closing three belong to the string.
      {"title = \"\"\"a\"\"\"\"\"\n[[case]]\n", "a\"\"", 1},
      {"[[case]]\nname = \"\"\"\n[[case]]\n\"\"\"\n[[case]]\n", "", 2},
      // Headers written in other ways, and line breaks of two characters.
      {"[[ case ]]\n[[\"case\"]]\n[['case']]\n", "", 3},
      {"title = \"t\"\r\n[[case]]\r\nname = \"a\"\r\n[[case]]\r\n", "t", 2},
      // Cases as a list of tables.
      {"case = [{ name = \"a\" }, { name = \"b\" }]\n", "", 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.substr(0, 80));
    const Exercise e = read(r.text);
    EXPECT_EQ(e.title, r.title);
    EXPECT_EQ(e.cases.size(), r.cases);
  }
  EXPECT_EQ(read("[[case]]\nname = \"\"\"\n[[case]]\n\"\"\"\n[[case]]\n").cases[0].name, "[[case]]\n");
}

// The cases are read one at a time; what lies after them is still the file's.
TEST(ExerciseReader, TablesAfterTheCasesAreTheFilesOwn) {
  struct Row {
    std::string text;
    std::string error;
  };
  const Row rows[] = {
      {"[[case]]\n[[case]]\n[extra]\n",
       "ex.toml:3:2: unknown key 'extra' (known here: title, cpu, cpu_strict, syntax, max_steps, board, case)"},
      {"[[case]]\n[title]\n", "ex.toml:2:2: key 'title': belongs before the first [[case]]"},
      {"case = [{}]\n[[case]]\n", "ex.toml:2:1: key 'case': takes [[case]] tables or a list of them, not both"},
      {"[[case]]\n[case]\n", "ex.toml:2:"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(errorOf(r.text).substr(0, r.error.size()), r.error);
  }
}

}  // namespace

TEST(ExerciseReader, NamesTheExactModels) {
  EXPECT_EQ(read("cpu = \"mc68hc11\"\n[[case]]\n").cpu, CpuModel::MC68HC11);
  EXPECT_EQ(read("cpu = \"MC6800\"\n[[case]]\n").cpu, CpuModel::MC6800);
  EXPECT_EQ(read("cpu = \"6811\"\n[[case]]\n").cpu, CpuModel::M6811);
  // On the teaching board the MC68HC11 takes no IRQ.
  EXPECT_NE(errorOf("cpu = \"mc68hc11\"\n[[case]]\nirq_at = 3\n").find("68HC11 board"), std::string::npos);
}
