#pragma once
// One scripted reply inside a feed post: the fan's name, the reply and its
// likes ("赞：" and the count).
#include "platform/scene/Component.h"

namespace game {

class BigEventsPlusPrototype;

class WeiBoCommentCell : public sl::Cloneable<WeiBoCommentCell, sl::Component> {
 public:
  WeiBoCommentCell() = default;
  WeiBoCommentCell(const WeiBoCommentCell& other) : Cloneable(other) {}
  std::string TypeName() const override { return "WeiBoCommentCell"; }

  void Init() {}
  // Shows the reply, or hides the cell when there is none.
  void RefreshData();

  const BigEventsPlusPrototype* data = nullptr;
};

}  // namespace game
