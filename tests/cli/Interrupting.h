#pragma once

// Runs tavrin-cli as a child, waits until it is busy running instructions, sends it
// SIGINT as Ctrl+C would, and collects what it wrote and its exit status. Every wait is
// bounded: a child that never gets busy or never ends is killed and the result says so,
// so that a fault fails the test instead of hanging the suite.

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/Process.h"

namespace tavrin::test {

struct InterruptedRun {
  ProcessResult result;
  bool interrupted = false;  // SIGINT was sent while the child was busy
};

// The CPU time (user and system, in clock ticks) the process has used so far.
inline long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  const auto close = stat.rfind(')');  // the command's name may hold blanks
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// `input` is written to the child's standard input, which is then closed. SIGINT goes
// out once the child has used `busyTicks` ticks of CPU time: by then it runs the long
// command, since reading a program and a few commands takes far less.
inline InterruptedRun interruptWhenBusy(const std::vector<std::string>& args, const std::string& input,
                                        long busyTicks = 20) {
  InterruptedRun run;
  run.result = runProcess(TAVRIN_CLI_PATH, args, input, std::chrono::seconds(60), [&](pid_t pid) {
    if (!run.interrupted && cpuTicks(pid) >= busyTicks) {
      kill(pid, SIGINT);
      run.interrupted = true;
    }
  });
  return run;
}

}  // namespace tavrin::test
