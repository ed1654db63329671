#include "cli/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace tavrin::cli {

namespace {

bool failWith(std::string& error, const std::string& path, int code) {
  error = path + ": " + std::strerror(code);
  return false;
}

bool readStream(std::FILE* in, std::string& bytes) {
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
  return std::ferror(in) == 0;
}

}  // namespace

bool readFile(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  if (path == "-") {
    if (!readStream(stdin, bytes)) return failWith(error, "standard input", errno);
    return true;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return failWith(error, path, errno);
  if (S_ISDIR(info.st_mode)) return failWith(error, path, EISDIR);
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return failWith(error, path, errno);
  const bool ok = readStream(in, bytes);
  const int code = errno;
  std::fclose(in);
  if (!ok) return failWith(error, path, code);
  return true;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return failWith(error, path, errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const int code = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) return failWith(error, path, written ? errno : code);
  return true;
}

}  // namespace tavrin::cli
