#pragma once
// One game per data directory: two would each start a local game server on
// the same database and overwrite each other's player store. The lock is an
// flock on "stagelight.lock" in the directory, held for the life of this
// object; the system drops it when the process ends, however it ends, so a
// killed game never leaves a stale lock behind.
#include <string>

class InstanceLock {
 public:
  static constexpr const char* kFileName = "stagelight.lock";

  explicit InstanceLock(const std::string& dataDirectory);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds the directory (or the lock file cannot
  // be made; `Error` says which).
  bool Held() const { return fd_ >= 0; }
  bool HeldElsewhere() const { return elsewhere_; }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  bool elsewhere_ = false;
  std::string error_;
};
