#pragma once

// Runs a program as a child process with the given standard input and collects its
// standard output, standard error and exit status.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tavrin::test {

struct ProcessResult {
  int status = -1;  // the exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
  bool timedOut = false;  // killed because it ran longer than the limit
};

// A child still running after `limit` (when it is not zero) is killed, so that a test of
// something that must not block fails instead of hanging the suite. `whileRunning`, when
// given, is called with the child's process id about every 10 ms until it has ended.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {}, std::chrono::milliseconds limit = {},
                         const std::function<void(pid_t)>& whileRunning = {});

}  // namespace tavrin::test
