/*
 * Ties the component classes of these forms and cells to string keys in one registry. The keys are
 * plain text that the compiler does not check against the class, so a renamed class and its key
 * have to be kept in step by hand. WeiBoCommentCell is listed although the pooled cell source has
 * no line for it, because WeiBoCell adds that component to its reply copies itself.
 */
#include "game/social/SocialTypes.h"

#include "game/social/ChangeCommentCell.h"
#include "game/social/ChangeCommentUI.h"
#include "game/social/FriendCells.h"
#include "game/social/FriendInfoUIPanel.h"
#include "game/social/RankingListCell.h"
#include "game/social/RankingListInterface.h"
#include "game/social/SampleReelsCell.h"
#include "game/social/SampleReelsInterFace.h"
#include "game/social/VisitPlayerUIPanel.h"
#include "game/social/WeiBoCell.h"
#include "game/social/WeiBoCommentCell.h"
#include "game/social/WeiBoInterface.h"
#include "game/social/WeiBoUI.h"
#include "platform/scene/ComponentTypeRegistry.h"

namespace game {

// Spelling and capitals of a key count: SampleReelsInterFace has a capital F, WeiBoInterface has
// not. WeiBoCell, WeiBoCommentCell and WeiBoInterface return the same text from TypeName().
void RegisterSocialTypes() {
  sl::ComponentTypeRegistry::RegisterOnce<FriendInfoUIPanel>("FriendInfoUIPanel");
  sl::ComponentTypeRegistry::RegisterOnce<FriendListCell>("FriendListCell");
  sl::ComponentTypeRegistry::RegisterOnce<FriendReqListCell>("FriendReqListCell");
  sl::ComponentTypeRegistry::RegisterOnce<FriendRecommendCell>("FriendRecommendCell");
  sl::ComponentTypeRegistry::RegisterOnce<FriendSearchCell>("FriendSearchCell");
  sl::ComponentTypeRegistry::RegisterOnce<VisitPlayerUIPanel>("VisitPlayerUIPanel");
  sl::ComponentTypeRegistry::RegisterOnce<WeiBoUI>("WeiBoUI");
  sl::ComponentTypeRegistry::RegisterOnce<WeiBoInterface>("WeiBoInterface");
  sl::ComponentTypeRegistry::RegisterOnce<WeiBoCell>("WeiBoCell");
  sl::ComponentTypeRegistry::RegisterOnce<WeiBoCommentCell>("WeiBoCommentCell");
  sl::ComponentTypeRegistry::RegisterOnce<SampleReelsInterFace>("SampleReelsInterFace");
  sl::ComponentTypeRegistry::RegisterOnce<SampleReelsCell>("SampleReelsCell");
  sl::ComponentTypeRegistry::RegisterOnce<RankingListInterface>("RankingListInterface");
  sl::ComponentTypeRegistry::RegisterOnce<RankingListCell>("RankingListCell");
  sl::ComponentTypeRegistry::RegisterOnce<ChangeCommentUI>("ChangeCommentUI");
  sl::ComponentTypeRegistry::RegisterOnce<ChangeCommentCell>("ChangeCommentCell");
}

}  // namespace game
