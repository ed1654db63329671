#pragma once

// Runs a program as a child process with the given standard input and collects its
// standard output, standard error and exit status.

#include <string>
#include <vector>

namespace tavrin::test {

struct ProcessResult {
  int status = -1;  // the exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {});

}  // namespace tavrin::test
