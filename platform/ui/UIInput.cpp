/*
 * Collects pointer, key and text events and handles them in order in one pass per Input phase.
 * Each pointer id has a state that a down fills, moves update and an up clears; it decides who
 * gets press, drag and click events. Keys and text go to the single focused field. Targets and
 * focus are weak references, because handlers may destroy objects between events.
 */
#include "platform/ui/UIInput.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

const char* KeyName(Key key) {
  switch (key) {
    case Key::Escape: return "Escape";
    case Key::Enter: return "Enter";
    case Key::Backspace: return "Backspace";
    case Key::Delete: return "Delete";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::Tab: return "Tab";
    case Key::Count: break;
  }
  return "?";
}

namespace {
float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// A negative threshold becomes 0, and then the first move after a press starts a drag even if the
// point is unchanged.
UIInput::UIInput(Runtime& runtime, Scene& scene, UIInputOptions options)
    : runtime_(runtime), scene_(scene), dragThreshold_(options.dragThreshold < 0 ? 0 : options.dragThreshold) {
  RegisterWidgetTypes();
  hookId_ = runtime_.AddHook(Phase::Input, [this] { ProcessQueued(); }, "ui.input");
}

// The hook captures this object, so it must not outlive it.
UIInput::~UIInput() { runtime_.RemoveHook(hookId_); }

// Pointer and text events carry Escape merely as filler; the key is read only for events of type
// Key.
void UIInput::QueuePointerDown(Vec2 p, int id) { queue_.push_back({EventType::Down, p, id, Key::Escape, {}}); }
void UIInput::QueuePointerMove(Vec2 p, int id) { queue_.push_back({EventType::Move, p, id, Key::Escape, {}}); }
void UIInput::QueuePointerUp(Vec2 p, int id) { queue_.push_back({EventType::Up, p, id, Key::Escape, {}}); }
void UIInput::QueueKey(Key key) {
  // Count is the size of keysDown_, so using it as an index would run one past the end.
  if (key == Key::Count) return;
  queue_.push_back({EventType::Key, {}, 0, key, {}});
}
void UIInput::QueueText(std::string text) {
  if (text.empty()) return;
  queue_.push_back({EventType::Text, {}, 0, Key::Escape, std::move(text)});
}

bool UIInput::GetKeyDown(Key key) const {
  return key != Key::Count && keysDown_[static_cast<size_t>(key)];
}

InputField* UIInput::FocusedField() const {
  InputField* f = focused_.Get();
  return f && !f->IsDestroyed() ? f : nullptr;
}

void UIInput::SetFocus(InputField* field) {
  InputField* old = FocusedField();
  // Asking for the field that already has the focus restarts its edit if it ended by itself;
  // asking for null with nothing focused does nothing.
  if (old == field) {
    if (field && !field->IsFocused()) field->GainFocus();
    return;
  }
  // Stored before the old field is told, so that its listeners see the new focus and can change it
  // themselves.
  focused_ = field;
  if (old) old->LoseFocus();
  // The old field's listeners may have moved the focus again.
  if (field && focused_.Get() == field) field->GainFocus();
}

bool UIInput::IsPointerDown(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.down;
}

GameObject* UIInput::Raycast(Vec2 p) const { return UIRaycaster::Raycast(scene_, p); }
std::vector<UIRaycastHit> UIInput::RaycastAll(Vec2 p) const { return UIRaycaster::RaycastAll(scene_, p); }

void UIInput::ProcessQueued() {
  // Keys latched by the previous pass end here, even when nothing is queued.
  keysDown_.fill(false);
  // Handlers may queue more; those wait for the next step.
  std::vector<Queued> events;
  events.swap(queue_);
  for (const Queued& q : events) {
    // Guarded one by one, so an event whose handler throws does not stop those behind it.
    Runtime::Guard("UI input", [&] {
      switch (q.type) {
        case EventType::Down: HandleDown(q); break;
        case EventType::Move: HandleMove(q); break;
        case EventType::Up: HandleUp(q); break;
        case EventType::Key: HandleKey(q.key); break;
        case EventType::Text: HandleText(q.text); break;
      }
    });
  }
  // A focused field that went away loses the focus quietly.
  if (InputField* f = focused_.Get(); f && (f->IsDestroyed() || !f->IsActiveAndEnabled())) focused_.Reset();
}

// Remembered objects that have since gone come out as null in the event.
PointerEventData UIInput::MakeData(const PointerState& s, int id, Vec2 point, Vec2 delta, GameObject* hit) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = point;
  e.delta = delta;
  e.pressPosition = s.pressPosition;
  e.hit = hit;
  e.pressHit = s.pressHit.Get();
  e.pointerPress = s.pressTarget.Get();
  e.pointerDrag = s.dragTarget.Get();
  e.dragging = s.dragging;
  e.eligibleForClick = s.eligibleForClick;
  return e;
}

void UIInput::HandleDown(const Queued& q) {
  PointerState& s = pointers_[q.pointerId];
  // The reference s stays valid through HandleUp, which resets the map entry but does not erase
  // it. The click flag must be cleared first, because HandleUp works on a copy of the state.
  if (s.down) {
    // A second down without an up: finish the first press without a click.
    Queued up = q;
    up.type = EventType::Up;
    s.eligibleForClick = false;
    HandleUp(up);
  }
  GameObject* hit = UIRaycaster::Raycast(scene_, q.point);
  // Ends the edit before the press is dispatched. A hit on the field's object or anything below it
  // keeps the focus.
  if (InputField* f = FocusedField(); f && (!hit || !hit->IsSelfOrDescendantOf(&f->Owner()))) ClearFocus();

  s = PointerState{};
  s.down = true;
  s.position = q.point;
  s.pressPosition = q.point;
  s.pressHit = hit;
  GameObject* downTarget = PointerDispatch::FindHandler(hit, PointerEventKind::Down);
  GameObject* clickTarget = PointerDispatch::FindHandler(hit, PointerEventKind::Click);
  // With no down handler the click object stands in, so it still gets the Up on release although
  // no Down is sent.
  s.pressTarget = downTarget ? downTarget : clickTarget;
  s.clickTarget = clickTarget;
  s.dragTarget = PointerDispatch::FindHandler(hit, PointerEventKind::Drag);
  if (downTarget) {
    PointerEventData e = MakeData(s, q.pointerId, q.point, {}, hit);
    PointerDispatch::Execute(downTarget, PointerEventKind::Down, e);
  }
}

void UIInput::HandleMove(const Queued& q) {
  auto it = pointers_.find(q.pointerId);
  if (it == pointers_.end() || !it->second.down) {
    // Hover is not tracked; a move without a press only updates the position.
    pointers_[q.pointerId].position = q.point;
    return;
  }
  PointerState& s = it->second;
  // Measured from the last known position, so it must be taken before that position is
  // overwritten.
  Vec2 delta = q.point - s.position;
  s.position = q.point;
  GameObject* drag = s.dragTarget.Get();
  // The distance counts from the press point, so small moves add up. With the threshold at 10, a
  // press at (100, 100) starts dragging at (106, 108), exactly 10 away, but not at (106, 107),
  // about 9.2 away.
  if (!s.dragging && drag && !drag->IsDestroyed() && Distance(q.point, s.pressPosition) >= dragThreshold_) {
    s.dragging = true;
    // Once a drag has begun there is no click, even if the pointer returns to where it went down.
    s.eligibleForClick = false;
    GameObject* hit = UIRaycaster::Raycast(scene_, q.point);
    PointerEventData begin = MakeData(s, q.pointerId, q.point, delta, hit);
    PointerDispatch::Execute(drag, PointerEventKind::BeginDrag, begin);
  }
  if (s.dragging) {
    // Read again because the BeginDrag handler may have destroyed the object. The move that starts
    // a drag sends both BeginDrag and Drag, with the same delta.
    drag = s.dragTarget.Get();
    if (!drag || drag->IsDestroyed()) return;
    GameObject* hit = UIRaycaster::Raycast(scene_, q.point);
    PointerEventData e = MakeData(s, q.pointerId, q.point, delta, hit);
    PointerDispatch::Execute(drag, PointerEventKind::Drag, e);
  }
}

void UIInput::HandleUp(const Queued& q) {
  auto it = pointers_.find(q.pointerId);
  if (it == pointers_.end() || !it->second.down) return;
  // A release away from the last position counts as a move first. With the default threshold, a
  // down at (0, 0) and an up at (0, 50) with no move between them give BeginDrag, Drag, Up and
  // EndDrag, and no click.
  if (it->second.position != q.point) {
    Queued move = q;
    move.type = EventType::Move;
    HandleMove(move);
  }
  // Copied out and reset before any handler runs, so handlers already see the pointer as up.
  PointerState s = it->second;
  it->second = PointerState{};
  it->second.position = q.point;

  GameObject* hit = UIRaycaster::Raycast(scene_, q.point);
  PointerEventData e = MakeData(s, q.pointerId, q.point, {}, hit);
  if (GameObject* press = s.pressTarget.Get()) PointerDispatch::Execute(press, PointerEventKind::Up, e);
  GameObject* click = s.clickTarget.Get();
  // The handler is searched upwards from the release point, so letting go over a child of the
  // pressed button still clicks it.
  if (!s.dragging && s.eligibleForClick && click && !click->IsDestroyed() &&
      PointerDispatch::FindHandler(hit, PointerEventKind::Click) == click) {
    e.clickCount = 1;
    PointerDispatch::Execute(click, PointerEventKind::Click, e);
  }
  if (s.dragging) {
    if (GameObject* drag = s.dragTarget.Get()) {
      e.dragging = true;
      PointerDispatch::Execute(drag, PointerEventKind::EndDrag, e);
    }
  }
}

void UIInput::HandleKey(Key key) {
  // Latched whether or not a field has the focus, and before the field acts on the key. The same
  // key queued twice in a pass reaches the field twice but sets one latch.
  keysDown_[static_cast<size_t>(key)] = true;
  if (InputField* f = FocusedField()) f->ProcessKey(key);
}

void UIInput::HandleText(const std::string& text) {
  if (InputField* f = FocusedField()) {
    f->InsertText(text);
  } else {
    Log::Debug("Typed text arrived with no input field focused; dropped");
  }
}

}  // namespace sl
