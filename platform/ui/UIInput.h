#pragma once
// The input service of the UI: it takes queued pointer, key and text events
// (from the renderer's window or from a test) and dispatches them in the
// Input phase of the next step, never inside the call that queues them.
//
//   auto& input = runtime.Emplace<sl::UIInput>(runtime, scene);
//   input.QueuePointerDown({540, 960});
//   input.QueuePointerUp({540, 960});
//   runtime.Step();  // the button under the point is clicked
//
// Pointer rules, per pointer id:
//   down   the topmost graphic under the point is the hit (UIRaycaster); the
//          nearest object from it upwards that takes pointer-down gets it; the
//          nearest that takes clicks and the nearest that takes drags are
//          remembered;
//   move   once the pointer has moved the drag threshold from where it went
//          down, the drag object gets BeginDrag, then Drag on every move;
//   up     the down object gets PointerUp; then, if no drag began and the
//          nearest click object under the release point is the one
//          remembered, it gets the click; then a drag gets EndDrag.
// A press outside the focused input field ends its edit. Text and editing
// keys go to the focused field. Keys are latched for the frame: GetKeyDown
// is true from the Input phase that handled the key until the next one.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/InputKeys.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRaycaster.h"

namespace sl {

class GameObject;
class InputField;
class Runtime;
class Scene;

struct UIInputOptions {
  // Pixels the pointer must move before a drag begins.
  float dragThreshold = 10.0f;
};

class UIInput {
 public:
  UIInput(Runtime& runtime, Scene& scene, UIInputOptions options = {});
  ~UIInput();
  UIInput(const UIInput&) = delete;
  UIInput& operator=(const UIInput&) = delete;

  void QueuePointerDown(Vec2 screenPoint, int pointerId = 0);
  void QueuePointerMove(Vec2 screenPoint, int pointerId = 0);
  void QueuePointerUp(Vec2 screenPoint, int pointerId = 0);
  void QueueKey(Key key);
  // UTF-8 text as typed (an input method may deliver several characters).
  void QueueText(std::string text);
  size_t PendingCount() const { return queue_.size(); }

  bool GetKeyDown(Key key) const;
  // The back key (Escape) this frame.
  bool BackKeyDown() const { return GetKeyDown(Key::Escape); }

  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0.0f ? 0.0f : pixels; }

  InputField* FocusedField() const;
  // Moves the focus (the old field's edit ends first). Null clears it.
  void SetFocus(InputField* field);
  void ClearFocus() { SetFocus(nullptr); }

  bool IsPointerDown(int pointerId = 0) const;
  GameObject* Raycast(Vec2 screenPoint) const;
  std::vector<UIRaycastHit> RaycastAll(Vec2 screenPoint) const;

  // One Input pass; run by the hook, public so the service can be driven alone.
  void ProcessQueued();

 private:
  enum class EventType { Down, Move, Up, Key, Text };
  struct Queued {
    EventType type;
    Vec2 point;
    int pointerId = 0;
    Key key = Key::Escape;
    std::string text;
  };
  struct PointerState {
    bool down = false;
    Vec2 position;
    Vec2 pressPosition;
    WeakRef<GameObject> pressHit;
    WeakRef<GameObject> pressTarget;
    WeakRef<GameObject> clickTarget;
    WeakRef<GameObject> dragTarget;
    bool dragging = false;
    bool eligibleForClick = true;
  };

  void HandleDown(const Queued& q);
  void HandleMove(const Queued& q);
  void HandleUp(const Queued& q);
  void HandleKey(Key key);
  void HandleText(const std::string& text);
  PointerEventData MakeData(const PointerState& s, int pointerId, Vec2 point, Vec2 delta, GameObject* hit) const;

  Runtime& runtime_;
  Scene& scene_;
  int hookId_ = 0;
  float dragThreshold_;
  std::vector<Queued> queue_;
  std::map<int, PointerState> pointers_;
  std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{};
  WeakRef<InputField> focused_;
};

}  // namespace sl
