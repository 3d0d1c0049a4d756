#pragma once
// The base of widgets the player works with (buttons, sliders, toggles,
// scrollbars, input fields): an interactable flag, the pressed state, and a
// colour tint on a target graphic for each state.
//
// A selectable is interactable when its own flag is set, it is enabled on an
// active object, and no canvas group above it says otherwise. A selectable
// that is not interactable ignores the pointer; other components on its
// object (an event trigger, say) still receive the events.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Color.h"
#include "platform/ui/PointerEvents.h"

namespace sl {

class Graphic;
class SettingsReader;

enum class SelectionState { Normal = 0, Pressed, Disabled };
enum class Transition { None = 0, ColorTint };

struct ColorBlock {
  Color normal = Color::White();
  Color pressed = Color::FromBytes(200, 200, 200);
  Color disabled = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1.0f;
  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Own flag, enabled and active, and allowed by every canvas group above.
  bool IsInteractable() const;
  SelectionState CurrentState() const;
  bool IsPressed() const { return pressed_; }

  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors) { colors_ = colors; }
  // The graphic that shows the state; by default the first graphic on the
  // selectable's own object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  void RemapReferences(const CloneMap& map) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Settings shared by every selectable: "interactable", "transition"
  // ("None", "ColorTint"), "colors" {"normal", "pressed", "disabled",
  // "colorMultiplier"}, "targetGraphic" (a path from this object).
  void ReadSelectableSettings(const SettingsReader& r, const json::Json& settings);
  void WriteSelectableSettings(json::Json& settings) const;

  // Puts the tint of the current state on the target graphic.
  void ApplyTransition();

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  std::string targetGraphicPath_;
  WeakRef<Graphic> targetGraphic_;
  bool pressed_ = false;
};

}  // namespace sl
