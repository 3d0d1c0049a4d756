#pragma once
// Keeps at most one of its toggles on. Toggles join it while they are
// enabled on an active object.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class Toggle;

class ToggleGroup : public Cloneable<ToggleGroup, Behaviour> {
 public:
  ToggleGroup() = default;
  // A copy starts without members; its toggles join it when they wake.
  ToggleGroup(const ToggleGroup& other) : Cloneable<ToggleGroup, Behaviour>(other), allowSwitchOff_(other.allowSwitchOff_) {}

  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

  // The member toggles, in the order they joined.
  std::vector<Toggle*> Toggles() const;
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  // Turns every member off (listeners run), whatever AllowSwitchOff says.
  void SetAllTogglesOff();

  std::string TypeName() const override { return RegisteredTypeName(*this, "ToggleGroup"); }
  // Settings: "allowSwitchOff".
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // `toggle` has just turned on: every other member goes off.
  void NotifyToggleOn(Toggle* toggle);

  bool allowSwitchOff_ = false;
  std::vector<WeakRef<Toggle>> toggles_;
};

}  // namespace sl
