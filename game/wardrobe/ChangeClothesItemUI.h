#pragma once
// The clothes of one part as a recycling list of ClothesItemCell, the items
// that can be worn first (each group in its table order key), then the
// locked ones with their lock tips.
//
// Opened with the part (ChangeSkin::ItemType, or its number); the outfit
// sets are the part Suit, and Expression lists nothing. Layout:
// "SafePanel/Panel/CloseBtn", "Panel/Title", "Panel/scrollRect" (LoopScrollRect of
// "ClothesItemCell").
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "game/ui/UGUIForm.h"
#include "game/wardrobe/ChangeSkin.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class ChangeClothesModule;
class LoopCellModule;

class ChangeClothesItemUI : public sl::Cloneable<ChangeClothesItemUI, UGUIForm> {
 public:
  ChangeClothesItemUI() = default;
  ChangeClothesItemUI(const ChangeClothesItemUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  sl::LoopScrollRect* List() const { return scrollRect; }
  ChangeSkin::ItemType Part() const { return type; }
  int EntryCount() const { return count_; }

  // The part an argument names: an ItemType, or its number 0..8.
  static std::optional<ChangeSkin::ItemType> PartOf(const std::any& userData);

 private:
  void Build();

  sl::LoopScrollRect* scrollRect = nullptr;
  ChangeSkin::ItemType type = ChangeSkin::ItemType::Hair;
  ChangeClothesModule* ChangeClothesModule_ = nullptr;
  LoopCellModule* LoopCellModule_ = nullptr;
  int count_ = 0;
  std::string shownLight_;
};

}  // namespace game
