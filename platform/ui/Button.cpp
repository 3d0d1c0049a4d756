/*
 * Passes a click on to the onClick listeners if the button is interactable, and leaves its
 * settings to the shared selectable helpers.
 */
#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

void Button::OnPointerClick(PointerEventData& e) {
  if (!IsInteractable()) return;
  // Set at each click, so the label carries the object's current path.
  onClick.SetWhere("onClick of button '" + Owner().Path() + "'");
  onClick.Invoke();
}

void Button::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadSelectableSettings(r, settings);
}

void Button::WriteSettings(json::Json& settings) const { WriteSelectableSettings(settings); }

}  // namespace sl
