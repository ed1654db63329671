#pragma once

#include <iosfwd>

#include "cli/Options.h"

namespace tavrin::cli {

// Exit statuses of the runner.
inline constexpr int kExitOk = 0;
inline constexpr int kExitAssemblyError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitStepLimit = 3;
inline constexpr int kExitNoKeys = 4;
inline constexpr int kExitHalted = 255;

int runAsm(const Options& options, std::ostream& out, std::ostream& err);
int runRun(const Options& options, std::ostream& out, std::ostream& err);
int runReference(std::ostream& out);

}  // namespace tavrin::cli
