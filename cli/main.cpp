// tavrin-cli: assembles, runs, disassembles and debugs programs without a window, and
// checks them against exercises, for scripts and grading.

#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "tavrin/Version.h"

int main(int argc, char** argv) {
  using namespace tavrin::cli;
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = parseArguments(args);
  if (!parsed.error.empty()) {
    std::cerr << "tavrin-cli: " << parsed.error << "\n(tavrin-cli --help shows the usage)\n";
    return kExitUsage;
  }
  const Options& o = parsed.options;
  // Ctrl+C ends a long run or console command with its report instead of the process.
  if (o.command == Command::Run || o.command == Command::Debug) catchInterrupts();
  switch (o.command) {
    case Command::Help: std::cout << o.helpText; return kExitOk;
    case Command::Version: std::cout << "tavrin-cli " << tavrin::kVersion << "\n"; return kExitOk;
    case Command::Boards: return runBoards(std::cout);
    case Command::Asm: return runAsm(o, std::cout, std::cerr);
    case Command::Run: return runRun(o, std::cout, std::cerr);
    case Command::Disasm: return runDisasm(o, std::cout, std::cerr);
    case Command::Debug: return runDebug(o, std::cin, std::cout, std::cerr);
    case Command::Check: return runCheck(o.check, std::cout, std::cerr);
    case Command::Reference: return runReference(std::cout);
  }
  return kExitUsage;
}
