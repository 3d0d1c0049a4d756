#pragma once
// One level of suit 6 in the ad-reward form's list (pooled as "ADSuitCell"):
// "好礼" + the level, the level's description, its icon (none for "0") and
// the obtained mark once the player's suit is at that level. Bound by the
// list to entry idx of the list-cell registry's ad-suit rows.
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class SuitCellUICellData;

class ADSuitCell : public sl::Cloneable<ADSuitCell, sl::Component>, public sl::IScrollCell {
 public:
  ADSuitCell() = default;
  ADSuitCell(const ADSuitCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "ADSuitCell"; }
  void ScrollCellIndex(int idx) override;

  const std::shared_ptr<SuitCellUICellData>& Data() const { return data; }
  std::string LevelText() const;
  std::string MessageText() const;
  bool Obtained() const;
  bool IconShown() const;

 private:
  void Prepare();
  void Clear();
  void ShowIcon(const std::string& iconPath);

  sl::WeakRef<sl::Image> SuitItemIcon;
  sl::WeakRef<sl::Text> Level;
  sl::WeakRef<sl::Text> Message;
  sl::WeakRef<sl::GameObject> GetObj;
  std::shared_ptr<SuitCellUICellData> data;
  bool isInit = false;
};

}  // namespace game
