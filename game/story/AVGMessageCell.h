#pragma once
// One line of the story's bullet chat: binds to line idx of the widget's
// shared list and grows to its number of text lines, 30 pixels each.
#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class Text;
}

namespace game {

class AVGMessageCell : public sl::Cloneable<AVGMessageCell>, public sl::IScrollCell {
 public:
  static constexpr float kLineHeight = 30.0f;

  AVGMessageCell() = default;
  AVGMessageCell(const AVGMessageCell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  void RefreshCellHeight(const std::string& message);
  sl::Text* body() const;
};

}  // namespace game
