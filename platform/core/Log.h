#pragma once
// Process-wide logging. Everything in the platform and the game logs through
// here; writers (console, file) and hooks are plugged in by whoever owns them.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

const char* LogLevelName(LogLevel level);

struct LogMessage {
  LogLevel level;
  std::string text;
  std::string stack;  // empty unless the caller supplied one
};

class Log {
 public:
  using Writer = std::function<void(const LogMessage&)>;

  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Fatal(std::string_view text);
  static void Write(LogLevel level, std::string_view text, std::string_view stack = {});

  // Writers and hooks both see every message at or above the minimum level.
  // Returns an id for removal. Calls are serialised by one mutex, so a writer
  // never sees two messages at once; a writer must not log itself.
  static int AddWriter(Writer writer);
  static void RemoveWriter(int id);

  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();

  // The console writer is on by default; tests and the headless game may
  // silence it.
  static void SetConsoleEnabled(bool enabled);

  // Keeps the last messages in memory; tests read them to assert on log lines.
  static void SetCaptureEnabled(bool enabled);
  static std::vector<LogMessage> Captured();
  static void ClearCaptured();
  static bool CapturedContains(std::string_view fragment, LogLevel atLeast = LogLevel::Debug);
};

}  // namespace sl
