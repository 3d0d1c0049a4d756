/*
 * Tracks whether a widget is interactable and pressed, and tints a target graphic to match.
 * Pointer events, enabling and the setters for interactability and target change the state, then
 * call ApplyTransition, which works the colour out afresh. A derived widget that overrides Awake
 * or OnPointerDown has to call the versions here, or the target isn't found and the press isn't
 * tracked.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
constexpr std::initializer_list<std::pair<const char*, Transition>> kTransitions = {
    {"None", Transition::None}, {"ColorTint", Transition::ColorTint}};
}

// pressed_ is left out, so a press on the source doesn't carry over to its clone.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      interactable_(other.interactable_),
      transition_(other.transition_),
      colors_(other.colors_),
      targetGraphicPath_(other.targetGraphicPath_),
      targetGraphic_(other.targetGraphic_) {}

void Selectable::SetInteractable(bool value) {
  interactable_ = value;
  // Otherwise a press whose release hasn't come yet would show again as soon as the widget became
  // interactable.
  if (!value) pressed_ = false;
  ApplyTransition();
}

bool Selectable::IsInteractable() const {
  return interactable_ && !IsDestroyed() && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const { return targetGraphic_.Get(); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  Graphic* old = targetGraphic_.Get();
  // Nothing here touches the old graphic from now on, so it would keep the last state's tint if it
  // weren't reset.
  if (old && old != graphic) old->SetTint(Color::White());
  targetGraphic_ = graphic;
  // Keeps Awake and saving from going back to an earlier path. After a null graphic, Awake falls
  // back on the object's own Graphic.
  targetGraphicPath_.clear();
  ApplyTransition();
}

void Selectable::Awake() {
  if (!targetGraphic_ && !targetGraphicPath_.empty()) {
    if (GameObject* o = ResolveRelativePath(Owner(), targetGraphicPath_)) targetGraphic_ = o->GetComponent<Graphic>();
  }
  // The object's own graphic is the default only when no path is set. A path that leads nowhere
  // leaves the target empty, and ApplyTransition then does nothing.
  if (!targetGraphic_ && targetGraphicPath_.empty()) targetGraphic_ = Owner().GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTransition(); }

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTransition();
}

// A canvas group or a parent can change what IsInteractable returns without any call to this
// component, so the tint is worked out again here.
void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Cleared without asking IsInteractable, unlike the press: a widget blocked while held must
  // still take its release, or it would look pressed once unblocked.
  pressed_ = false;
  ApplyTransition();
}

void Selectable::ApplyTransition() {
  Graphic* g = targetGraphic_.Get();
  if (!g || transition_ != Transition::ColorTint) return;
  Color c = colors_.normal;
  // A selectable switched off itself lets its graphic look as it normally
  // does; only a non-interactable one (or one under a blocking group) shows
  // the disabled colour.
  const SelectionState state = IsActiveAndEnabled() ? CurrentState() : SelectionState::Normal;
  switch (state) {
    case SelectionState::Normal: c = colors_.normal; break;
    case SelectionState::Pressed: c = colors_.pressed; break;
    case SelectionState::Disabled: c = colors_.disabled; break;
  }
  // The multiplier scales alpha too: 0.5 turns (1, 0.8, 0.6, 1) into (0.5, 0.4, 0.3, 0.5).
  float m = colors_.colorMultiplier;
  g->SetTint(Color{c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::RemapReferences(const CloneMap& map) { targetGraphic_ = map.Map(targetGraphic_); }

void Selectable::ReadSelectableSettings(const SettingsReader& r, const json::Json& settings) {
  r.Bool("interactable", interactable_);
  r.Enum("transition", transition_, kTransitions);
  if (settings.is_object()) {
    auto it = settings.find("colors");
    // A "colors" entry that is missing or isn't an object leaves the current colours as they are.
    if (it != settings.end() && it->is_object()) {
      SettingsReader c(*it, *this, TypeName() + ".colors");
      c.ColorValue("normal", colors_.normal);
      c.ColorValue("pressed", colors_.pressed);
      c.ColorValue("disabled", colors_.disabled);
      c.Float("colorMultiplier", colors_.colorMultiplier);
    }
  }
  // Only the path is stored; Awake turns it into a graphic, and only while no target is set.
  r.String("targetGraphic", targetGraphicPath_);
}

void Selectable::WriteSelectableSettings(json::Json& settings) const {
  settings["interactable"] = interactable_;
  settings["transition"] = EnumName(transition_, kTransitions);
  json::Json colors = json::Json::object();
  colors["normal"] = ColorToJson(colors_.normal);
  colors["pressed"] = ColorToJson(colors_.pressed);
  colors["disabled"] = ColorToJson(colors_.disabled);
  colors["colorMultiplier"] = FloatToJson(colors_.colorMultiplier);
  settings["colors"] = colors;
  std::string path = targetGraphicPath_;
  // A graphic on this same object is left out, since Awake finds it without a path.
  if (Graphic* g = targetGraphic_.Get(); g && path.empty() && &g->Owner() != &Owner()) {
    path = RelativePathBetween(Owner(), g->Owner());
  }
  if (!path.empty()) settings["targetGraphic"] = path;
}

}  // namespace sl
