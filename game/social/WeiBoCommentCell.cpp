/*
 * Fills one reply row from the `data` pointer, which WeiBoCell sets before each RefreshData call;
 * a null pointer hides the row.
 */
#include "game/social/WeiBoCommentCell.h"

#include "game/data/SocialRows.h"
#include "game/social/SocialUIKit.h"
#include "platform/scene/GameObject.h"

namespace game {

void WeiBoCommentCell::RefreshData() {
  Owner().SetActive(data != nullptr);
  if (!data) return;
  social::SetText(Owner(), "Name", data->name);
  social::SetText(Owner(), "MessageBody", data->massage);
  social::SetText(Owner(), "Good", "赞：" + std::to_string(data->Thumbsup));
}

}  // namespace game
