#pragma once
// One line of the message board: binds to line idx of the board's lines and
// grows to the number of text lines it needs, 30 pixels each (more when the
// cell's font is taller than that, so that no line is cut). The text is
// the child "MessageBody" (the shipped cell names it "body").
#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class Text;
}

namespace game {

class MessageCell : public sl::Cloneable<MessageCell>, public sl::IScrollCell {
 public:
  static constexpr float kLineHeight = 30.0f;

  MessageCell() = default;
  MessageCell(const MessageCell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  sl::Text* body() const;
};

}  // namespace game
