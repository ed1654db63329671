#pragma once

// One case of an exercise on one program: the program assembled for the exercise's model
// (which resets the machine), the case's memory and registers preset, the run with its
// keys, interrupt steps and break condition, and every difference between the machine at
// the end and what the case expects. The source is never edited, so the assembler's line
// numbers stay the student's own.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/Assembler.h"
#include "debugger/Debugger.h"
#include "debugger/ProgramRun.h"
#include "exercise/Exercise.h"

namespace tavrin::exercise {

struct CaseResult {
  std::string name;
  bool passed = false;
  std::vector<std::string> differences;  // one line each; empty when passed
  std::optional<RunEnd> end;             // how the run ended; none when it did not run
  std::uint64_t steps = 0;
  std::uint64_t cycles = 0;
};

struct Preparation {
  AssemblyResult assembly;
  std::string error;  // why the case cannot run; empty when it can
};

// Assembles the source into the debugger's machine for the exercise's model and presets
// the case. Refused, with the machine as the assembly left it: a program that does not
// assemble (the assembler's report), a .cpu line that chose another model when the
// exercise is strict, a label the case names that the program lacks, bytes at a label
// that would run past 0xFFFF. The window uses this to load a case for stepping.
Preparation prepareCase(Debugger& debugger, const Exercise& exercise, const ExerciseCase& c,
                        std::string_view source);

// Runs a prepared case to its end and compares; the machine is left as the program left it.
// A `cancel` flag that becomes true ends the run early (RunRequest::cancel).
CaseResult runPreparedCase(Debugger& debugger, const Exercise& exercise, const ExerciseCase& c,
                           const std::atomic<bool>* cancel = nullptr);

// A case on a fresh machine of its own.
CaseResult checkCase(const Exercise& exercise, const ExerciseCase& c, std::string_view source,
                     const std::atomic<bool>* cancel = nullptr);

// Why a program assembled into `assembled` may not run under a strict exercise (a .cpu
// line chose another model); empty when it may.
std::string strictModelError(const Exercise& exercise, const MachineState& assembled);

// The report of an assembly that failed, on one line (control characters escaped).
std::string assemblyError(const AssemblyResult& result);
// The warnings of an assembly ("Warning at line 3: Data ignored: Inherent instruction 'nop'").
std::vector<std::string> assemblyWarnings(const AssemblyResult& result);

// Text with its control characters written as escapes (\n for a line break, \xNN for the
// others), so that a message stays on one line and shows what memory held.
std::string escaped(std::string_view text);

}  // namespace tavrin::exercise
