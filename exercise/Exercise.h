#pragma once

// An exercise: a title, the CPU model its programs are assembled for, and cases. A case
// presets memory and registers after the assembly and reset, gives the run its inputs
// (keys, interrupt steps, a break condition) and says what the machine must look like
// when the run ends. Read from a TOML file by readExercise (ExerciseReader.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/Syntax.h"
#include "cpu/Registers.h"
#include "debugger/RunController.h"
#include "machine/Board.h"
#include "machine/CpuModel.h"

namespace tavrin::exercise {

// An address as an exercise names it: a number, or a label of the program, which only
// the assembled program can turn into an address.
struct Place {
  std::string text;                     // as written in the file, for messages
  std::optional<std::uint16_t> address; // set when the text is a number
};

// Bytes at consecutive addresses from a place.
struct MemoryBytes {
  Place place;
  std::vector<std::uint8_t> bytes;
};

struct RegisterValue {
  Register reg;
  std::uint16_t value;  // within the register's width
};

// How a run may end.
enum class EndKind : std::uint8_t {
  Finished,  // the end address or a jump or branch to itself
  End,       // the end address
  Loop,      // a jump or branch to itself
  Break,     // the break condition
  Hcf,       // HCF
  Wait,      // waiting in WAI with no key left; on an exact model, with no interrupt to come
  Limit,     // the step limit
  Undefined, // before a code the MC6800 does not define
  Stop,      // the MC68HC11 stopped by STOP with no interrupt to come
  Monitor,   // returned to the board's monitor (SWI, or a jump to its warm start)
  Serial,    // waiting for serial input with none left
};

std::string_view endKindName(EndKind kind);
std::optional<EndKind> endKindNamed(std::string_view name);
// Whether a run of `model` can end so: the undefined code on the MC6800, STOP on the
// MC68HC11 alone.
bool modelCanEnd(CpuModel model, EndKind kind);
// The names a case of `model` may expect, in words: "finished, end, ... or limit"; with
// `board`, the endings of a board with a monitor and a console as well.
std::string endKindNames(CpuModel model, bool board = false);

struct DisplayRow {
  int row = 0;       // 0..19
  std::string text;  // the row must start with it
};

struct Expectation {
  EndKind end = EndKind::Finished;
  std::vector<RegisterValue> registers;
  std::vector<MemoryBytes> memory;
  std::vector<DisplayRow> display;
  std::optional<std::uint64_t> maxSteps;
  std::optional<std::uint64_t> maxCycles;
  // What the program sent to the board's console: all of it, or how it starts. A line
  // break is written \n; the CR LF a program sends matches it.
  std::optional<std::string> serialOut;
  std::optional<std::string> serialOutStarts;
};

struct ExerciseCase {
  std::string name;
  std::vector<MemoryBytes> memory;        // poked after the assembly and reset
  std::vector<RegisterValue> registers;   // set after the reset
  std::vector<std::uint8_t> keys;         // virtual-key codes, one per WAI that waits
  std::vector<std::uint64_t> irqAt;       // interrupt requests before these steps (from 1)
  std::vector<std::uint64_t> nmiAt;
  BreakSetting breakAt;
  // The bytes the board's console receives, each line break as the CR of Enter; none
  // left after them.
  std::optional<std::string> serialIn;
  Expectation expect;
};

inline constexpr std::uint64_t kDefaultMaxSteps = 10'000'000;

struct Exercise {
  std::string title;
  CpuModel cpu = CpuModel::M6811;
  bool cpuNamed = false;   // the file names the model (a teaching one keeps Motorola syntax on it)
  bool cpuStrict = false;  // a .cpu line choosing another model fails every case
  Syntax syntax = Syntax::Auto;
  std::uint64_t maxSteps = kDefaultMaxSteps;
  // `board`: a built-in board's name or a board file; none is the teaching board.
  std::optional<Board> board;
  std::vector<ExerciseCase> cases;
};

// Whether the exercise's board has a serial console (serial_in, serial_out) and a monitor
// (end = "monitor").
bool hasConsole(const Exercise& exercise);
bool hasMonitor(const Exercise& exercise);

// Does the exercise hold its programs to a teaching model (one it names, or any it fixes
// with cpu_strict)? Motorola syntax then runs there, not on the exact model.
inline bool namesTeachingModel(const Exercise& exercise) {
  return (exercise.cpuNamed || exercise.cpuStrict) && !isExact(exercise.cpu);
}

}  // namespace tavrin::exercise
