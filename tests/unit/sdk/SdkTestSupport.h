/*
 * Puts SDK tests on manual time: SdkTest builds a runtime on it, and Steps and Pass move the time
 * before stepping, since queued answers are delivered by a runtime step. AdLog turns ad callbacks
 * into one ordered list of strings that tests can compare whole. A derived fixture that overrides
 * SetUp has to call this one first, or runtime_ stays null.
 */
#pragma once
// A runtime whose real time the test moves, and a listener that writes down
// every ad answer it hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/RewardVideoAd.h"

namespace sdktest {

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    time_ = std::make_shared<sl::ManualTimeSource>(50.0);
    sl::RuntimeOptions o;
    // One source for both clocks keeps elapsed and wall time in agreement.
    o.monotonic = time_;
    o.wall = time_;
    runtime_ = std::make_unique<sl::Runtime>(o);
    runtime_->Step();
  }
  void TearDown() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      time_->Advance(0.02);
      runtime_->Step();
    }
  }
  // One step however long the jump, unlike Steps, which runs n steps of 0.02 s.
  void Pass(double seconds) {
    time_->Advance(seconds);
    runtime_->Step();
  }

  std::shared_ptr<sl::ManualTimeSource> time_;
  std::unique_ptr<sl::Runtime> runtime_;
};

// Every answer as "Kind" (with values where they have some).
struct AdLog {
  std::vector<std::string> answers;

  sl::sdk::RewardAdListener Listener() {
    sl::sdk::RewardAdListener l;
    // The callbacks hold a pointer to this log, so it must stay in place for as long as they can
    // be called.
    auto note = [this](const char* what) { return [this, what] { answers.push_back(what); }; };
    l.onLoaded = note("Loaded");
    l.onCached = note("Cached");
    l.onLoadError = [this](int code, const std::string& msg) {
      answers.push_back("LoadError(" + std::to_string(code) + "," + msg + ")");
    };
    l.onShown = note("Shown");
    l.onClicked = note("Clicked");
    l.onClosed = note("Closed");
    l.onRewardVerified = [this](bool ok, float amount, const std::string& name) {
      // The cast drops any fraction, so an amount of 5.0 reads "5".
      answers.push_back(std::string("Reward(") + (ok ? "true" : "false") + "," +
                        std::to_string(static_cast<int>(amount)) + "," + name + ")");
    };
    l.onVideoError = note("VideoError");
    l.onVideoCompleted = note("VideoCompleted");
    l.onSkipped = note("Skipped");
    return l;
  }
};

}  // namespace sdktest
