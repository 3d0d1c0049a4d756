#pragma once
// Driving the UI from tests through the real input path: every action queues
// pointer, key or text events on the runtime's UIInput (made on first use
// when the runtime has none) and steps the runtime, so the events are
// dispatched in the Input phase exactly as a player's would be.
//
//   sl::uitest::Click(scene, "MainUI/Panel/StartBtn");
//
// Paths start at a root of the scene (see Scene::Find). An action on a path
// that is not found, or not active, does nothing and gives false (logged). A
// press lands at the centre of the object's world rectangle; Click and Press
// give false, too, when something else lies on top there (the events are
// still sent: the test sees what a player would get).
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Geometry.h"
#include "platform/ui/InputKeys.h"

namespace sl {

class GameObject;
class Scene;
class UIInput;

class UITestDriver {
 public:
  explicit UITestDriver(Scene& scene);

  // How one frame is advanced; by default runtime.Step().
  void SetStepper(std::function<void()> step) { step_ = std::move(step); }
  UIInput& Input() { return input_; }

  GameObject* FindByPath(std::string_view path) const;
  // Press and release at the centre of the object, one frame each.
  bool Click(std::string_view path);
  bool Click(GameObject* object);
  bool ClickAt(Vec2 screenPoint);
  bool Press(std::string_view path);
  bool Release(std::string_view path);
  // Press at the centre, move by `delta` in `steps` equal moves (a frame
  // each), release at the end.
  bool Drag(std::string_view path, Vec2 delta, int steps = 4);
  bool DragAt(Vec2 from, Vec2 delta, int steps = 4);
  // Clicks the field to focus it, then types `text` in one frame.
  bool TypeText(std::string_view path, std::string_view text);
  void PressKey(Key key);

  // The centre of the object's world rectangle.
  static Vec2 CentreOf(const GameObject& object);

 private:
  GameObject* Live(std::string_view path, const char* action) const;
  bool LandsOn(const GameObject& object, Vec2 point) const;
  void Step();

  Scene& scene_;
  UIInput& input_;
  std::function<void()> step_;
};

namespace uitest {

GameObject* FindByPath(Scene& scene, std::string_view path);
bool Click(Scene& scene, std::string_view path);
bool Press(Scene& scene, std::string_view path);
bool Release(Scene& scene, std::string_view path);
bool Drag(Scene& scene, std::string_view path, Vec2 delta, int steps = 4);
bool TypeText(Scene& scene, std::string_view path, std::string_view text);
void PressKey(Scene& scene, Key key);

}  // namespace uitest

}  // namespace sl
