#pragma once
// A toggle: on or off, flipped by a click while it is interactable, its
// graphic (the check mark) shown only while it is on. In a toggle group at
// most one toggle is on; a group that does not allow switching off keeps the
// one that is on when it is clicked again.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class Graphic;
class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
 public:
  Toggle() = default;
  Toggle(const Toggle& other) = default;
  ~Toggle() override;

  UIEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Listeners run when the state really changes; turning off the toggle that
  // is on in a group that does not allow switching off changes nothing.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* Group() const { return group_.Get(); }
  // Leaves the old group and joins the new one (null: none).
  void SetGroup(ToggleGroup* group);
  Graphic* CheckGraphic() const { return graphic_.Get(); }
  void SetCheckGraphic(Graphic* graphic);

  void OnPointerClick(PointerEventData& e) override;

  void RemapReferences(const CloneMap& map) override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "Toggle"); }
  // Settings: those of every selectable, "isOn", "group" and "graphic"
  // (paths from this object).
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();

  bool isOn_ = false;
  std::string groupPath_, graphicPath_;
  WeakRef<ToggleGroup> group_;
  WeakRef<Graphic> graphic_;
  bool registered_ = false;
};

}  // namespace sl
