#pragma once
// A group setting for everything under an object: its alpha multiplies down
// the tree, a group that is not interactable disables the selectables below
// it, and one that does not block raycasts lets pointer hits through every
// graphic below it. A group that ignores its parent groups starts the chain
// afresh. Disabled groups count for nothing.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class GameObject;

class CanvasGroup final : public Cloneable<CanvasGroup, Behaviour> {
 public:
  CanvasGroup() = default;

  float Alpha() const { return alpha_; }
  // Clamped into 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // The product of the alphas of the groups on the object and above it.
  static float EffectiveAlpha(const GameObject& object);
  // False when a group on the object or above it is not interactable.
  static bool AllowsInteraction(const GameObject& object);
  // False when a group on the object or above it does not block raycasts.
  static bool AllowsRaycasts(const GameObject& object);

  std::string TypeName() const override { return RegisteredTypeName(*this, "CanvasGroup"); }
  // Settings: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace sl
