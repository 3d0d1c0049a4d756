#pragma once
// One upgrade item of the main form's strip, on a list cell: shows the item's
// level, income, cost and milestone bar, or its unlock condition while
// locked, and performs the upgrade on a tap (GetMoneyCellDrag tells taps
// from drags of the strip).
//
// Children are found by name anywhere under the cell: "Lock", "Condition",
// "UnLock", "AddMoneyCount", "Icon", "Name", "Slider", "Level", "CostMoney",
// "guidetarget", "guidetarget2", "guidetarget3", "AddTime", "AddTimeBg",
// "NewIcon". The three guide anchors get a GuideTarget when they lack one.
//
// An item whose next level has no row in the level table is at its top
// level: the cell shows "已满级" as its cost and a tap changes nothing.
#include <memory>
#include <string>

#include "game/economy/UpClothesType.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Image;
class ILoopCellSource;
class LoopScrollRect;
class Slider;
class Text;
}  // namespace sl

namespace game {

class ClothesLevelPrototype;
class GetMoneyCellData;
class GuideTarget;
class LoopCellModule;
class PlayerProfile;
class SuitProfile;

class GetMoneyCell : public sl::Cloneable<GetMoneyCell, sl::Behaviour>, public sl::IScrollCell {
 public:
  static constexpr const char* kMaxLevelText = "已满级";
  static constexpr int kIconPriority = 1000;

  GetMoneyCell() = default;
  // A copy finds its own children on its first bind.
  GetMoneyCell(const GetMoneyCell& other) : Cloneable(other) {}

  // Puts the cell and drag components on a cell object that lacks them;
  // gives the cell's component.
  static GetMoneyCell* Attach(sl::GameObject& cell);
  // A cell source for the strip: cells from the runtime's cell pool (or
  // `inner`), each given the components by Attach before it is bound.
  static std::shared_ptr<sl::ILoopCellSource> MakeCellSource(std::shared_ptr<sl::ILoopCellSource> inner = nullptr);

  void ScrollCellIndex(int idx) override;
  void ClickUp();
  void Init();

  void refIcon();
  void getAddMoney(UpClothesType type);
  void setSliderValue();
  int getUnlockLevel(int i) const;
  void ChangeGoodCount(int sliderCount, int FANSNum);
  void ChangeAddCoinText();

  const std::shared_ptr<GetMoneyCellData>& Data() const { return data; }
  bool IsInit() const { return isInit; }
  const std::string& IconPath() const { return iconpath; }
  // The sprite asked for by the last refIcon (loaded or not).
  const std::string& WantedIcon() const { return wantedIcon_; }


 private:
  int Level() const;
  const ClothesLevelPrototype* Row(int id) const;
  void ShowCost(const ClothesLevelPrototype* nextRow, const ClothesLevelPrototype* afterRow);
  void ShowLocked(IdType attribute, const std::string& required);
  sl::LoopScrollRect* Strip() const;

  sl::GameObject* Lock = nullptr;
  sl::GameObject* UnLock = nullptr;
  sl::Text* Condition = nullptr;
  sl::Text* AddMoneyCount = nullptr;
  sl::Image* Icon = nullptr;
  sl::Text* Name = nullptr;
  sl::Slider* Slider = nullptr;
  sl::Text* LevelText = nullptr;  // "Level"
  sl::Text* CostMoney = nullptr;
  GuideTarget* guidetarget = nullptr;
  GuideTarget* guidetarget2 = nullptr;
  GuideTarget* guidetarget3 = nullptr;
  sl::Text* AddTime = nullptr;
  sl::GameObject* AddTimeBg = nullptr;
  sl::GameObject* NewIcon = nullptr;
  std::shared_ptr<GetMoneyCellData> data;
  bool isInit = false;
  SuitProfile* SuitProfile_ = nullptr;
  PlayerProfile* PlayerProfile_ = nullptr;
  LoopCellModule* loopCellModule = nullptr;
  std::string iconSprite;
  std::string iconpath;
  std::string wantedIcon_;
};

}  // namespace game
