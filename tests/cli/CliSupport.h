#pragma once

// What the runner's process tests share: running tavrin-cli, splitting its output into
// lines, and source files that live as long as a test needs them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/Process.h"

namespace tavrin::test {

inline ProcessResult cli(const std::vector<std::string>& args, const std::string& input = {}) {
  return runProcess(TAVRIN_CLI_PATH, args, input);
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class TempFile {
 public:
  explicit TempFile(const std::string& contents, const char* suffix = ".asm") {
    static int counter = 0;
    path_ = ::testing::TempDir() + "tavrin-cli-" + std::to_string(::getpid()) + "-" +
            std::to_string(counter++) + suffix;
    std::ofstream(path_, std::ios::binary) << contents;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tavrin::test
