#pragma once
// A button: a click on it runs its onClick listeners while it is
// interactable. A button that is not interactable (or switched off) skips the
// click; an event trigger on the same object still gets it.
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button& other) = default;

  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "Button"); }
  // Settings: those of every selectable.
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;
};

}  // namespace sl
