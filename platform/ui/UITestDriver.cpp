/*
 * Turns test actions into queued input events, each followed by a step that lets them be
 * dispatched. Actions on a path go through Live, which finds the object and checks that it is
 * active; those that press then ask LandsOn what lies on top before queuing anything. That answer
 * becomes the result but does not hold the events back. The uitest functions build a driver for
 * one call, and the input service they share through the runtime is what links a Press to a later
 * Release.
 */
#include "platform/ui/UITestDriver.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIInput.h"

namespace sl {

namespace {
// Looks before it creates, so successive drivers on one runtime use one input service. The driver
// keeps the reference, so it must not outlive the runtime.
UIInput& InputOf(Scene& scene) {
  Runtime& rt = scene.GetRuntime();
  if (UIInput* in = rt.Find<UIInput>()) return *in;
  return rt.Emplace<UIInput>(rt, scene);
}
}  // namespace

UITestDriver::UITestDriver(Scene& scene) : scene_(scene), input_(InputOf(scene)) {}

// A stepper replaces the runtime's step entirely, so it has to advance the runtime itself for
// queued events to be dispatched.
void UITestDriver::Step() {
  if (step_) {
    step_();
  } else {
    scene_.GetRuntime().Step();
  }
}

Vec2 UITestDriver::CentreOf(const GameObject& object) { return object.Transform().WorldRect().Center(); }

GameObject* UITestDriver::FindByPath(std::string_view path) const { return scene_.Find(path); }

GameObject* UITestDriver::Live(std::string_view path, const char* action) const {
  GameObject* o = scene_.Find(path);
  if (!o) {
    Log::Warning(std::string(action) + ": nothing at '" + std::string(path) + "'");
    return nullptr;
  }
  if (!o->ActiveInHierarchy()) {
    Log::Warning(std::string(action) + ": '" + std::string(path) + "' is not active");
    return nullptr;
  }
  return o;
}

// A hit on a descendant counts, so a press on a button's label lands on the button.
bool UITestDriver::LandsOn(const GameObject& object, Vec2 point) const {
  GameObject* hit = input_.Raycast(point);
  if (hit && hit->IsSelfOrDescendantOf(&object)) return true;
  Log::Warning("A press on '" + object.Path() + "' lands on " + (hit ? "'" + hit->Path() + "'" : std::string("nothing")));
  return false;
}

bool UITestDriver::Click(GameObject* object) {
  if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return false;
  // The point and the landing test are taken before the first step, because handlers may move,
  // hide or destroy the object. After that step `object` is no longer read, and the release goes
  // to the same point as the press.
  Vec2 p = CentreOf(*object);
  bool lands = LandsOn(*object, p);
  input_.QueuePointerDown(p);
  Step();
  input_.QueuePointerUp(p);
  Step();
  return lands;
}

bool UITestDriver::Click(std::string_view path) {
  GameObject* o = Live(path, "Click");
  return o ? Click(o) : false;
}

bool UITestDriver::ClickAt(Vec2 p) {
  input_.QueuePointerDown(p);
  Step();
  input_.QueuePointerUp(p);
  Step();
  return true;
}

bool UITestDriver::Press(std::string_view path) {
  GameObject* o = Live(path, "Press");
  if (!o) return false;
  Vec2 p = CentreOf(*o);
  bool lands = LandsOn(*o, p);
  input_.QueuePointerDown(p);
  Step();
  return lands;
}

bool UITestDriver::Release(std::string_view path) {
  GameObject* o = Live(path, "Release");
  if (!o) return false;
  // The centre is taken anew, so the release follows an object that has moved since the press.
  // What lies on top is not tested here.
  input_.QueuePointerUp(CentreOf(*o));
  Step();
  return true;
}

bool UITestDriver::DragAt(Vec2 from, Vec2 delta, int steps) {
  if (steps < 1) steps = 1;
  input_.QueuePointerDown(from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // Each position is worked out from `from`, so rounding does not build up. A delta of (100, 0)
    // in 4 steps moves to offsets 25, 50, 75 and 100, and the whole drag takes 6 frames with press
    // and release.
    input_.QueuePointerMove(from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  input_.QueuePointerUp(from + delta);
  Step();
  return true;
}

bool UITestDriver::Drag(std::string_view path, Vec2 delta, int steps) {
  GameObject* o = Live(path, "Drag");
  if (!o) return false;
  Vec2 p = CentreOf(*o);
  bool lands = LandsOn(*o, p);
  DragAt(p, delta, steps);
  return lands;
}

bool UITestDriver::TypeText(std::string_view path, std::string_view text) {
  GameObject* o = Live(path, "TypeText");
  if (!o) return false;
  bool lands = Click(o);
  // The click has had its two frames by now, so any focus it gives is in place before the text
  // comes.
  input_.QueueText(std::string(text));
  Step();
  return lands;
}

void UITestDriver::PressKey(Key key) {
  input_.QueueKey(key);
  Step();
}

namespace uitest {

GameObject* FindByPath(Scene& scene, std::string_view path) { return scene.Find(path); }
bool Click(Scene& scene, std::string_view path) { return UITestDriver(scene).Click(path); }
bool Press(Scene& scene, std::string_view path) { return UITestDriver(scene).Press(path); }
bool Release(Scene& scene, std::string_view path) { return UITestDriver(scene).Release(path); }
bool Drag(Scene& scene, std::string_view path, Vec2 delta, int steps) {
  return UITestDriver(scene).Drag(path, delta, steps);
}
bool TypeText(Scene& scene, std::string_view path, std::string_view text) {
  return UITestDriver(scene).TypeText(path, text);
}
void PressKey(Scene& scene, Key key) { UITestDriver(scene).PressKey(key); }

}  // namespace uitest

}  // namespace sl
