// The bounded reader on every kind of thing a path can name. Each read runs in a child
// process that an alarm ends, so a read that blocks (a FIFO without a writer) or never
// stops (/dev/zero) fails its case instead of hanging the suite or filling the memory.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "io/BoundedRead.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using tavrin::io::Limit;
using tavrin::io::ReadFault;
using tavrin::io::ReadResult;
using tavrin::io::Size;

constexpr Limit kLimit{16, "a test file has at most 16 bytes"};
constexpr unsigned kAlarmSeconds = 10;

// What a read in the child came to, or that it never finished.
struct Outcome {
  bool finished = false;
  ReadFault fault = ReadFault::none;
  std::string cause;
  std::string bytes;
};

// Runs `read` in a child process with `input` (a descriptor, or -1) as its standard input.
Outcome inChild(const std::function<ReadResult()>& read, int input = -1) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    ::alarm(kAlarmSeconds);
    if (input >= 0) ::dup2(input, STDIN_FILENO);
    const ReadResult result = read();
    const std::string report = std::to_string(static_cast<int>(result.fault)) + "\n" + result.cause + "\n" + result.bytes;
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t n = ::write(channel[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) report.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome outcome;
  const auto first = report.find('\n');
  const auto second = first == std::string::npos ? first : report.find('\n', first + 1);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || second == std::string::npos) return outcome;
  outcome.finished = true;
  outcome.fault = static_cast<ReadFault>(std::stoi(report.substr(0, first)));
  outcome.cause = report.substr(first + 1, second - first - 1);
  outcome.bytes = report.substr(second + 1);
  return outcome;
}

// A folder of its own for each test, removed with everything in it.
class Folder : public tavrin::test::TempFolder {
 public:
  Folder() : TempFolder("tavrin-io") {}
};

// What a path names in a case.
enum class Kind { file, folder, missing, unreadable, fifo, socket, zeroDevice };

struct FileCase {
  const char* name;
  Kind kind;
  std::string contents;  // of a file
  Size size;
  ReadFault fault;
  std::string cause;  // the whole cause
};

std::string makePath(const Folder& folder, const FileCase& c) {
  const std::string path = folder.path("thing");
  switch (c.kind) {
    case Kind::file:
      return folder.file("thing", c.contents);
    case Kind::folder:
      fs::create_directory(path);
      return path;
    case Kind::missing:
      return path;
    case Kind::unreadable:
      folder.file("thing", c.contents);
      ::chmod(path.c_str(), 0);
      return path;
    case Kind::fifo:
      EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
      return path;
    case Kind::socket: {
      const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
      EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
      ::close(s);  // the socket's file stays
      return path;
    }
    case Kind::zeroDevice:
      return "/dev/zero";
  }
  return path;
}

TEST(BoundedRead, EveryKindOfPath) {
  const std::string sixteen(16, 'x');
  const FileCase cases[] = {
      {"a short file", Kind::file, "\tnop\n", Size::atMost, ReadFault::none, ""},
      {"an empty file", Kind::file, "", Size::atMost, ReadFault::none, ""},
      {"a file of exactly the limit", Kind::file, sixteen, Size::atMost, ReadFault::none, ""},
      {"a zero byte is a byte like others", Kind::file, std::string("a\0b", 3), Size::atMost, ReadFault::none, ""},
      {"one byte above the limit", Kind::file, sixteen + "y", Size::atMost, ReadFault::tooLong,
       "The file has 17 bytes; a test file has at most 16 bytes"},
      {"far above the limit", Kind::file, std::string(1 << 20, 'z'), Size::atMost, ReadFault::tooLong,
       "The file has 1048576 bytes; a test file has at most 16 bytes"},
      {"a folder", Kind::folder, "", Size::atMost, ReadFault::notRegularFile, "Is a directory"},
      {"a missing file", Kind::missing, "", Size::atMost, ReadFault::system, "No such file or directory"},
      {"an unreadable file", Kind::unreadable, "x", Size::atMost, ReadFault::system, "Permission denied"},
      {"a FIFO without a writer", Kind::fifo, "", Size::atMost, ReadFault::notRegularFile,
       "Not a regular file (a FIFO)"},
      {"a socket", Kind::socket, "", Size::atMost, ReadFault::notRegularFile, "Not a regular file (a socket)"},
      {"/dev/zero", Kind::zeroDevice, "", Size::atMost, ReadFault::notRegularFile,
       "Not a regular file (a character device)"},
      // A file of an exact size: the limit is named however it is missed.
      {"exactly the size", Kind::file, sixteen, Size::exactly, ReadFault::none, ""},
      {"short of the size", Kind::file, "abcde", Size::exactly, ReadFault::tooShort,
       "The file has 5 bytes; a test file has at most 16 bytes"},
      {"an empty file of a size", Kind::file, "", Size::exactly, ReadFault::tooShort,
       "The file has 0 bytes; a test file has at most 16 bytes"},
      {"beyond the size", Kind::file, sixteen + "y", Size::exactly, ReadFault::tooLong,
       "The file has 17 bytes; a test file has at most 16 bytes"},
      {"/dev/zero for a size", Kind::zeroDevice, "", Size::exactly, ReadFault::notRegularFile,
       "Not a regular file (a character device); a test file has at most 16 bytes"},
      {"a FIFO for a size", Kind::fifo, "", Size::exactly, ReadFault::notRegularFile,
       "Not a regular file (a FIFO); a test file has at most 16 bytes"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.kind == Kind::unreadable && ::geteuid() == 0) continue;  // the superuser reads every file
    const Folder folder;
    const std::string path = makePath(folder, c);
    const Outcome got = inChild([&] { return tavrin::io::readFile(path, kLimit, c.size); });
    EXPECT_TRUE(got.finished) << "the read did not return";
    if (!got.finished) continue;
    EXPECT_EQ(got.fault, c.fault);
    EXPECT_EQ(got.cause, c.cause);
    EXPECT_EQ(got.bytes, c.fault == ReadFault::none ? c.contents : std::string());
  }
}

// Standard input of each kind, with what reaches it: a pipe, /dev/zero, a file.
enum class Input { pipe, zeroDevice, file };

struct InputCase {
  const char* name;
  Input input;
  std::string contents;  // what the pipe or the file holds
  ReadFault fault;
  std::string cause;
};

TEST(BoundedRead, StandardInputIsBoundedToo) {
  const InputCase cases[] = {
      {"a pipe", Input::pipe, "\tnop\n", ReadFault::none, ""},
      {"an empty pipe", Input::pipe, "", ReadFault::none, ""},
      {"a pipe of exactly the limit", Input::pipe, std::string(16, 'x'), ReadFault::none, ""},
      {"a pipe above the limit", Input::pipe, std::string(17, 'x'), ReadFault::tooLong,
       "More than 16 bytes; a test file has at most 16 bytes"},
      {"/dev/zero, which never ends", Input::zeroDevice, "", ReadFault::tooLong,
       "More than 16 bytes; a test file has at most 16 bytes"},
      {"a file", Input::file, "abc", ReadFault::none, ""},
      {"a file above the limit", Input::file, std::string(100, 'x'), ReadFault::tooLong,
       "The file has 100 bytes; a test file has at most 16 bytes"},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Folder folder;
    int input = -1;
    if (c.input == Input::pipe) {
      int ends[2];
      ASSERT_EQ(::pipe(ends), 0);
      ASSERT_EQ(::write(ends[1], c.contents.data(), c.contents.size()), static_cast<ssize_t>(c.contents.size()));
      ::close(ends[1]);
      input = ends[0];
    } else {
      input = ::open(c.input == Input::file ? folder.file("input", c.contents).c_str() : "/dev/zero", O_RDONLY);
    }
    ASSERT_GE(input, 0);
    // "-" is standard input for the runner's arguments, so both ways in are read the same.
    for (const bool byName : {false, true}) {
      const Outcome got = inChild(
          [&] {
            return byName ? tavrin::io::readFileOrInput("-", kLimit) : tavrin::io::readStandardInput(kLimit);
          },
          input);
      EXPECT_TRUE(got.finished) << "the read did not return";
      EXPECT_EQ(got.fault, c.fault);
      EXPECT_EQ(got.cause, c.cause);
      EXPECT_EQ(got.bytes, c.fault == ReadFault::none ? c.contents : std::string());
      if (c.input != Input::zeroDevice) ::lseek(input, 0, SEEK_SET);  // a pipe is read once
      if (c.input == Input::pipe) break;
    }
    ::close(input);
  }
}

// A file read in pieces stops as the whole read does, and may be opened again.
struct PieceCase {
  const char* name;
  Kind kind;
  bool asInput;  // standard input rather than the path
  std::string contents;
  std::size_t piece;
  ReadFault fault;
  std::string cause;
};

TEST(BoundedRead, InPiecesTheSameChecksAndLimit) {
  const std::string sixteen = "0123456789abcdef";
  const PieceCase cases[] = {
      {"a file in pieces of 5", Kind::file, false, sixteen, 5, ReadFault::none, ""},
      {"a file in pieces of 1", Kind::file, false, "abc", 1, ReadFault::none, ""},
      {"a file above the limit", Kind::file, false, sixteen + "!", 5, ReadFault::tooLong,
       "The file has 17 bytes; a test file has at most 16 bytes"},
      {"a FIFO", Kind::fifo, false, "", 5, ReadFault::notRegularFile, "Not a regular file (a FIFO)"},
      {"/dev/zero on standard input", Kind::zeroDevice, true, "", 5, ReadFault::tooLong,
       "More than 16 bytes; a test file has at most 16 bytes"},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Folder folder;
    const FileCase made{c.name, c.kind, c.contents, Size::atMost, c.fault, c.cause};
    const std::string path = makePath(folder, made);
    const int input = c.asInput ? ::open(path.c_str(), O_RDONLY) : -1;
    // Two passes, as a reader that goes through a file twice makes; each reports what it got.
    const Outcome got = inChild(
        [&] {
          ReadResult result;
          tavrin::io::BoundedFile file;
          for (int pass = 0; pass < 2; ++pass) {
            if (!(c.asInput ? file.openStandardInput(kLimit) : file.open(path, kLimit))) {
              return ReadResult{result.bytes, file.fault(), file.cause()};
            }
            std::string piece(c.piece, '\0');
            for (long n; (n = file.read(piece.data(), piece.size())) != 0;) {
              if (n < 0) return ReadResult{result.bytes, file.fault(), file.cause()};
              if (static_cast<std::size_t>(n) > c.piece) return ReadResult{{}, ReadFault::system, "a piece too long"};
              result.bytes.append(piece, 0, static_cast<std::size_t>(n));
            }
            file.close();
          }
          return result;
        },
        input);
    if (input >= 0) ::close(input);
    EXPECT_TRUE(got.finished) << "the read did not return";
    EXPECT_EQ(got.fault, c.fault);
    EXPECT_EQ(got.cause, c.cause);
    if (c.fault == ReadFault::none) {
      EXPECT_EQ(got.bytes, c.contents + c.contents);
    } else {
      EXPECT_LE(got.bytes.size(), kLimit.bytes);  // what came before the fault, within the limit
    }
  }
}

TEST(BoundedRead, OnlyTheRunnersArgumentsTakeStandardInputForADash) {
  const Folder folder;
  folder.file("-", "from a file");
  const fs::path before = fs::current_path();
  fs::current_path(folder.path(""));
  const ReadResult named = tavrin::io::readFile("-", kLimit);
  fs::current_path(before);
  EXPECT_TRUE(named.ok()) << named.cause;
  EXPECT_EQ(named.bytes, "from a file");
  EXPECT_EQ(tavrin::io::inputName("-"), "standard input");
  EXPECT_EQ(tavrin::io::inputName("prog.asm"), "prog.asm");
}

}  // namespace
