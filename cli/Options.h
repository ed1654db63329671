#pragma once

// Command line of the headless runner.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "emulator/RunController.h"
#include "machine/CpuModel.h"

namespace tavrin::cli {

enum class Command { Help, Version, Asm, Run, Reference };

enum class Register { A, B, X, Y, SP, PC, CCR };

struct RegisterSetting {
  Register reg;
  std::uint16_t value;
};

struct MemoryRange {
  std::uint16_t address;
  std::uint32_t length;  // address + length never passes 0x10000
};

struct Options {
  Command command = Command::Help;
  CpuModel cpu = CpuModel::M6811;
  std::string file;       // source file, "-" for standard input
  std::string imageOut;   // asm --image OUT
  std::string imageIn;    // run --image IN
  bool listing = false;
  std::optional<std::uint16_t> pc;
  std::uint64_t steps = 10'000'000;
  bool trace = false;
  bool display = false;
  bool stats = false;
  std::vector<MemoryRange> memory;
  std::vector<RegisterSetting> registers;
  BreakSetting breakAt;
  std::vector<std::uint64_t> irqAt;  // request before these instructions (from 1)
  std::vector<std::uint64_t> nmiAt;
  std::string keys;  // virtual-key codes, one per character
};

struct ParseResult {
  Options options;
  std::string error;  // empty on success
};

ParseResult parseArguments(const std::vector<std::string>& args);

// The virtual-key code a --keys character stands for, or none for a character that is
// no character-class key (letters and digits are).
std::optional<std::uint8_t> keyCodeOf(char c);

extern const char* const kUsage;

}  // namespace tavrin::cli
