#pragma once
// One level of a suit in the detail form's list (pooled as "SuitCellUICell"):
// "等级N", what the level brings, its small icon, and the reached mark
// "GetObj" once the suit is at that level.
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

class SuitCellUICell : public sl::Cloneable<SuitCellUICell, sl::Component>, public sl::IScrollCell {
 public:
  SuitCellUICell() = default;
  SuitCellUICell(const SuitCellUICell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "SuitCellUICell"; }
  void ScrollCellIndex(int idx) override;

  bool Reached() const;
  std::string LevelText() const;
  std::string MessageText() const;

 private:
  void Bind();

  sl::WeakRef<sl::Text> Level, Message;
  sl::WeakRef<sl::Image> SuitItemIcon;
  sl::WeakRef<sl::GameObject> GetObj;
  std::shared_ptr<SuitCellUICellData> data;
  bool isInit = false;
};

}  // namespace game
