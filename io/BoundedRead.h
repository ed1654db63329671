#pragma once

// Reading a whole file from outside the program, bounded: every file a command names or
// the window opens is read here, so none can block the program or grow it without end.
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
