// Programs run under the 6800 kit's monitor ROM on a board built here: RAM, the scratch
// RAM at $A000, the MC6850 console at $8004 and the ROM mirrored from $E000 to $FFFF. The
// programs call the monitor's routines and the test reads what the console's line was
// sent, the registers the routines keep, and the monitor's commands at its prompt.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "debugger/Debugger.h"
#include "machine/SerialLine.h"

namespace tavrin::test {
namespace {

constexpr std::uint16_t kContrl = 0xE0E3;
// Far more than any of the programs below needs at the ACIA's 9600 baud (about 1,000
// cycles a character at 1 MHz).
constexpr std::uint64_t kCycleLimit = 500'000;

std::vector<std::uint8_t> monitorRom() {
  std::ifstream in(std::string(TAVRIN_BOARDS) + "/6800-kit-monitor.asm", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  MachineState state;
  state.cpuModel = CpuModel::MC6800;
  AssemblyOptions options;
  options.syntax = Syntax::Motorola;
  const AssemblyResult result = assemble(text.str(), state, options);
  EXPECT_TRUE(result.success) << result.output;
  return {state.memory.begin() + 0xE000, state.memory.begin() + 0xE200};
}

// `returns`: where a Run ends as returned to the monitor; none lets the monitor's command
// loop run on, waiting for a key at its prompt until the cycle limit.
Board kit(std::vector<std::uint16_t> returns) {
  Board b;
  b.name = "kit";
  b.cpu = CpuModel::MC6800;
  b.clockHz = 1'000'000;
  b.ranges = {{0x0000, 0x7FFF, MemoryKind::Ram, {}},
              {0xA000, 0xA07F, MemoryKind::Ram, {}},
              {0xE000, 0xFFFF, MemoryKind::Rom, monitorRom()}};
  BoardDevice acia;
  acia.kind = "mc6850";
  acia.name = "console";
  acia.base = 0x8004;
  acia.mirrorEvery = 2;
  acia.mirrorLast = 0x8007;
  acia.console = true;
  b.devices = {acia};
  BoardMonitor monitor;
  monitor.name = "monitor";
  monitor.readyAt = kContrl;
  monitor.stack = 0xA049;
  monitor.returns = std::move(returns);
  b.monitor = monitor;
  return b;
}

struct KitMachine {
  std::unique_ptr<MachineState> state = std::make_unique<MachineState>();
  Debugger debugger{*state};

  KitMachine(std::string_view source, std::vector<std::uint16_t> returns) {
    std::string error;
    EXPECT_TRUE(debugger.setBoard(kit(std::move(returns)), error)) << error;
    AssemblyOptions options;
    options.syntax = Syntax::Motorola;
    const AssemblyResult result = debugger.assemble(source, options);
    EXPECT_TRUE(result.success) << result.output;
    debugger.reset();
    // Typed bytes arrive as soon as the program reads them; more may always come, so a
    // wait for a key lasts until the Run's cycle limit.
    if (SerialLine* line = debugger.devices().console()) line->setImmediate(true);
    debugger.setCycleLimit(kCycleLimit);
  }

  [[nodiscard]] std::string sent() const {
    const SerialLine* line = debugger.devices().console();
    return line ? line->sent() : std::string();
  }

  // One slice, long enough to end at the monitor or at the cycle limit.
  StopReason run() {
    debugger.beginRun(BreakSetting{});
    const SliceResult r = debugger.runSlice(10'000'000);
    EXPECT_NE(r.reason, StopReason::Budget) << "the Run did not end";
    return r.reason;
  }
};

struct Byte {
  std::uint16_t address;
  std::uint8_t value;
};

struct RoutineCase {
  std::string_view what;
  std::string_view source;
  std::string_view typed;
  std::string_view sent;
  std::optional<std::uint8_t> a;
  std::optional<std::uint8_t> b;
  std::optional<std::uint16_t> x;
  std::vector<Byte> memory;
};

// Each program ends with JMP CONTRL, where the Run ends, so the registers are as the last
// routine left them.
const std::vector<RoutineCase>& routineCases() {
  static const std::vector<RoutineCase> cases = {
      {"OUTEEE and OUTCH send A",
       " ORG $0100\n LDAB #$5B\n LDX #$1234\n LDAA #'H\n JSR $E1D1\n LDAA #'i\n JSR $E075\n JMP $E0E3\n",
       "", "Hi", 'i', 0x5B, 0x1234, {}},
      {"PDATA1 prints up to the EOT and leaves X on it",
       " ORG $0100\n LDAB #$5B\n LDX #$0200\n JSR $E07E\n JMP $E0E3\n ORG $0200\n FCC /HELLO/\n FCB 4\n",
       "", "HELLO", std::nullopt, 0x5B, 0x0205, {}},
      {"PDATA2 prints A, then the string after X",
       " ORG $0100\n LDAB #$5B\n LDX #$0200\n LDAA #'>\n JSR $E07B\n JMP $E0E3\n ORG $0200\n FCB '-,'O,'K,4\n",
       "", ">OK", std::nullopt, 0x5B, 0x0203, {}},
      {"PDATA1 with an empty string prints nothing",
       " ORG $0100\n LDAB #$5B\n LDX #$0200\n JSR $E07E\n JMP $E0E3\n ORG $0200\n FCB 4\n",
       "", "", std::nullopt, 0x5B, 0x0200, {}},
      {"OUT2H prints the byte at X",
       " ORG $0100\n LDAB #$5B\n LDX #$0200\n JSR $E0BF\n JMP $E0E3\n ORG $0200\n FCB $A7\n",
       "", "A7", std::nullopt, 0x5B, 0x0201, {}},
      {"OUT2HS prints the byte at X and a space",
       " ORG $0100\n LDAB #$5B\n LDX #$0200\n JSR $E0CA\n JMP $E0E3\n ORG $0200\n FCB $3C\n",
       "", "3C ", std::nullopt, 0x5B, 0x0201, {}},
      {"OUT4HS prints the two bytes at X and a space",
       " ORG $0100\n LDAB #$5B\n LDX #$0200\n JSR $E0C8\n JMP $E0E3\n ORG $0200\n FCB $BE,$EF\n",
       "", "BEEF ", std::nullopt, 0x5B, 0x0202, {}},
      {"OUTHL and OUTHR print the nibbles of A, OUTS a space",
       " ORG $0100\n LDAB #$5B\n LDX #$1234\n LDAA #$9A\n JSR $E067\n LDAA #$9A\n JSR $E06B\n"
       " LDAA #$F0\n JSR $E067\n LDAA #$F0\n JSR $E06B\n JSR $E0CC\n JMP $E0E3\n",
       "", "9AF0 ", std::nullopt, 0x5B, 0x1234, {}},
      {"INEEE returns the key and prints it back",
       " ORG $0100\n LDAB #$5B\n LDX #$1234\n JSR $E1AC\n JMP $E0E3\n", "k", "k", 'k', 0x5B, 0x1234, {}},
      {"INEEE clears bit 7 and skips RUBOUT",
       " ORG $0100\n LDAB #$5B\n LDX #$1234\n JSR $E1AC\n JMP $E0E3\n", "\x7F\xC1", "A", 'A', 0x5B, 0x1234, {}},
      {"INCH reads as INEEE does",
       " ORG $0100\n LDAB #$5B\n LDX #$1234\n JSR $E078\n JMP $E0E3\n", "z", "z", 'z', 0x5B, 0x1234, {}},
      {"BYTE reads two hex digits into A and B and adds them to CKSM",
       " ORG $0100\n LDAA #$10\n STAA $A00A\n LDX #$1234\n JSR $E055\n JMP $E0E3\n", "3C", "3C", 0x3C, 0x3C,
       0x1234, {{0xA00A, 0x4C}}},
      {"BADDR reads four hex digits into X and XHI:XLOW",
       " ORG $0100\n JSR $E047\n JMP $E0E3\n", "12AB", "12AB", std::nullopt, std::nullopt, 0x12AB,
       {{0xA00C, 0x12}, {0xA00D, 0xAB}}},
      {"LOAD19 prints ? on its way to CONTRL", " ORG $0100\n JMP $E040\n", "", "?", std::nullopt, std::nullopt,
       std::nullopt, {}},
  };
  return cases;
}

TEST(MonitorRun, RoutinesPrintReadAndKeepTheirRegisters) {
  for (const RoutineCase& c : routineCases()) {
    SCOPED_TRACE(c.what);
    KitMachine m(c.source, {kContrl});
    m.debugger.typeSerial(c.typed);
    EXPECT_EQ(m.run(), StopReason::MonitorReturn);
    EXPECT_EQ(m.state->PC, kContrl);
    EXPECT_EQ(m.sent(), c.sent);
    if (c.a) {
      EXPECT_EQ(m.state->A, *c.a);
    }
    if (c.b) {
      EXPECT_EQ(m.state->B, *c.b);
    }
    if (c.x) {
      EXPECT_EQ(m.state->X, *c.x);
    }
    for (const Byte& byte : c.memory) EXPECT_EQ(m.state->memory[byte.address], byte.value) << byte.address;
  }
}

TEST(MonitorRun, InhexTakesHexDigitsAndAbortsToContrlOnAnyOtherKey) {
  // $40 keeps its $EE when INHEX does not return.
  static constexpr std::string_view kProgram =
      " ORG $0100\n LDAA #$EE\n STAA $40\n LDAB #$5B\n LDX #$1234\n JSR $E0AA\n STAA $40\n JMP $E0E3\n";
  const std::pair<std::string_view, std::uint8_t> cases[] = {
      {"0", 0x00}, {"9", 0x09}, {"A", 0x0A}, {"F", 0x0F},
      {"/", 0xEE}, {":", 0xEE}, {"@", 0xEE}, {"G", 0xEE}, {"\r", 0xEE},
  };
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    KitMachine m(kProgram, {kContrl});
    m.debugger.typeSerial(key);
    EXPECT_EQ(m.run(), StopReason::MonitorReturn);
    EXPECT_EQ(m.sent(), key);
    EXPECT_EQ(m.state->memory[0x40], value);
    if (value != 0xEE) {
      EXPECT_EQ(m.state->B, 0x5B);
      EXPECT_EQ(m.state->X, 0x1234);
    }
  }
}

TEST(MonitorRun, SwiDumpsTheStackedRegistersWithThePcOfTheSwi) {
  // CC $F1 (TAP), B $5B, A $2A, X $1234; the SWI stacks seven bytes below $7F00.
  struct Case {
    std::string_view source;
    std::string_view sent;
    std::uint16_t swiAt;
  };
  static constexpr Case kCases[] = {
      {" ORG $0100\n LDS #$7F00\n LDAA #$F1\n TAP\n LDAB #$5B\n LDX #$1234\n LDAA #$2A\n SWI\n",
       "\r\nF1 5B 2A 1234 010D 7EF9 ", 0x010D},
      {" ORG $0100\n LDS #$7F00\n LDAA #$F1\n TAP\n LDAB #$5B\n LDX #$1234\n LDAA #$2A\n JMP $01FF\n"
       " ORG $01FF\n SWI\n",
       "\r\nF1 5B 2A 1234 01FF 7EF9 ", 0x01FF},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sent);
    KitMachine m(c.source, {kContrl});
    EXPECT_EQ(m.run(), StopReason::MonitorReturn);
    EXPECT_EQ(m.sent(), c.sent);
    // SAVSP holds the SP after the SWI, and the frame's PC is the SWI's own address.
    EXPECT_EQ(m.state->memory[0xA008], 0x7E);
    EXPECT_EQ(m.state->memory[0xA009], 0xF9);
    EXPECT_EQ(m.state->memory[0x7EFF], c.swiAt >> 8);
    EXPECT_EQ(m.state->memory[0x7F00], c.swiAt & 0xFF);
  }
}

TEST(MonitorRun, AHandlerStoredAtA012TakesTheSwi) {
  KitMachine m(" ORG $0100\n LDX #$0200\n STX $A012\n SWI\n ORG $0200\n LDAA #'S\n JSR $E1D1\n JMP $E0E3\n",
               {kContrl});
  EXPECT_EQ(m.run(), StopReason::MonitorReturn);
  EXPECT_EQ(m.sent(), "S");
}

TEST(MonitorRun, AnNmiAfterAResetShowsTheInterruptedRegisters) {
  KitMachine m(" ORG $0100\n LDS #$7F00\n LDAA #$F1\n TAP\n LDAB #$5B\n LDX #$1234\n LDAA #$2A\n NOP\n NOP\n",
               {kContrl});
  for (int i = 0; i < 6; ++i) m.debugger.step();
  ASSERT_EQ(m.state->PC, 0x010D);
  m.debugger.requestInterrupt(Interrupt::Nmi);
  EXPECT_EQ(m.run(), StopReason::MonitorReturn);
  EXPECT_EQ(m.sent(), "\r\nF1 5B 2A 1234 010D 7EF9 ");
}

struct CommandCase {
  std::string_view what;
  std::string_view typed;
  std::string_view sent;
  std::vector<Byte> memory;
};

// The program fills G's frame (CC $D1, B $B2, A $A3, X $C456, PC $0200) and the bytes at
// $40-$42, then enters the command loop; at $0200 it prints OK and waits for a key.
constexpr std::string_view kCommandProgram =
    " ORG $0100\n LDX #$D1B2\n STX $A043\n LDX #$A3C4\n STX $A045\n LDX #$5602\n STX $A047\n"
    " CLR $A049\n LDX #$1122\n STX $40\n LDAA #$33\n STAA $42\n JMP $E0E3\n"
    " ORG $0200\n LDX #$0210\n JSR $E07E\n JSR $E1AC\n ORG $0210\n FCC /OK/\n FCB 4\n";

TEST(MonitorRun, CommandsGRAndMAtThePrompt) {
  const std::vector<CommandCase> cases = {
      {"G starts the program at the PC of the frame", "G", "\r\n*GOK", {}},
      {"R prints the frame, g runs it", "rg", "\r\n*r\r\nD1 B2 A3 C456 0200 A042 \r\n*gOK", {}},
      {"M shows and changes bytes", "m00405A \r", "\r\n*m0040\r\n0040 11 5A\r\n0041 22  \r\n0042 33 \r\r\n*",
       {{0x40, 0x5A}, {0x41, 0x22}, {0x42, 0x33}}},
      {"M refuses a byte that does not read back", "ME00000", "\r\n*ME000\r\nE000 FE 00?\r\n*", {}},
      {"another key prints ?", "q", "\r\n*q?\r\n*", {}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    KitMachine m(kCommandProgram, {});
    m.debugger.typeSerial(c.typed);
    EXPECT_EQ(m.run(), StopReason::CycleLimit);
    EXPECT_EQ(m.sent(), c.sent);
    for (const Byte& byte : c.memory) EXPECT_EQ(m.state->memory[byte.address], byte.value) << byte.address;
  }
}

}  // namespace
}  // namespace tavrin::test

namespace tavrin::test {
namespace {

// As the window drives a Run: small slices, which end inside the monitor's routines again
// and again; with the input ended, as in a headless run, a routine waiting for the
// transmitter is no wait for input. The Run prints the whole string and returns.
TEST(MonitorRun, SmallSlicesAndAnEndedInputPrintTheWholeStringAndReturn) {
  KitMachine m("        ORG $0100\n"
               "START   LDX #TEXT\n"
               "        JSR $E07E\n"
               "        JMP $E0E3\n"
               "TEXT    FCC 'HELLO, WORLD'\n"
               "        FCB 4\n"
               "        END START\n",
               {kContrl});
  m.debugger.devices().console()->endInput();
  m.debugger.beginRun(BreakSetting{});
  SliceResult r;
  for (int i = 0; i < 100000 && (r = m.debugger.runSlice(7)).reason == StopReason::Budget; ++i) {
  }
  EXPECT_EQ(r.reason, StopReason::MonitorReturn);
  EXPECT_EQ(m.sent(), "HELLO, WORLD");
}

}  // namespace
}  // namespace tavrin::test
