/*
 * Takes a non-blocking exclusive flock on a file in the directory and keeps its descriptor open
 * for as long as the lock is held.
 */
#include "engine/core/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error is dropped here: if the directory is missing, the open below fails and gives the
  // reason.
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path file = dir / kFileName;
  // Never through a link: the lock file is ours alone.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    reason_ = std::string("cannot create ") + file.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  // Saved first, since close may overwrite errno.
  int error = errno;
  ::close(fd_);
  fd_ = -1;
  heldElsewhere_ = error == EWOULDBLOCK;
  reason_ = heldElsewhere_ ? "another Crowdguard is running on " + dir.string()
                           : std::string("cannot lock ") + file.string() + ": " + std::strerror(error);
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
