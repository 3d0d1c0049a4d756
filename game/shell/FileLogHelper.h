#pragma once
// The log file of the run: every log message also goes to "current.log" in
// the persistent data directory, and the file of the previous run is kept as
// "previous.log" beside it (the one before that is dropped). The console and
// the other writers keep getting every message as before.
//
// Line format: "[{0}][{1}] {2}{4}{3}{4}": the device's local time as
// "yyyy-MM-dd HH:mm:ss.fff", the message kind ("Log", "Warning", "Error",
// "Exception"), the message ("<Empty Message>" when empty), the stack trace
// (empty for most messages) and a line break. UTF-8.
//
// The file is opened once, readable and writable by its user only (0600),
// and each line is written straight through, so the file is complete up to
// the last message even after a crash. Logging never stops the game: a file
// that cannot be opened or written loses the lines (counted, and told once on
// standard error, since a writer may not log itself) and is tried again at
// the next message.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/core/Log.h"

namespace game {

class FileLogHelper {
 public:
  using UtcNowFn = std::function<int64_t()>;
  using OffsetFn = std::function<int()>;

  static constexpr const char* kCurrentLog = "current.log";
  static constexpr const char* kPreviousLog = "previous.log";

  // Rotates the files and starts writing. Without clocks the device's system
  // clock and its local time zone are used.
  explicit FileLogHelper(const std::string& persistentDataPath, UtcNowFn utcNowMs = {}, OffsetFn offsetMinutes = {});
  ~FileLogHelper();
  FileLogHelper(const FileLogHelper&) = delete;
  FileLogHelper& operator=(const FileLogHelper&) = delete;

  const std::string& CurrentLogPath() const { return currentLogPath; }
  const std::string& PreviousLogPath() const { return previousLogPath; }
  // Lines that could not be written to the file.
  int64_t LostLines() const;
  bool IsOpen() const;

  // The line of one message, as written to the file.
  static std::string FormatLine(const sl::LogMessage& message, int64_t utcMs, int offsetMinutes);
  static const char* KindName(sl::LogLevel level);

 private:
  void Write(const sl::LogMessage& message);
  bool OpenFile();
  void CloseFile();

  std::string currentLogPath;
  std::string previousLogPath;
  UtcNowFn utcNow_;
  OffsetFn offset_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  int writerId_ = 0;
  int64_t lost_ = 0;
  bool toldFailure_ = false;
};

}  // namespace game
