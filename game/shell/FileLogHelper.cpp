/*
 * Mirrors log messages into a file and keeps the former run's file beside it. The constructor
 * rotates the two files, opens the new one and then registers Write with sl::Log; Write formats
 * each message it is handed and pushes the line out, reopening the file when an earlier failure
 * closed it. mutex_ guards the descriptor and the loss counter, which LostLines and IsOpen also
 * read. OpenFile and CloseFile take no lock themselves, so their callers must hold it.
 */
#include "game/shell/FileLogHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/DateTime.h"

namespace game {

namespace {

// An empty directory stays empty, so the result is then the bare file name.
std::string JoinPath(std::string dir, const char* file) {
  std::replace(dir.begin(), dir.end(), '\\', '/');
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir + file;
}

int64_t SystemUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// tm_gmtoff counts seconds east of UTC, so 19800 gives 330 minutes. If the local time cannot be
// read, 0 leaves the stamps in UTC.
int SystemOffsetMinutes() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

const char* FileLogHelper::KindName(sl::LogLevel level) {
  switch (level) {
    case sl::LogLevel::Debug:
    case sl::LogLevel::Info:
      return "Log";
    case sl::LogLevel::Warning:
      return "Warning";
    case sl::LogLevel::Error:
      return "Error";
    case sl::LogLevel::Fatal:
      return "Exception";
  }
  return "Log";
}

std::string FileLogHelper::FormatLine(const sl::LogMessage& message, int64_t utcMs, int offsetMinutes) {
  std::string time = sl::DateTime::FromUnixMs(utcMs, offsetMinutes).Format("yyyy-MM-dd HH:mm:ss.fff");
  std::string line;
  // The 16 covers the fixed parts at their longest: three for "[" and "][", nine for "Exception",
  // two for "] " and two line breaks.
  line.reserve(time.size() + message.text.size() + message.stack.size() + 16);
  line += '[';
  line += time;
  line += "][";
  line += KindName(message.level);
  line += "] ";
  line += message.text.empty() ? std::string("<Empty Message>") : message.text;
  line += '\n';
  line += message.stack;
  line += '\n';
  return line;
}

FileLogHelper::FileLogHelper(const std::string& persistentDataPath, UtcNowFn utcNowMs, OffsetFn offsetMinutes)
    : currentLogPath(JoinPath(persistentDataPath, kCurrentLog)),
      previousLogPath(JoinPath(persistentDataPath, kPreviousLog)),
      utcNow_(utcNowMs ? std::move(utcNowMs) : UtcNowFn(SystemUtcMs)),
      offset_(offsetMinutes ? std::move(offsetMinutes) : OffsetFn(SystemOffsetMinutes)) {
  // The previous run's file goes, this run's former file becomes it. A step
  // that fails only costs the old log; the run's own log still starts.
  std::string rotateError;
  // ENOENT is normal on a first run, when there is nothing to rotate yet, so it is not reported.
  if (::unlink(previousLogPath.c_str()) != 0 && errno != ENOENT) {
    rotateError = "cannot remove " + previousLogPath + ": " + std::strerror(errno);
  }
  // If this fails, the old file stays in place and OpenFile appends to it.
  if (::rename(currentLogPath.c_str(), previousLogPath.c_str()) != 0 && errno != ENOENT && rotateError.empty()) {
    rotateError = "cannot keep " + currentLogPath + " as " + previousLogPath + ": " + std::strerror(errno);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    OpenFile();
  }
  writerId_ = sl::Log::AddWriter([this](const sl::LogMessage& m) { Write(m); });
  // Logged after AddWriter so that the warning can reach the new file too, and outside the lock
  // above, since Write takes mutex_ itself.
  if (!rotateError.empty()) sl::Log::Warning("FileLogHelper: " + rotateError);
}

FileLogHelper::~FileLogHelper() {
  // Once RemoveWriter returns no message is being written (writers run under
  // the log's lock), so the file can close.
  sl::Log::RemoveWriter(writerId_);
  std::lock_guard<std::mutex> lock(mutex_);
  CloseFile();
}

bool FileLogHelper::OpenFile() {
  if (fd_ >= 0) return true;
  fd_ = ::open(currentLogPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  // A file left by an older build may have wider rights; the log is private.
  ::fchmod(fd_, 0600);
  return true;
}

void FileLogHelper::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FileLogHelper::Write(const sl::LogMessage& message) {
  std::string line;
  // The clocks may be supplied by the caller and may throw; the line is then stamped with system
  // time in UTC. Both run before mutex_ is taken.
  try {
    line = FormatLine(message, utcNow_(), offset_());
  } catch (...) {
    line = FormatLine(message, SystemUtcMs(), 0);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  bool ok = OpenFile();
  const char* data = line.data();
  size_t left = line.size();
  while (ok && left > 0) {
    ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // A write may take just part of the line, so the loop goes on with the rest.
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (ok) return;
  ++lost_;
  // Saved before CloseFile, because close may overwrite errno.
  int err = errno;
  // Start again from a fresh open at the next message (the folder may come
  // back, the disk may get space).
  CloseFile();
  if (!toldFailure_) {
    toldFailure_ = true;
    std::fprintf(stderr, "[Warning] the log file %s cannot be written (%s); lines are lost from the file.\n",
                 currentLogPath.c_str(), std::strerror(err));
  }
}

int64_t FileLogHelper::LostLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lost_;
}

bool FileLogHelper::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fd_ >= 0;
}

}  // namespace game
