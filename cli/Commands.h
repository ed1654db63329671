#pragma once

#include <iosfwd>

#include "cli/Options.h"
#include "cli/Program.h"

namespace tavrin::cli {

int runAsm(const Options& options, std::ostream& out, std::ostream& err);
int runRun(const Options& options, std::ostream& out, std::ostream& err);
int runDisasm(const Options& options, std::ostream& out, std::ostream& err);
int runReference(std::ostream& out);

}  // namespace tavrin::cli
