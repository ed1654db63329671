#include "io/BoundedRead.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace tavrin::io {

namespace {

// The first buffer for input of unknown length; it doubles as it fills.
constexpr std::size_t kFirstBuffer = std::size_t{64} << 10;

ReadResult refused(ReadFault fault, std::string cause) {
  ReadResult result;
  result.fault = fault;
  result.cause = std::move(cause);
  return result;
}

ReadResult systemFault(int code) { return refused(ReadFault::system, std::strerror(code)); }

std::string withLimit(const std::string& cause, const Limit& limit) {
  return limit.words.empty() ? cause : cause + "; " + std::string(limit.words);
}

ReadResult notRegular(mode_t mode, const Limit& limit, Size size) {
  if (S_ISDIR(mode)) return refused(ReadFault::notRegularFile, std::strerror(EISDIR));
  const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "a special file";
  std::string cause = std::string("Not a regular file (") + kind + ")";
  // A file of an exact size says which, so that a device given as one is told what to give.
  if (size == Size::exactly) cause = withLimit(cause, limit);
  return refused(ReadFault::notRegularFile, std::move(cause));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads `fd` to its end into `bytes`, but never more than `most` bytes; `expected` is the
// length the file had when it was opened (0 when unknown), which sizes the first buffer.
// Returns 0, or the errno of a failed read.
int readAtMost(int fd, std::size_t most, std::size_t expected, std::string& bytes) {
  bytes.clear();
  std::size_t have = 0;
  try {
    // Room for one byte past the expected end, so that the end is seen without a second buffer.
    bytes.resize(std::min(most, expected > 0 ? expected + 1 : kFirstBuffer));
    while (have < most) {
      if (have == bytes.size()) bytes.resize(std::min(most, bytes.size() * 2));
      const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
      if (n > 0) {
        have += static_cast<std::size_t>(n);
      } else if (n == 0) {
        break;
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // Standard input left non-blocking by whoever gave it: wait for it as a blocking read would.
        pollfd wait{fd, POLLIN, 0};
        ::poll(&wait, 1, -1);
      } else if (errno != EINTR) {
        return errno;
      }
    }
  } catch (const std::bad_alloc&) {
    bytes = std::string();
    return ENOMEM;
  }
  bytes.resize(have);
  return 0;
}

// The whole of `fd`, already known to be a regular file or standard input.
ReadResult readOpen(int fd, const struct stat& info, const Limit& limit, Size size) {
  const bool regular = S_ISREG(info.st_mode);
  const std::size_t expected = regular && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  // One byte more than the limit tells a file at the limit from a longer one.
  const std::size_t most =
      limit.bytes < std::numeric_limits<std::size_t>::max() ? limit.bytes + 1 : limit.bytes;
  // A file already longer than the limit is refused unread.
  if (expected > limit.bytes) {
    return refused(ReadFault::tooLong, withLimit("The file has " + std::to_string(expected) + " bytes", limit));
  }
  ReadResult result;
  if (const int code = readAtMost(fd, most, expected, result.bytes); code != 0) return systemFault(code);
  // Standard input, or a file that grew while it was read.
  if (result.bytes.size() > limit.bytes) {
    return refused(ReadFault::tooLong, withLimit("More than " + std::to_string(limit.bytes) + " bytes", limit));
  }
  if (size == Size::exactly && result.bytes.size() < limit.bytes) {
    return refused(ReadFault::tooShort,
                   withLimit("The file has " + std::to_string(result.bytes.size()) + " bytes", limit));
  }
  return result;
}

}  // namespace

ReadResult readFile(const std::string& path, const Limit& limit, Size size) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer, and a serial line for its carrier.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int code = errno;
    // A socket cannot be opened at all; say what it is rather than "No such device or address".
    struct stat info {};
    if (code == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      return notRegular(info.st_mode, limit, size);
    }
    return systemFault(code);
  }
  const Descriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return systemFault(errno);
  if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode, limit, size);
  // A regular file never blocks; reading it as usual keeps it that way on every file system.
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return readOpen(fd, info, limit, size);
}

ReadResult readStandardInput(const Limit& limit, Size size) {
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) != 0) return systemFault(errno);
  return readOpen(STDIN_FILENO, info, limit, size);
}

ReadResult readFileOrInput(const std::string& path, const Limit& limit, Size size) {
  return path == "-" ? readStandardInput(limit, size) : readFile(path, limit, size);
}

std::string inputName(const std::string& path) { return path == "-" ? "standard input" : path; }

}  // namespace tavrin::io
