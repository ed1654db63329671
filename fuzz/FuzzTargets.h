#pragma once

// The bodies of the fuzz targets. The libFuzzer entry points call them, and so does a
// unit test that replays every input kept under fuzz/regressions.

#include <cstddef>
#include <cstdint>

namespace tavrin::fuzz {

// Assembles arbitrary source bytes for the model chosen by the first byte, checks what
// the result promises, and runs a successful program for a bounded number of steps.
void assembleAndRun(const std::uint8_t* data, std::size_t size);

// Runs the CPU core on a machine whose registers, model, pending interrupts and memory
// come from the input, checking the register invariants after every instruction.
void runMachine(const std::uint8_t* data, std::size_t size);

// Drives the debugger with commands taken from the input (steps, runs, step over and out,
// run to, breakpoints, keys, mouse buttons, pokes, register edits, interrupt requests,
// model changes, resets) over a program image from the input, and steps back from time to
// time: each step back to a command's start must meet the whole machine as it was there.
void debugSession(const std::uint8_t* data, std::size_t size);

// Reads the input as an exercise file and, when it reads, checks a small program against
// every case with a low step limit: the reader must refuse with a message naming the file,
// and the checker must give each case a result of its own name.
void readAndCheckExercise(const std::uint8_t* data, std::size_t size);

// Runs the runner's debugger console: the first byte picks the model, the bytes up to
// the first zero byte are the program's source, the rest is the script. Each command
// executes at most a few thousand instructions, and every one up to quit must be
// answered.
void consoleSession(const std::uint8_t* data, std::size_t size);

// Splits the input at zero bytes into the words of a command line and reads them with
// the runner's option reader; what it accepts runs, on output kept in memory, with the
// files confined to a temporary folder ("@source", "@image", "@script" and "@exercise"
// name its files) and short step limits. Only the documented exit statuses may come out.
void parseAndRunOptions(const std::uint8_t* data, std::size_t size);

// Reads the bytes up to the first zero byte as a board file whose ROM files all hold the
// rest: the reader must refuse with a message naming the file, and a board it reads must
// make a bus without a fault.
void readBoardFile(const std::uint8_t* data, std::size_t size);

}  // namespace tavrin::fuzz
