#pragma once

// Ctrl+C (SIGINT) for the commands that may run for as long as they are asked to: `run`
// and the `debug` console. The handler only raises a flag; the run reads it between
// slices of instructions and ends cleanly with its report. A second SIGINT that arrives
// before the first was taken ends the process as SIGINT usually does.

#include <atomic>

namespace tavrin::cli {

// The exit status of a `run` ended by SIGINT, as a shell reports a process it ends.
inline constexpr int kExitInterrupted = 130;

// Raised by SIGINT once catchInterrupts() has been called; lowered by whoever took it.
std::atomic<bool>& interruptFlag();

// Installs the handler for SIGINT.
void catchInterrupts();

}  // namespace tavrin::cli
