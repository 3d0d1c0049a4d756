/*
 * Takes the lock without waiting and then records the process id; any failure leaves `fd_` at -1
 * and the reason in `error_`.
 */
#include "InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

InstanceLock::InstanceLock(const std::string& dataDirectory) {
  const std::string path = (std::filesystem::path(dataDirectory) / kFileName).string();
  // No O_TRUNC, since a losing process would wipe the holder's id; O_CLOEXEC stops an exec'd
  // program from keeping the lock alive.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error_ = "cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    elsewhere_ = errno == EWOULDBLOCK;
    error_ = elsewhere_ ? "another game holds " + path : "cannot lock " + path + ": " + std::strerror(errno);
    ::close(fd_);
    // Makes Held() false and keeps the destructor from closing twice.
    fd_ = -1;
    return;
  }
  // The holder's process id, for whoever wonders which game it is.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] ssize_t n = ::pwrite(fd_, pid.data(), pid.size(), 0);
  }
}

InstanceLock::~InstanceLock() {
  // Closing drops the lock; the file stays.
  if (fd_ >= 0) ::close(fd_);
}
