// Files no command can use, given wherever the runner takes a file: a FIFO without a
// writer and /dev/zero are refused at once, standard input that never ends and files
// above their kind's limit are refused at the limit, each with a message naming the file
// and why. Every run has a time limit, so a command that blocks fails its case instead
// of hanging the suite.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/CliSupport.h"

namespace tavrin::test {
namespace {

constexpr std::chrono::seconds kTimeLimit{30};

// A file of `bytes` zero bytes that takes no room on the disk.
class SparseFile {
 public:
  SparseFile(std::uintmax_t bytes, const char* suffix) : file_("", suffix) {
    std::filesystem::resize_file(file_.path(), bytes);
  }
  const std::string& path() const { return file_.path(); }

 private:
  TempFile file_;
};

class Fifo {
 public:
  Fifo() : path_(::testing::TempDir() + "tavrin-cli-" + std::to_string(::getpid()) + ".fifo") {
    std::remove(path_.c_str());
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_;
  }
  ~Fifo() { std::remove(path_.c_str()); }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct HostileCase {
  std::vector<std::string> args;  // <fifo>, <zero>, <ok>, ... stand for their paths
  bool zeroInput;                 // standard input is /dev/zero
  int status;
  std::string says;      // after "tavrin-cli: cannot read " on standard error
  bool inTable = false;  // check: a program that cannot be read fails its cases in the table
  std::string limit{};   // when not empty, `says` begins the message and this ends it
};

TEST(HostileFiles, AreRefusedPromptlyWithTheirCause) {
  const Fifo fifo;
  const TempFile ok("        nop\n");
  const TempFile exercise("[[case]]\nname = \"one\"\n", ".toml");
  const SparseFile bigSource((4u << 20) + 1, ".asm");
  const SparseFile bigScript((4u << 20) + 1, ".txt");
  const SparseFile bigImage(65537, ".bin");
  const SparseFile bigExercise((256u << 20) + 1, ".toml");
  const std::map<std::string, std::string> paths = {
      {"<fifo>", fifo.path()},
      {"<zero>", "/dev/zero"},
      {"<ok>", ok.path()},
      {"<exercise>", exercise.path()},
      {"<big source>", bigSource.path()},
      {"<big script>", bigScript.path()},
      {"<big image>", bigImage.path()},
      {"<big exercise>", bigExercise.path()}};

  const std::string fifoCause = "<fifo>: Not a regular file (a FIFO)";
  const std::string zeroCause = "<zero>: Not a regular file (a character device)";
  const std::string image = "; a memory image has exactly 65536 bytes";
  const std::string endless = "standard input: More than 4194304 bytes; ";
  const HostileCase cases[] = {
      // FILE, the program a command assembles.
      {{"asm", "<fifo>"}, false, 2, fifoCause},
      {{"asm", "<zero>"}, false, 2, zeroCause},
      {{"run", "<fifo>"}, false, 2, fifoCause},
      {{"disasm", "<zero>"}, false, 2, zeroCause},
      {{"debug", "<fifo>"}, false, 2, fifoCause},
      {{"asm", "<big source>"}, false, 2,
       "<big source>: The file has 4194305 bytes; a source has at most 4 MiB"},
      {{"asm", "-"}, true, 2, endless + "a source has at most 4 MiB"},
      {{"run", "-"}, true, 2, endless + "a source has at most 4 MiB"},
      // --image, of exactly 65536 bytes.
      {{"run", "--image", "<fifo>"}, false, 2, fifoCause + image},
      {{"run", "--image", "<zero>"}, false, 2, zeroCause + image},
      {{"disasm", "--from", "0", "--image", "<zero>"}, false, 2, zeroCause + image},
      {{"debug", "--image", "<fifo>"}, false, 2, fifoCause + image},
      {{"run", "--image", "<big image>"}, false, 2, "<big image>: The file has 65537 bytes" + image},
      {{"run", "--image", "-"}, true, 2, "standard input: More than 65536 bytes" + image},
      // --script.
      {{"debug", "--script", "<fifo>", "<ok>"}, false, 2, fifoCause},
      {{"debug", "--script", "<zero>", "<ok>"}, false, 2, zeroCause},
      {{"debug", "--script", "<big script>", "<ok>"}, false, 2,
       "<big script>: The file has 4194305 bytes; a debugger script has at most 4 MiB"},
      {{"debug", "--script", "-", "<ok>"}, true, 2, endless + "a debugger script has at most 4 MiB"},
      // The exercise: nothing runs.
      {{"check", "<fifo>", "<ok>"}, false, 2, fifoCause},
      {{"check", "<zero>", "<ok>"}, false, 2, zeroCause},
      // Read a case at a time, it may be refused at its size or once the limit is passed.
      {{"check", "<big exercise>", "<ok>"}, false, 2, "<big exercise>: ", false, "an exercise file has at most 256 MiB"},
      // A program to check fails every case with the reason, as one that does not assemble.
      {{"check", "<exercise>", "<fifo>"}, false, 1, fifoCause, true},
      {{"check", "<exercise>", "<zero>"}, false, 1, zeroCause, true},
      {{"check", "<exercise>", "<big source>"}, false, 1,
       "<big source>: The file has 4194305 bytes; a source has at most 4 MiB", true},
      {{"check", "<exercise>", "-"}, true, 1, endless + "a source has at most 4 MiB", true},
  };

  const auto named = [&](std::string text) {
    for (const auto& [name, path] : paths) {
      for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), path);
    }
    return text;
  };
  for (const HostileCase& c : cases) {
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(paths.count(a) != 0 ? paths.at(a) : a);
    std::string command;
    for (const std::string& a : c.args) command += " " + a;
    SCOPED_TRACE(command + (c.zeroInput ? " < /dev/zero" : ""));

    ProcessResult p;
    if (c.zeroInput) {
      args.insert(args.begin(), {"-c", "exec \"$0\" \"$@\" < /dev/zero", TAVRIN_CLI_PATH});
      p = runProcess("/bin/sh", args, {}, kTimeLimit);
    } else {
      p = runProcess(TAVRIN_CLI_PATH, args, {}, kTimeLimit);
    }
    EXPECT_FALSE(p.timedOut) << "still running after " << kTimeLimit.count() << " s";
    if (p.timedOut) continue;
    EXPECT_EQ(p.status, c.status) << p.err;
    const std::string message = "cannot read " + named(c.says);
    if (c.inTable) {
      EXPECT_NE(p.out.find(message), std::string::npos) << p.out;
    } else if (!c.limit.empty()) {
      EXPECT_EQ(p.err.rfind("tavrin-cli: " + message, 0), 0u) << p.err;
      EXPECT_TRUE(p.err.ends_with(c.limit + "\n")) << p.err;
      EXPECT_EQ(p.out, "");
    } else {
      EXPECT_EQ(p.err, "tavrin-cli: " + message + "\n");
      EXPECT_EQ(p.out, "");
    }
  }
}

// A FIFO that nobody reads, named as an output: the write is refused at once instead of
// waiting for a reader, and the command says which file and why.
TEST(HostileFiles, AFifoNobodyReadsIsRefusedAsAnOutput) {
  const Fifo fifo;
  const TempFile ok("        nop\n");
  const TempFile exercise("[[case]]\nname = \"one\"\n", ".toml");
  const std::string cause = "tavrin-cli: cannot write " + fifo.path() + ": Not a regular file (a FIFO that nobody reads)\n";
  const std::vector<std::vector<std::string>> commands = {
      {"asm", "--image", fifo.path(), ok.path()},
      {"check", "--junit", fifo.path(), exercise.path(), ok.path()},
      {"check", "--json", fifo.path(), exercise.path(), ok.path()},
  };
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const ProcessResult p = runProcess(TAVRIN_CLI_PATH, args, {}, kTimeLimit);
    EXPECT_FALSE(p.timedOut) << "still running after " << kTimeLimit.count() << " s";
    if (p.timedOut) continue;
    EXPECT_EQ(p.status, 2) << p.err;
    EXPECT_TRUE(p.err.ends_with(cause)) << p.err;
  }
}

}  // namespace
}  // namespace tavrin::test
