/*
 * Builds a cell source whose setup callback compares the template name with a fixed list and adds
 * the matching component. A name outside that list leaves the cell as it came, so a new kind of
 * cell needs its own line here.
 */
#include "game/social/SocialCellSource.h"

#include "game/social/ChangeCommentCell.h"
#include "game/social/FriendCells.h"
#include "game/social/RankingListCell.h"
#include "game/social/SampleReelsCell.h"
#include "game/social/WeiBoCell.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/scene/GameObject.h"

namespace game {

namespace {

template <class T>
void Ensure(sl::GameObject& cell) {
  // A component that is already there is kept, so a reused cell does not gain a second one.
  if (!cell.GetComponent<T>()) cell.AddComponent<T>();
}

}  // namespace

std::shared_ptr<sl::ILoopCellSource> MakeSocialCellSource() {
  return MakePooledCellSource([](const std::string& name, sl::GameObject& cell) {
    if (name == "FriendListCell") Ensure<FriendListCell>(cell);
    if (name == "FriendReqListCell") Ensure<FriendReqListCell>(cell);
    if (name == "FriendRecommendCell") Ensure<FriendRecommendCell>(cell);
    if (name == "FriendSearchCell") Ensure<FriendSearchCell>(cell);
    if (name == "WeiBoCell") Ensure<WeiBoCell>(cell);
    if (name == "SampleReelsCell") Ensure<SampleReelsCell>(cell);
    if (name == "RankingListCell") Ensure<RankingListCell>(cell);
    if (name == "ChangeCommentCell") Ensure<ChangeCommentCell>(cell);
  });
}

}  // namespace game
