#pragma once
// One backlog entry: the speaker's name (or the player's name and " 的选择"
// for a chosen option) over the line, as tall as the line needs.
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class Text;
}

namespace game {

class AvgTalkCell : public sl::Cloneable<AvgTalkCell>, public sl::IScrollCell {
 public:
  AvgTalkCell() = default;
  AvgTalkCell(const AvgTalkCell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  void updateCellSize();

  // The texts a backlog entry shows.
  static std::string NameOf(const std::string& name, bool isChoice);
};

}  // namespace game
