/*
 * Keeps one process-wide log state and hands accepted messages on to its outputs. The level
 * shortcuts go to Write, which filters by the minimum level and then, under the state's mutex,
 * sends the message to stderr, to the in-memory capture and to the registered writers, in that
 * order. The other setters and the capture readers take the same mutex, while the minimum level is
 * an atomic that is read and set without it.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <map>

namespace sl {
namespace {

struct LogState {
  std::mutex mutex;
  // Keyed by a rising id, so writers run in the order they were added.
  std::map<int, Log::Writer> writers;
  int nextId = 1;
  std::atomic<int> minLevel{static_cast<int>(LogLevel::Info)};
  bool console = true;
  bool capture = false;
  std::deque<LogMessage> captured;
  bool inWrite = false;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging may run during exit
  return *state;
}

// Bounds the memory the capture takes: message 20001 pushes out the oldest one.
constexpr size_t kCaptureLimit = 20000;

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Fatal: return "Fatal";
  }
  return "Info";
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Fatal(std::string_view text) { Write(LogLevel::Fatal, text); }

void Log::Write(LogLevel level, std::string_view text, std::string_view stack) {
  LogState& s = State();
  // Checked before locking, so a filtered message costs neither the lock nor the string copies.
  if (static_cast<int>(level) < s.minLevel.load()) return;
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.inWrite) return;  // a writer that logs would recurse; drop it
  s.inWrite = true;
  LogMessage msg{level, std::string(text), std::string(stack)};
  if (s.console) {
    // The stack is not printed here; the capture and the writers get it within msg.
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), msg.text.c_str());
  }
  if (s.capture) {
    s.captured.push_back(msg);
    if (s.captured.size() > kCaptureLimit) s.captured.pop_front();
  }
  for (auto& [id, writer] : s.writers) {
    try {
      writer(msg);
    } catch (...) {
      // A broken writer must never take the game down.
    }
  }
  s.inWrite = false;
}

int Log::AddWriter(Writer writer) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextId++;
  s.writers[id] = std::move(writer);
  return id;
}

// Takes the mutex that Write holds while writers run, so on return the removed writer is neither
// running nor called again. An unknown id changes nothing.
void Log::RemoveWriter(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.writers.erase(id);
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = static_cast<int>(level); }
LogLevel Log::MinLevel() { return static_cast<LogLevel>(State().minLevel.load()); }

void Log::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.console = enabled;
}

void Log::SetCaptureEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.capture = enabled;
  // Switching capture off also drops what was kept, so read Captured first.
  if (!enabled) s.captured.clear();
}

std::vector<LogMessage> Log::Captured() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return {s.captured.begin(), s.captured.end()};
}

void Log::ClearCaptured() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.captured.clear();
}

// An empty fragment matches any kept message that reaches the level.
bool Log::CapturedContains(std::string_view fragment, LogLevel atLeast) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const auto& m : s.captured) {
    if (m.level >= atLeast && m.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace sl
