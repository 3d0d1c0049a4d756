#pragma once
// A runtime under a hand-driven clock with a scene on it, and a behaviour that
// writes down every call it gets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"

namespace scenetest {

using Journal = std::vector<std::string>;

class Probe : public sl::Cloneable<Probe, sl::Behaviour> {
 public:
  explicit Probe(Journal* journal = nullptr, std::string tag = {}) : journal_(journal), tag_(std::move(tag)) {}

  // Optional extra work per call, run after the call is written down.
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
  int updates = 0;

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override {
    ++updates;
    Note("Update", onUpdate);
  }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  void Note(const char* what, const std::function<void(Probe&)>& extra) {
    if (journal_) journal_->push_back(tag_ + "." + what);
    if (extra) extra(*this);
  }
  Journal* journal_;
  std::string tag_;
};

class SceneTest : public ::testing::Test {
 protected:
  static sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& time) {
    sl::RuntimeOptions o;
    o.monotonic = time;
    o.wall = time;
    return o;
  }

  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
  }
  void TearDown() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  // One frame after `seconds` of real time.
  void Frame(double seconds = 0.1) {
    time->Advance(seconds);
    runtime.Step();
  }
  void Frames(int n, double seconds = 0.1) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }

  Journal journal;  // outlives the runtime, whose teardown may still write
  std::shared_ptr<sl::ManualTimeSource> time = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime runtime{Options(time)};
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
};

// Only the entries that end in `what` (".Update", ...), in order.
inline Journal Only(const Journal& journal, const std::string& what) {
  Journal out;
  for (const auto& line : journal) {
    if (line.size() >= what.size() && line.compare(line.size() - what.size(), what.size(), what) == 0) {
      out.push_back(line);
    }
  }
  return out;
}

}  // namespace scenetest
