#pragma once
// One badge of the popularity ladder on the popularity page: the level's
// name, its badge and, for every level but the last, the link to the next.
// Bound by the ladder list to entry i of RenQiInterface::RenQiTreeCellDatas.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Image;
class LayoutElement;
class Text;
}  // namespace sl

namespace game {

struct RenQiTreeCellData;

class RenQiTreeCell : public sl::Cloneable<RenQiTreeCell, sl::Component>, public sl::IScrollCell {
 public:
  RenQiTreeCell() = default;
  RenQiTreeCell(const RenQiTreeCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "RenQiTreeCell"; }
  void ScrollCellIndex(int idx) override;

  int DataId() const { return dataId_; }

 private:
  void Prepare();

  sl::WeakRef<sl::GameObject> RenQiName;
  sl::WeakRef<sl::GameObject> RenQiLine;
  sl::WeakRef<sl::Text> Message;
  sl::WeakRef<sl::LayoutElement> layoutElement;
  sl::WeakRef<sl::Image> RenQiNameImg;
  std::vector<std::string> tmpMessage;
  int dataId_ = 0;
  bool isInit = false;
};

}  // namespace game
