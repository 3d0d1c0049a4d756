#pragma once
// The wardrobe's menu: one button per part, each opening the part's list
// (ChangeClothesItemUI) with the part as its argument.
//
// Layout: "SafePanel/Panel/CloseBtn" and, anywhere under the form, "HairBtn",
// "ClothesBtn", "EaringBtn", "NecklaceBtn", "SceneBtn", "Lighting",
// "Special", "Suit" (the outfit sets).
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace game {

class ChangeClothesUI : public sl::Cloneable<ChangeClothesUI, UGUIForm> {
 public:
  ChangeClothesUI() = default;
  ChangeClothesUI(const ChangeClothesUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
};

}  // namespace game
