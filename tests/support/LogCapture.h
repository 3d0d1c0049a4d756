#pragma once
// Keeps the game's log lines in memory for the life of a test (the console
// stays quiet), so a test can ask what was logged.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace sltest {

class LogCapture {
 public:
  // `defaultLevel`: the least level Has() counts when the caller names none.
  explicit LogCapture(sl::LogLevel defaultLevel = sl::LogLevel::Debug) : defaultLevel_(defaultLevel) {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
  }
  ~LogCapture() {
    sl::Log::ClearCaptured();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Has(std::string_view fragment) const { return sl::Log::CapturedContains(fragment, defaultLevel_); }
  bool Has(std::string_view fragment, sl::LogLevel atLeast) const { return sl::Log::CapturedContains(fragment, atLeast); }
  static bool Warned(std::string_view fragment) { return sl::Log::CapturedContains(fragment, sl::LogLevel::Warning); }
  // How many captured lines hold `fragment`, whatever their level.
  static int CountOf(std::string_view fragment) {
    int n = 0;
    for (const auto& m : sl::Log::Captured()) n += m.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
  static size_t Count(std::string_view fragment) { return static_cast<size_t>(CountOf(fragment)); }
  static bool Empty() { return sl::Log::Captured().empty(); }

 private:
  sl::LogLevel defaultLevel_;
};

}  // namespace sltest
