#include "cli/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "io/OutputCheck.h"

namespace tavrin::cli {

namespace {

bool failWith(std::string& error, const std::string& path, int code) {
  error = path + ": " + std::strerror(code);
  return false;
}

}  // namespace

bool readFile(const std::string& path, const io::Limit& limit, std::string& bytes, std::string& error,
              io::Size size) {
  io::ReadResult read = io::readFileOrInput(path, limit, size);
  if (!read.ok()) {
    bytes.clear();
    error = io::inputName(path) + ": " + read.cause;
    return false;
  }
  bytes = std::move(read.bytes);
  return true;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string& error) {
  if (const std::string cause = io::whyWritingWouldWait(path); !cause.empty()) {
    error = path + ": " + cause;
    return false;
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return failWith(error, path, errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const int code = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) return failWith(error, path, written ? errno : code);
  return true;
}

}  // namespace tavrin::cli
