#pragma once
#include <filesystem>
#include <string>

namespace engine {

// An exclusive lock on a data directory, held for as long as the object lives,
// so that only one running game writes its files. The kernel drops the lock
// when the process ends, however it ends: a killed game never leaves it stale.
class DataDirLock {
 public:
  static constexpr const char* kFileName = "crowdguard.lock";

  // Tries once, never waits. Creates the directory and the lock file if needed.
  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Why the lock is not held: another instance has it, or the errno text of what failed.
  const std::string& reason() const { return reason_; }
  // True when the lock failed only because another instance holds it.
  bool heldElsewhere() const { return heldElsewhere_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string reason_;
};

}  // namespace engine
