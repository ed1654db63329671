#pragma once

#include <string>

namespace tavrin::cli {

// Reads a whole file ("-" is standard input) into `bytes`. On failure returns false
// with `error` naming the file and the cause.
bool readFile(const std::string& path, std::string& bytes, std::string& error);

// Writes `bytes` to a file, replacing it. On failure returns false with `error` set.
bool writeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace tavrin::cli
