/*
 * Builds a complete form system for each test and lets the test drive it frame by frame. A request
 * goes through UIExtension to the UI manager, whose helper turns a layout from the temporary
 * folder into a scene object with its form logic; that finishes at the next step. Nothing moves by
 * itself: time passes and queued events arrive only through Step, Run or a click that steps. Some
 * of the state touched is global, such as the log settings, component types, native dialog hooks
 * and waiting toasts, so the fixture's destructor resets what could leak into the next test.
 */
#pragma once
// A runtime on a hand-driven clock with the scene, events, resources over a
// temporary content folder (the shipped dialog, toast and notice layouts plus
// plain stand-in layouts for other forms) and the UI manager with the game's
// six groups. Clicks go through the real pointer input.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/shell/MainGame.h"
#include "game/boot/FormTypes.h"
#include "game/boot/FormWiring.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIGroups.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WidgetTypes.h"
#include "platform/uimanager/SceneUIFormHelper.h"
#include "platform/uimanager/UIManager.h"
#include "tests/support/TestFiles.h"

namespace formstest {

// A plain form: the base behaviour only, counting its opens.
class PlainForm : public sl::Cloneable<PlainForm, game::UGUIForm> {
 public:
  PlainForm() = default;
  // Passes only the base part on, so a form cloned from a prototype starts with its own count of 0
  // and no data.
  PlainForm(const PlainForm& o) : Cloneable(o) {}
  int opens = 0;
  std::any lastData;
  void OnOpen(const std::any& userData) override {
    // The base runs first, so its opening work is done before the open is counted.
    UGUIForm::OnOpen(userData);
    ++opens;
    lastData = userData;
  }
};

class TempDir : public sltest::TempDir {
 public:
  TempDir() : sltest::TempDir("sl_forms_") {}
  std::filesystem::path Path() const { return Dir(); }
};

// Relative and ending in a slash; the same folder layout is used below the temporary content root
// and below the shipped one.
inline const char* kPanelDir = "Assets/GameResources/UI/UIPanel/";

// Derived fixtures can rely on all of this being ready in their own constructors, and must release
// whatever they registered in their destructors, which run before this one.
class FormsTest : public ::testing::Test {
 protected:
  FormsTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    sl::RegisterWidgetTypes();
    game::RegisterFormTypes();
    // Types stay registered for the whole process, while this constructor runs once per test.
    if (!sl::ComponentTypeRegistry::Has("PlainForm")) sl::ComponentTypeRegistry::Register<PlainForm>("PlainForm");
    auto panels = dir.Path() / "content" / kPanelDir;
    std::filesystem::create_directories(panels);
    auto shipped = std::filesystem::path(SL_SOURCE_DIR) / "content" / kPanelDir;
    for (const char* f : {"DialogForm.json", "TipsUI.json", "UserTipsUI.json"}) {
      // Copies the real layouts, so a renamed child in them breaks the paths the tests click. A
      // missing source file throws and fails the test right away.
      std::filesystem::copy_file(shipped / f, panels / f);
    }
    for (const char* f : {"MainUI", "ScheduleUIPanel", "LoginUI", "PlayerInfoUI"}) {
      // The orders 3 and 8 are what the canvas tests calculate with. The stream is a temporary, so
      // each file is written out and closed by the end of its statement.
      std::ofstream(panels / (std::string(f) + ".json"))
          << R"({"name": ")" << f
          << R"(", "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "CanvasGroup"}, {"type": "PlainForm"}],
                "children": [{"name": "Inner", "components": [{"type": "Canvas", "sortingOrder": 8}]}]})";
    }
    sl::ResourceOptions ro;
    ro.contentRoot = (dir.Path() / "content").string();
    ro.mode = sl::ResourceMode::Editor;
    auto& res = runtime.Emplace<sl::ResourceManager>(runtime, ro);
    sl::LayoutLoader::RegisterDecoder(res);
    auto helper = std::make_unique<sl::SceneUIFormHelper>(scene);
    // The logics are registered before the helper is handed over, because the local pointer is
    // empty after the move.
    game::RegisterFormLogics(*helper);
    ui.SetUIFormHelper(std::move(helper));
    game::AddUIGroups(ui);
    game::MainGame::Bind(runtime);
    // Lets the click driver advance frames in the same way as the tests do, clock included.
    driver.SetStepper([this] { Step(); });
  }
  ~FormsTest() override {
    // These hooks and the waiting toasts are global. A toast left over here would otherwise show
    // up in the next test that opens the toast form.
    game::UIExtension::SetUseNativeDialog({});
    game::UIExtension::SetNativeDialogHandler({});
    game::UIExtension::TakePendingTips();
    ui.Shutdown();
    game::MainGame::Bind(nullptr);
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  // Static, because it is called while the runtime member is being initialised, before the
  // fixture's constructor body. Both clocks share one source, so real time and elapsed time cannot
  // drift apart.
  static sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& t) {
    sl::RuntimeOptions o;
    o.monotonic = t;
    o.wall = t;
    o.fixedDelta = 0.05;
    return o;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the frame runs, so each frame sees 0.05 s go by. Run rounds to
      // whole frames: 0.15 s gives 3.
      time->Advance(0.05);
      runtime.Step();
    }
  }
  // Steps for `seconds` of frames.
  void Run(double seconds) { Step(static_cast<int>(seconds / 0.05 + 0.5)); }
  // Gives null both when no form of that type is open and when its logic is of another class.
  template <class T = game::UGUIForm>
  T* Form(game::UIType type) {
    return dynamic_cast<T*>(game::UIExtension::GetUIForm(ui, type));
  }
  // Opens and steps until it has opened.
  template <class T = game::UGUIForm>
  T* OpenNow(game::UIType type, std::any data = {}) {
    auto id = game::UIExtension::OpenUIForm(ui, type, std::move(data));
    EXPECT_TRUE(id.has_value()) << game::UITypeName(type);
    // A refused request is recorded as a failure and then gives null, so callers assert on the
    // result before using it.
    Step();
    sl::UIForm* f = id ? ui.GetUIForm(*id) : nullptr;
    return f ? f->LogicAs<T>() : nullptr;
  }
  bool ClickChild(game::UGUIForm& form, const std::string& path) {
    sl::GameObject* go = form.Owner().Find(path);
    // Records a failure naming the path, then returns false instead of clicking on nothing.
    EXPECT_NE(go, nullptr) << path;
    return go && driver.Click(go);
  }

  // The order of these members matters. The time source must exist before the runtime that reads
  // it, and the runtime before the references to the parts it owns. Destruction goes backwards, so
  // the folder outlives everything that reads from it.
  TempDir dir;
  std::shared_ptr<sl::ManualTimeSource> time = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime runtime{Options(time)};
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
  sl::EventPool& pool = runtime.Emplace<sl::EventPool>(runtime);
  sl::UIManager& ui = runtime.Emplace<sl::UIManager>(runtime);
  sl::UITestDriver driver{scene};
};

}  // namespace formstest
