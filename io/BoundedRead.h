#pragma once

// Reading files from outside the program, bounded, whole or in pieces: every file a
// command names or the window opens is read here, so none can block the program or grow
// it without end.
//
// Only a regular file is read. Anything else (a FIFO, a device such as /dev/zero, a
// socket, a folder) is refused at once, without waiting for a writer: the file is opened
// without blocking and its type taken from the open descriptor, so it cannot change
// between the check and the read. At most one byte more than the limit is read, so a
// file that grows while it is read, or standard input that never ends, stops there.
// Standard input is the one thing besides a regular file that may be read, bounded the
// same way.

#include <string>

#include "io/Limits.h"

namespace tavrin::io {

enum class ReadFault {
  none,
  system,          // the file cannot be opened or read: the system's cause
  notRegularFile,  // a FIFO, a device, a socket, a folder
  tooLong,         // more bytes than the limit
  tooShort,        // fewer bytes than a file of an exact size must have
};

// A whole file, or why it was not read.
struct ReadResult {
  std::string bytes;
  ReadFault fault = ReadFault::none;
  // Why, when there is a fault: a sentence without the file's name, as the system words
  // its causes ("No such file or directory", "Not a regular file (a FIFO)", "The file has
  // 5000000 bytes; a source has at most 4 MiB").
  std::string cause;

  bool ok() const { return fault == ReadFault::none; }
};

// A file opened for reading in pieces, with the checks and the limit of readFile, for a
// reader that goes through a long file a piece at a time instead of keeping it whole.
// The limit's words are kept as a view: they must outlive the file.
class BoundedFile {
 public:
  BoundedFile() = default;
  ~BoundedFile() { close(); }
  BoundedFile(const BoundedFile&) = delete;
  BoundedFile& operator=(const BoundedFile&) = delete;

  // Opens the regular file at `path` ("-" is a file of that name here). False, with
  // fault() and cause(), for what readFile refuses before reading: anything but a
  // regular file, a file that cannot be opened, a file already longer than the limit.
  bool open(const std::string& path, const Limit& limit);
  // Standard input, bounded the same way; it stays open after close().
  bool openStandardInput(const Limit& limit);
  // Up to `size` bytes into `buffer`: the count, 0 at the end, or -1 with fault() and
  // cause() when reading fails or the file has passed its limit (it is then closed).
  long read(char* buffer, std::size_t size);
  void close();

  // The file's length when it was opened; 0 when not known (a pipe).
  std::size_t sizeWhenOpened() const { return sizeWhenOpened_; }
  ReadFault fault() const { return fault_; }
  const std::string& cause() const { return cause_; }

 private:
  bool fail(ReadFault fault, std::string cause);
  bool start(const Limit& limit);

  int fd_ = -1;
  bool owned_ = false;
  Limit limit_;
  std::size_t sizeWhenOpened_ = 0;
  std::size_t total_ = 0;
  ReadFault fault_ = ReadFault::none;
  std::string cause_;
};

// Whether a read takes any length up to the limit or exactly the limit.
enum class Size { atMost, exactly };

// The whole regular file at `path` ("-" is a file of that name here).
ReadResult readFile(const std::string& path, const Limit& limit, Size size = Size::atMost);

// Standard input, to its end.
ReadResult readStandardInput(const Limit& limit, Size size = Size::atMost);

// Standard input for "-", the file at `path` otherwise: the runner's arguments.
ReadResult readFileOrInput(const std::string& path, const Limit& limit, Size size = Size::atMost);

// What messages call what readFileOrInput reads: "standard input" for "-", else the path.
std::string inputName(const std::string& path);

}  // namespace tavrin::io
