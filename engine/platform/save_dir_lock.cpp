#include "engine/platform/save_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

std::filesystem::path SaveDirLock::LockFilePath(const std::filesystem::path& saveDir) {
  return saveDir / "progress.lock";
}

SaveDirLock::Outcome SaveDirLock::Acquire(const std::filesystem::path& saveDir, std::unique_ptr<SaveDirLock>& lock,
                                          std::string& reason) {
  lock.reset();
  std::error_code ec;
  std::filesystem::create_directories(saveDir, ec);
  if (ec) {
    reason = "cannot create the folder: " + ec.message();
    return Outcome::Failed;
  }
  const std::string file = LockFilePath(saveDir).string();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder or lock file the player may not write still locks for reading.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot open " + file + ": " + std::strerror(errno);
    return Outcome::Failed;
  }
  // flock, not fcntl: the store's own SQLite locks are fcntl locks, which a
  // process would drop on closing any descriptor of the file.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Outcome::InUse;
    reason = "cannot lock " + file + ": " + std::strerror(error);
    return Outcome::Failed;
  }
  lock.reset(new SaveDirLock(fd));
  return Outcome::Locked;
}

SaveDirLock::~SaveDirLock() { ::close(fd_); }

}  // namespace engine
