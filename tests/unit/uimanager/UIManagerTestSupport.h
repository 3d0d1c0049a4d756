/*
 * Lets a test open a form by its short name, move time on and compare the exact list of callbacks
 * that followed. An opening goes through the manager to the form helper, whose two functions make
 * a template and a numbered ProbeForm, and the probe appends to the journal that the fixture owns.
 * Loads finish during a step, so OpenNow() steps before it looks for the form. Take() empties the
 * journal, so a test calls it after its set-up to see only what the next action causes. Success
 * and failure events come through the event pool and are collected in separate lists.
 */
#pragma once
// A runtime on a hand-driven clock with a scene, an event pool, a resource
// manager over a temporary content folder and a UI manager whose forms write
// every callback they get into one journal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Scene.h"
#include "platform/uimanager/DefaultUIGroupHelper.h"
#include "platform/uimanager/SceneUIFormHelper.h"
#include "platform/uimanager/UIManager.h"
#include "tests/support/TestFiles.h"

namespace uitest {

using Journal = std::vector<std::string>;

// The pointer form of any_cast gives null on an empty value or another type instead of throwing.
// Only a std::string matches: a plain literal would be stored as const char* and read as empty, so
// tests wrap their text in std::string.
inline std::string UserText(const std::any& data) {
  if (const auto* s = std::any_cast<std::string>(&data)) return *s;
  return {};
}

// Writes "<name>#<instance>.<callback>" for every callback.
class ProbeForm : public sl::Cloneable<ProbeForm, sl::UIFormLogic> {
 public:
  // Name "A" and instance 2 give the tag "A#2".
  ProbeForm(Journal* journal, std::string name, int instance)
      : journal_(journal), tag_(std::move(name) + "#" + std::to_string(instance)) {}
  ProbeForm(const ProbeForm&) = default;

  const std::string& Tag() const { return tag_; }
  // Hooks a test may set. Each runs last in its callback, so whatever it triggers is journaled
  // after the callback's own entry.
  std::function<void(ProbeForm&)> onOpen, onUpdate, onClose, onResume, onPause;
  std::string lastOpenData, lastCloseData;
  // -1 means not updated yet, which a test can tell from a real elapsed time of 0.
  double lastElapsed = -1, lastRealElapsed = -1;
  int updates = 0;

  void OnInit(const std::any& userData) override {
    UIFormLogic::OnInit(userData);
    Note("OnInit");
  }
  void OnRecycle() override {
    UIFormLogic::OnRecycle();
    Note("OnRecycle");
  }
  void OnOpen(const std::any& userData) override {
    UIFormLogic::OnOpen(userData);
    lastOpenData = UserText(userData);
    Note("OnOpen");
    if (onOpen) onOpen(*this);
  }
  void OnClose(bool isShutdown, const std::any& userData) override {
    UIFormLogic::OnClose(isShutdown, userData);
    lastCloseData = UserText(userData);
    Note(isShutdown ? "OnClose(shutdown)" : "OnClose");
    if (onClose) onClose(*this);
  }
  void OnPause() override {
    UIFormLogic::OnPause();
    Note("OnPause");
    if (onPause) onPause(*this);
  }
  void OnResume() override {
    UIFormLogic::OnResume();
    Note("OnResume");
    if (onResume) onResume(*this);
  }
  void OnCover() override {
    UIFormLogic::OnCover();
    Note("OnCover");
  }
  void OnReveal() override {
    UIFormLogic::OnReveal();
    Note("OnReveal");
  }
  void OnRefocus(const std::any& userData) override {
    UIFormLogic::OnRefocus(userData);
    Note("OnRefocus(" + UserText(userData) + ")");
  }
  // Counted, not journaled: an entry for every frame would end up in every expected list.
  void OnUpdate(double elapsed, double realElapsed) override {
    ++updates;
    lastElapsed = elapsed;
    lastRealElapsed = realElapsed;
    if (onUpdate) onUpdate(*this);
  }
  void OnDepthChanged(int groupDepth, int depthInGroup) override {
    Note("OnDepthChanged(" + std::to_string(groupDepth) + "," + std::to_string(depthInGroup) + ")");
  }

 private:
  // A null journal is allowed and makes the probe silent.
  void Note(const std::string& what) {
    if (journal_) journal_->push_back(tag_ + "." + what);
  }
  Journal* journal_;
  std::string tag_;
};

class TempDir : public sltest::TempDir {
 public:
  TempDir() : sltest::TempDir("sl_uimanager_") {}
};

// The file's stem is also the name the logic is registered under, so FormPath("A") leads to the
// logic of "A".
inline std::string FormPath(const std::string& name) { return "Assets/GameResources/UI/UIPanel/" + name + ".json"; }

class UIManagerTest : public ::testing::Test {
 protected:
  UIManagerTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    // The captured log is shared by the whole process. Without this, a message from an earlier
    // test could satisfy CapturedContains.
    sl::Log::ClearCaptured();
    // The file text decides the outcome: the template function below refuses "broken" and accepts
    // anything else.
    for (const char* name : {"A", "B", "C", "D", "Broken"}) {
      dir.Write("content/" + FormPath(name), std::string(name) == "Broken" ? "broken" : "form");
    }
    sl::ResourceOptions ro;
    ro.contentRoot = dir.Path() + "/content";
    ro.mode = sl::ResourceMode::Editor;
    runtime.Emplace<sl::ResourceManager>(runtime, ro);
    // Called for a template, not for each instance, so two instances of one asset still leave
    // templatesMade at 1. A null result with error filled in makes the opening fail.
    auto helper = std::make_unique<sl::SceneUIFormHelper>(scene, [this](const sl::Asset& asset, sl::Scene& s,
                                                                        std::string& error) -> sl::GameObject* {
      ++templatesMade;
      if (asset.Text() == "broken") {
        error = "not a form layout";
        return nullptr;
      }
      sl::GameObject* root = s.CreateTemplate(sl::SceneUIFormHelper::FileStem(asset.Path()));
      root->CreateChild("Content");
      return root;
    });
    // LoadingUI has logic but no file, since it is opened from an asset in memory. Broken has a
    // file but no logic, since it fails before logic is needed.
    for (const char* name : {"A", "B", "C", "D", "LoadingUI"}) {
      std::string n = name;
      helper->RegisterFormLogic(n, [this, n] {
        // A missing map entry starts at 0, so the first instance of a name is number 1.
        auto p = std::make_unique<ProbeForm>(&journal, n, ++instances[n]);
        probes.push_back(p.get());
        return p;
      });
    }
    // Must come before the move, which leaves helper empty.
    sceneHelper = helper.get();
    ui.SetUIFormHelper(std::move(helper));
    // The depths 2, 3 and 4 are the first number in the OnDepthChanged entries.
    ui.AddUIGroup("Common", 2);
    ui.AddUIGroup("Pop", 3);
    ui.AddUIGroup("Top", 4);
    pool.Subscribe(sl::OpenUIFormSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      successes.push_back(static_cast<const sl::OpenUIFormSuccessEventArgs&>(e).SerialId);
    });
    pool.Subscribe(sl::OpenUIFormFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      const auto& f = static_cast<const sl::OpenUIFormFailureEventArgs&>(e);
      failures.push_back(f.UIFormAssetName + ":" + std::to_string(f.SerialId) + ":" + UserText(f.UserData));
    });
  }
  ~UIManagerTest() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  // Static because it runs while the members are still being initialised. The fixed step of 0.1
  // matches the 0.1 s that Step() advances.
  static sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& t) {
    sl::RuntimeOptions o;
    o.monotonic = t;
    o.wall = t;
    o.fixedDelta = 0.1;
    return o;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The clock moves first, so the frame that follows sees 0.1 s as elapsed.
      time->Advance(0.1);
      runtime.Step();
    }
  }
  // Opens and steps until it is open; returns its serial id.
  int OpenNow(const std::string& name, const std::string& group, bool pauseCovered = false, std::any data = {}) {
    auto id = ui.OpenUIForm(FormPath(name), group, 0, pauseCovered, std::move(data));
    EXPECT_TRUE(id.has_value());
    Step();
    EXPECT_TRUE(ui.HasUIForm(*id)) << name;
    return *id;
  }
  ProbeForm* Probe(int serialId) const {
    sl::UIForm* f = ui.GetUIForm(serialId);
    return f ? f->LogicAs<ProbeForm>() : nullptr;
  }
  // The journal from here on.
  Journal Take() {
    Journal out = std::move(journal);
    // A moved-from vector has no promised content, so it is cleared explicitly.
    journal.clear();
    return out;
  }

  Journal journal;  // outlives the runtime, whose teardown may still write
  std::map<std::string, int> instances;
  std::vector<ProbeForm*> probes;
  int templatesMade = 0;
  std::vector<int> successes;
  std::vector<std::string> failures;
  // Members are built in this order and destroyed in reverse: the folder and the clock must exist
  // before the runtime and outlast it.
  TempDir dir;
  std::shared_ptr<sl::ManualTimeSource> time = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime runtime{Options(time)};
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
  sl::EventPool& pool = runtime.Emplace<sl::EventPool>(runtime);
  sl::UIManager& ui = runtime.Emplace<sl::UIManager>(runtime);
  sl::SceneUIFormHelper* sceneHelper = nullptr;
};

}  // namespace uitest
