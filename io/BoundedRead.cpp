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
#include <utility>

namespace tavrin::io {

namespace {

// The first buffer for input of unknown length; it doubles as it fills.
constexpr std::size_t kFirstBuffer = std::size_t{64} << 10;

std::string withLimit(const std::string& cause, const Limit& limit) {
  return limit.words.empty() ? cause : cause + "; " + std::string(limit.words);
}

std::string notRegular(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "a special file";
  return std::string("Not a regular file (") + kind + ")";
}

ReadResult refused(ReadFault fault, std::string cause) {
  ReadResult result;
  result.fault = fault;
  result.cause = std::move(cause);
  return result;
}

// The whole of an open file into `result.bytes`, the buffer sized by the file's length.
ReadResult readWhole(BoundedFile& file, const Limit& limit, Size size) {
  ReadResult result;
  std::string& bytes = result.bytes;
  std::size_t have = 0;
  // The file reads no more than one byte past its limit, and the buffer grows no further.
  const std::size_t most = limit.bytes < std::numeric_limits<std::size_t>::max() ? limit.bytes + 1 : limit.bytes;
  try {
    // Room for one byte past the length, so that the end is seen without a second buffer.
    const std::size_t known = file.sizeWhenOpened();
    bytes.resize(std::min(known > 0 ? known + 1 : kFirstBuffer, most));
    while (true) {
      if (have == bytes.size()) bytes.resize(std::min(std::max(bytes.size() * 2, std::size_t{1}), most));
      const long n = file.read(bytes.data() + have, bytes.size() - have);
      if (n < 0) return refused(file.fault(), file.cause());
      if (n == 0) break;
      have += static_cast<std::size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    return refused(ReadFault::system, std::strerror(ENOMEM));
  }
  bytes.resize(have);
  if (size == Size::exactly && have < limit.bytes) {
    return refused(ReadFault::tooShort, withLimit("The file has " + std::to_string(have) + " bytes", limit));
  }
  return result;
}

ReadResult readOpened(BoundedFile& file, bool opened, const Limit& limit, Size size) {
  if (opened) return readWhole(file, limit, size);
  // A thing of the wrong kind given for a file of an exact size is told what to give.
  if (file.fault() == ReadFault::notRegularFile && size == Size::exactly) {
    return refused(file.fault(), withLimit(file.cause(), limit));
  }
  return refused(file.fault(), file.cause());
}

}  // namespace

bool BoundedFile::fail(ReadFault fault, std::string cause) {
  close();
  fault_ = fault;
  cause_ = std::move(cause);
  return false;
}

bool BoundedFile::open(const std::string& path, const Limit& limit) {
  close();
  // Without O_NONBLOCK, opening a FIFO would wait for a writer, and a serial line for its carrier.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    const int code = errno;
    // A socket cannot be opened at all; say what it is rather than "No such device or address".
    struct stat info {};
    if (code == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      return fail(ReadFault::notRegularFile, notRegular(info.st_mode));
    }
    return fail(ReadFault::system, std::strerror(code));
  }
  owned_ = true;
  return start(limit);
}

bool BoundedFile::openStandardInput(const Limit& limit) {
  close();
  fd_ = STDIN_FILENO;
  owned_ = false;
  return start(limit);
}

// Takes the type from the open descriptor, so that it cannot change between the look and
// the read.
bool BoundedFile::start(const Limit& limit) {
  limit_ = limit;
  total_ = 0;
  sizeWhenOpened_ = 0;
  fault_ = ReadFault::none;
  cause_.clear();
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return fail(ReadFault::system, std::strerror(errno));
  const bool regular = S_ISREG(info.st_mode);
  if (!regular && owned_) return fail(ReadFault::notRegularFile, notRegular(info.st_mode));
  if (regular && info.st_size > 0) sizeWhenOpened_ = static_cast<std::size_t>(info.st_size);
  // A file already longer than the limit is refused unread.
  if (sizeWhenOpened_ > limit.bytes) {
    return fail(ReadFault::tooLong,
                withLimit("The file has " + std::to_string(sizeWhenOpened_) + " bytes", limit));
  }
  // A regular file never blocks; reading it as usual keeps it that way on every file system.
  if (owned_) {
    if (const int flags = ::fcntl(fd_, F_GETFL); flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  }
  return true;
}

long BoundedFile::read(char* buffer, std::size_t size) {
  if (fd_ < 0) return fault_ == ReadFault::none ? 0 : -1;
  // One byte more than the limit tells a file at the limit from a longer one; never more.
  const std::size_t room = limit_.bytes < std::numeric_limits<std::size_t>::max() - total_
                               ? limit_.bytes + 1 - total_
                               : std::numeric_limits<std::size_t>::max();
  const std::size_t want = std::min({size, room, std::size_t{std::numeric_limits<long>::max()}});
  while (true) {
    const ssize_t n = ::read(fd_, buffer, want);
    if (n >= 0) {
      total_ += static_cast<std::size_t>(n);
      // Standard input, or a file that grew while it was read.
      if (total_ > limit_.bytes) {
        fail(ReadFault::tooLong, withLimit("More than " + std::to_string(limit_.bytes) + " bytes", limit_));
        return -1;
      }
      return static_cast<long>(n);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Standard input left non-blocking by whoever gave it: wait as a blocking read would.
      pollfd wait{fd_, POLLIN, 0};
      ::poll(&wait, 1, -1);
    } else if (errno != EINTR) {
      fail(ReadFault::system, std::strerror(errno));
      return -1;
    }
  }
}

void BoundedFile::close() {
  if (fd_ >= 0 && owned_) ::close(fd_);
  fd_ = -1;
  owned_ = false;
}

ReadResult readFile(const std::string& path, const Limit& limit, Size size) {
  BoundedFile file;
  const bool opened = file.open(path, limit);
  return readOpened(file, opened, limit, size);
}

ReadResult readStandardInput(const Limit& limit, Size size) {
  BoundedFile file;
  const bool opened = file.openStandardInput(limit);
  return readOpened(file, opened, limit, size);
}

ReadResult readFileOrInput(const std::string& path, const Limit& limit, Size size) {
  return path == "-" ? readStandardInput(limit, size) : readFile(path, limit, size);
}

std::string inputName(const std::string& path) { return path == "-" ? "standard input" : path; }

}  // namespace tavrin::io
