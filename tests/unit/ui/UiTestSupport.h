#pragma once
// A runtime under a hand-driven clock with a scene, a 1000 x 1000 screen, the
// UI input service and the test driver, and helpers that build widgets at
// exact places: Place(o, x, y, w, h) puts an object's bottom-left corner at
// (x, y) inside its parent's rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WidgetTypes.h"

namespace uitest_support {

inline sl::RuntimeOptions Options(const std::shared_ptr<sl::ManualTimeSource>& time) {
  sl::RuntimeOptions o;
  o.monotonic = time;
  o.wall = time;
  o.fixedDelta = 0.02;
  return o;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    screen.SetSize(1000, 1000);
    sl::RegisterWidgetTypes();
  }
  void TearDown() override {
    scene.Shutdown();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  void Frame() {
    time->Advance(0.02);
    runtime.Step();
  }

  static void Place(sl::GameObject* o, float x, float y, float w, float h) {
    auto& t = o->Transform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition({x, y});
    t.SetSizeDelta({w, h});
  }

  sl::GameObject* MakeCanvas(const std::string& name, int order = 0, sl::GameObject* parent = nullptr) {
    sl::GameObject* o = scene.CreateObject(name, parent);
    if (parent) {
      o->Transform().StretchToParent();
    } else {
      Place(o, 0, 0, 1000, 1000);
    }
    auto* c = o->AddComponent<sl::Canvas>();
    c->SetSortingOrder(order);
    if (parent) c->SetOverrideSorting(true);
    return o;
  }

  sl::GameObject* MakeImage(sl::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    sl::GameObject* o = parent->CreateChild(name);
    Place(o, x, y, w, h);
    o->AddComponent<sl::Image>();
    return o;
  }

  // An image with a button whose clicks are written to `clicks`.
  sl::Button* MakeButton(sl::GameObject* parent, const std::string& name, float x, float y, float w, float h,
                         std::vector<std::string>* clicks) {
    sl::GameObject* o = MakeImage(parent, name, x, y, w, h);
    auto* b = o->AddComponent<sl::Button>();
    if (clicks) b->onClick.AddListener([clicks, name] { clicks->push_back(name); });
    return b;
  }

  std::shared_ptr<sl::ManualTimeSource> time = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime runtime{Options(time)};
  sl::Screen& screen = runtime.Emplace<sl::Screen>();
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
  sl::UIInput& input = runtime.Emplace<sl::UIInput>(runtime, scene);
  sl::UITestDriver driver{scene};
};

}  // namespace uitest_support
