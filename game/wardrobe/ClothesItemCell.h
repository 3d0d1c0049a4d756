#pragma once
// One entry of the wardrobe's list (pooled as "ClothesItemCell"): the item's
// name and icon, the worn mark "Used", a red dot, and either the wear button
// "ChangeBtn" or the lock tip "TipBg/Tip".
//
// While it shows an entry it listens to SkinUsedEventArgs and moves its worn
// mark; the list takes it back with ScrollCellReturn, which stops that.
#include <memory>
#include <string>

#include "game/wardrobe/ChangeSkin.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameEventArgs;
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class ChangeClothesModule;
class ChangeSkinBtn;
class ClothesItemCellData;
class LoopCellModule;
class PlayerProfile;
class RedDotItem;

class ClothesItemCell : public sl::Cloneable<ClothesItemCell, sl::Component>, public sl::IScrollCell {
 public:
  static constexpr int kIconPriority = 1000;

  ClothesItemCell() = default;
  ClothesItemCell(const ClothesItemCell& other) : Cloneable(other) {}
  ~ClothesItemCell() override;

  std::string TypeName() const override { return "ClothesItemCell"; }
  void ScrollCellIndex(int idx) override;
  void ScrollCellReturn();

  void Init();
  void refreshData();
  // The worn mark of a clothes row again from the record.
  void RefreshWorn();

  // What the cell shows, for the forms' users and tests.
  bool Worn() const;
  bool Locked() const;
  std::string Title() const;
  std::string TipText() const;
  const std::shared_ptr<ClothesItemCellData>& Data() const { return data; }
  ChangeSkinBtn* Button() const { return ChangeBtn.Get(); }
  sl::Image* IconImage() const { return Icon.Get(); }

 private:
  void FindParts();
  void closeUsed(const sl::GameEventArgs& e);
  void SetUsed(bool used);
  std::string WornValue(ChangeSkin::ItemType type) const;
  void LoadIcon(const std::string& icon);

  sl::WeakRef<sl::Text> Name;
  sl::WeakRef<sl::Image> Icon;
  sl::WeakRef<sl::GameObject> Lock;
  sl::WeakRef<sl::Text> Tip;
  sl::WeakRef<sl::GameObject> TipPanel;
  sl::WeakRef<ChangeSkinBtn> ChangeBtn;
  sl::WeakRef<sl::GameObject> Used;
  sl::WeakRef<RedDotItem> RedDot;
  LoopCellModule* LoopCellModule_ = nullptr;
  ChangeClothesModule* ChangeClothesModule_ = nullptr;
  PlayerProfile* PlayerProfile_ = nullptr;
  std::shared_ptr<ClothesItemCellData> data;
  std::string wantedIcon_;
  int id = -1;
  bool isInit = false;
  bool found_ = false;
};

}  // namespace game
