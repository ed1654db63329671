#pragma once

// `tavrin-cli debug`: a debugging session typed or scripted one command a line, with one
// answer per command, so that a grader can compare its output.
//
// Commands (the letters before the brackets are the shortest form; any longer start of
// the word works too): s[tep] [N], b[ack] [N], o[ver], out, r[un] [MAX], to LOCATION,
// cond COND=VALUE|off, br[eak] LOCATION, del[ete] LOCATION|all, breaks, regs,
// mem ADDR [LEN], dis[asm] [ADDR] [N], set REG=VALUE, poke ADDR=BYTE[,BYTE...], key C, irq,
// nmi, cycles, serial, send TEXT, reset, q[uit]. On a board with a serial console, send types
// the rest of its line at the console (\n is Enter, \xNN a byte, \\ a backslash) and
// serial prints what the program sent so far. A LOCATION is an address or :LINE, a 1-based source line; an
// address is a number in the assembler's notations or a label of the program. Blank lines
// and lines starting with '#' are skipped.
//
// After every command that executes (and after set and reset) the state line is printed:
// the registers, CYC=<cycles since reset> and the next instruction. A run, a step over or
// out and a run to first say why they stopped when it was not the place they aimed at. A
// line that cannot be read gets "error: <what is wrong>" and the session goes on. `mem ADDR`
// without LEN shows one row of up to 16 bytes, fewer when $FFFF comes first. Ctrl+C stops
// the command running, which prints "stopped: interrupted" and its state line.

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <limits>

#include "cli/Options.h"
#include "debugger/Debugger.h"

namespace tavrin::cli {

// Loads the program, prints the state line, then answers the commands of `in` (or of
// --script) until the end of the input or quit: exit 0. A program that does not load
// exits as `run` does (1 or 2).
int runDebug(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

struct ConsoleLimits {
  // No command executes more instructions than this.
  std::uint64_t instructionsPerCommand = std::numeric_limits<std::uint64_t>::max();
  // When set and raised (Ctrl+C), the command running stops: "stopped: interrupted" and
  // the state line. Lowered when a command starts.
  std::atomic<bool>* interrupt = nullptr;
};

// The session itself, on a program already loaded: the state line, then one answer per
// line of `commands` until their end or quit.
void runConsole(Debugger& debugger, std::istream& commands, std::ostream& out, const ConsoleLimits& limits = {});

}  // namespace tavrin::cli
