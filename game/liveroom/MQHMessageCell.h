#pragma once
// One line of the live room's chat: line idx of MQHMessage's lines, as tall
// as its text needs (30 pixels a line). The text is the child "MessageBody".
#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class Text;
}

namespace game {

class MQHMessageCell : public sl::Cloneable<MQHMessageCell>, public sl::IScrollCell {
 public:
  static constexpr float kLineHeight = 30.0f;

  MQHMessageCell() = default;
  MQHMessageCell(const MQHMessageCell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  void RefreshCellHeight(const std::string& line);
  sl::Text* body() const;
};

}  // namespace game
