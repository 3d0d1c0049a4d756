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
#include "tests/support/LogCapture.h"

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

using LogCapture = sltest::LogCapture;

using TempDir = sltest::TempDir;

}  // namespace fwtest
