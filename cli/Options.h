#pragma once

// Command line of the headless runner: the subcommands, their options read with CLI11
// and every value checked, so that a command starts only with what it can use.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assembler/Syntax.h"
#include "cli/Check.h"
#include "cpu/CpuCore.h"
#include "cpu/Registers.h"
#include "debugger/RunController.h"
#include "machine/Board.h"
#include "machine/CpuModel.h"

namespace tavrin::cli {

enum class Command { Help, Version, Boards, Asm, Run, Disasm, Debug, Check, Reference };

struct RegisterSetting {
  Register reg;
  std::uint16_t value;
};

struct MemoryRange {
  std::uint16_t address;
  std::uint32_t length;  // address + length never passes 0x10000
};

struct MemoryPreset {
  std::uint16_t address;
  std::vector<std::uint8_t> bytes;  // address + size never passes 0x10000
};

// Where a program comes from: assembly source, or a memory image with a start address.
struct ProgramOptions {
  CpuModel cpu = CpuModel::M6811;
  std::string file;     // source file, "-" for standard input
  std::string imageIn;  // --image IN
  std::string srecIn;   // --srec IN (run): S-records
  std::optional<std::uint16_t> pc;
  std::string pcLabel;  // --pc LABEL: a label of the assembled FILE, on a board with a monitor
  std::optional<Board> board;  // --board; none: the teaching board
  bool strictCpu = false;  // a .cpu line may not pick another model than cpu
  bool werror = false;     // assembler warnings end the assembly
  Syntax syntax = Syntax::Auto;
  bool teachingModelNamed = false;  // --cpu 6800 or 6811 given: Motorola syntax runs there
};

struct Options {
  Command command = Command::Help;
  std::string helpText;  // what Help prints

  ProgramOptions program;

  // asm
  std::string imageOut;
  std::string srecOut;  // --srec OUT: S19 records
  bool listing = false;

  // run
  std::uint64_t steps = 10'000'000;
  bool trace = false;
  bool display = false;
  bool stats = false;
  std::vector<MemoryRange> memory;
  std::vector<RegisterSetting> registers;
  std::vector<MemoryPreset> pokes;
  BreakSetting breakAt;
  std::vector<std::uint16_t> breakpoints;
  std::vector<Watchpoint> watchpoints;
  std::vector<std::uint64_t> irqAt;  // request before these instructions (from 1)
  std::vector<std::uint64_t> nmiAt;
  std::string keys;  // one key per character: letters and digits
  bool stopOnLoop = false;
  std::uint64_t cycles = 0;  // --cycles: stop at the first instruction boundary from here (0: none)
  // --serial-in: the bytes the console receives; "-" reads them from standard input.
  std::optional<std::string> serialIn;
  bool serialInFromStandardInput = false;

  // disasm
  std::optional<std::uint16_t> from;
  std::optional<std::uint16_t> to;

  // debug
  std::string script;  // commands from this file instead of standard input

  // check
  CheckOptions check;
};

struct ParseResult {
  Options options;
  std::string error;  // empty on success
};

ParseResult parseArguments(const std::vector<std::string>& args);

// The overview `tavrin-cli --help` prints; each command's --help lists its options.
extern const char* const kUsage;

}  // namespace tavrin::cli
