#pragma once

#include <string>

#include "io/BoundedRead.h"
#include "io/Limits.h"

namespace tavrin::cli {

// Reads a whole file ("-" is standard input) of at most `limit.bytes` bytes, or of
// exactly that many with io::Size::exactly, into `bytes`: anything but a regular file or
// standard input is refused without waiting on it. On failure returns false with `error`
// naming the file and the cause.
bool readFile(const std::string& path, const io::Limit& limit, std::string& bytes, std::string& error,
              io::Size size = io::Size::atMost);

// Writes `bytes` to a file, replacing it. On failure returns false with `error` set.
bool writeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace tavrin::cli
