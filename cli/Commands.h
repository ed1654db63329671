#pragma once

#include <iosfwd>

#include "cli/Options.h"
#include "cli/Program.h"

namespace tavrin::cli {

int runAsm(const Options& options, std::ostream& out, std::ostream& err);
int runRun(const Options& options, std::ostream& out, std::ostream& err);
int runDisasm(const Options& options, std::ostream& out, std::ostream& err);
int runReference(std::ostream& out);
// The built-in boards, a line each: the name --board takes and what the board is.
int runBoards(std::ostream& out);

}  // namespace tavrin::cli
