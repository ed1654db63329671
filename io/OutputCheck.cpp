#include "io/OutputCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavrin::io {

std::string whyWritingWouldWait(const std::string& path) {
  // Opening a FIFO for writing waits for a reader; without blocking it fails at once with
  // ENXIO instead. Without O_CREAT a new name is left to the writer to create.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  struct stat info {};
  if (errno == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
    return "Not a regular file (a FIFO that nobody reads)";
  }
  // Any other failure is the writer's to report, with its own cause.
  return {};
}

}  // namespace tavrin::io
