#pragma once
// Shared pieces of the framework tests: a runtime on a manual clock, a
// temporary folder, and a log capture that is switched off again afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "tests/support/TestFiles.h"

namespace fwtest {

inline sl::RuntimeOptions ManualOptions(const std::shared_ptr<sl::ManualTimeSource>& src, double fixedDelta = 0.1) {
  sl::RuntimeOptions o;
  o.monotonic = src;
  o.wall = src;
  o.fixedDelta = fixedDelta;
  return o;
}

// Steps that also move the manual clock by the fixed delta.
class ManualRuntime {
 public:
  explicit ManualRuntime(double delta = 0.1)
      : src_(std::make_shared<sl::ManualTimeSource>()), rt_(ManualOptions(src_, delta)), delta_(delta) {}
  sl::Runtime& rt() { return rt_; }
  sl::ManualTimeSource& time() { return *src_; }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      src_->Advance(delta_);
      rt_.Step();
    }
  }

 private:
  std::shared_ptr<sl::ManualTimeSource> src_;
  sl::Runtime rt_;
  double delta_;
};

class LogCapture {
 public:
  LogCapture() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
  }
  ~LogCapture() {
    sl::Log::ClearCaptured();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  bool Has(const std::string& fragment, sl::LogLevel atLeast = sl::LogLevel::Debug) const {
    return sl::Log::CapturedContains(fragment, atLeast);
  }
  int CountOf(const std::string& fragment) const {
    int n = 0;
    for (const auto& m : sl::Log::Captured()) n += m.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
};

using TempDir = sltest::TempDir;

}  // namespace fwtest
