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

namespace {

template <class T>
void Register(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}

}  // namespace

void RegisterSocialTypes() {
  Register<FriendInfoUIPanel>("FriendInfoUIPanel");
  Register<FriendListCell>("FriendListCell");
  Register<FriendReqListCell>("FriendReqListCell");
  Register<FriendRecommendCell>("FriendRecommendCell");
  Register<FriendSearchCell>("FriendSearchCell");
  Register<VisitPlayerUIPanel>("VisitPlayerUIPanel");
  Register<WeiBoUI>("WeiBoUI");
  Register<WeiBoInterface>("WeiBoInterface");
  Register<WeiBoCell>("WeiBoCell");
  Register<WeiBoCommentCell>("WeiBoCommentCell");
  Register<SampleReelsInterFace>("SampleReelsInterFace");
  Register<SampleReelsCell>("SampleReelsCell");
  Register<RankingListInterface>("RankingListInterface");
  Register<RankingListCell>("RankingListCell");
  Register<ChangeCommentUI>("ChangeCommentUI");
  Register<ChangeCommentCell>("ChangeCommentCell");
}

}  // namespace game
