#pragma once
// Keeps one copy of the game per save folder. Two copies on one folder would
// each write their whole progress back over the other's; the second copy is
// told the folder is taken instead. The lock is an OS lock on a file in the
// folder, so it goes with the process however that ends.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SaveDirLock {
public:
  enum class Outcome { Locked, InUse, Failed };

  // Takes the folder's lock, creating the folder and its lock file when
  // missing. InUse when another process holds it; Failed (with `reason`) when
  // the lock cannot be had at all. Nothing in the folder is changed on InUse.
  static Outcome Acquire(const std::filesystem::path& saveDir, std::unique_ptr<SaveDirLock>& lock, std::string& reason);

  ~SaveDirLock();
  SaveDirLock(const SaveDirLock&) = delete;
  SaveDirLock& operator=(const SaveDirLock&) = delete;

  // saveDir / "progress.lock".
  static std::filesystem::path LockFilePath(const std::filesystem::path& saveDir);

private:
  explicit SaveDirLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
