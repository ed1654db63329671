#pragma once

// A look at a file the program is about to write (a report, a memory image), so that a
// FIFO nobody reads makes the write fail with a message instead of waiting for a reader
// for ever. Anything that can be written is left to the writer: a regular file, a new
// name, /dev/stdout, a pipe or a FIFO with a reader.

#include <string>

namespace tavrin::io {

// Why `path` cannot be opened for writing without waiting, or an empty text. Creates and
// changes nothing.
std::string whyWritingWouldWait(const std::string& path);

}  // namespace tavrin::io
