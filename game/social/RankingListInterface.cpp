/*
 * Shows the rank list and the player's own row. OnInit finds the scroll list and the player data,
 * and each OnOpen takes a snapshot from the rank-list service before drawing both parts. The
 * snapshot only supplies the number of rows here; the cells read their content from the service by
 * index.
 */
#include "game/social/RankingListInterface.h"

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/social/RankListComponent.h"
#include "game/social/SocialCellSource.h"
#include "game/social/SocialUIKit.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

// The reply test comes first because GetMyRank gives 0 both for first place and for no reply.
// Place 0 becomes "2" and place 4 becomes "6".
std::string RankingListInterface::PlaceText(bool replied, int rank) {
  if (!replied) return kNoReplyPlace;
  if (rank < 0) return kUnrankedPlace;
  // The server counts places from 0; the drawn list has the celebrity's row
  // above the server's first, so the player's row, counted from 1, is two on.
  return std::to_string(rank + 2);
}

void RankingListInterface::OnInit() {
  rankinfo.clear();
  if (sl::GameObject* go = social::Child(Owner(), "RankingListScrollRect")) {
    RankingListScrollRect = go->GetComponent<sl::LoopScrollRect>();
  }
  if (!RankingListScrollRect) sl::Log::Error("RankingListInterface: the layout has no list RankingListScrollRect.");
  // A cell source that is already set is kept.
  if (RankingListScrollRect && !RankingListScrollRect->CellSource()) {
    RankingListScrollRect->SetCellSource(MakeSocialCellSource());
  }
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    playerProfile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
}

void RankingListInterface::OnOpen() {
  RankListComponent* ranks = MainGame::RankList();
  const std::vector<Ranklist>* list = ranks ? ranks->GetRankList(RankType::hot) : nullptr;
  rankinfo = list ? *list : std::vector<Ranklist>{};
  // A readable reply of this type records the own place even when its list is empty, so the entry
  // in MyRank, not the list, shows that the server has answered.
  replied_ = ranks && ranks->MyRank.count(RankType::hot) > 0;
  myRank = ranks ? ranks->GetMyRank(RankType::hot) : -1;
  initRankList();
  refMyRank();
}

void RankingListInterface::initRankList() {
  if (!RankingListScrollRect) return;
  // The old cells go first, then the new count is set, and the refill starts from the top row.
  RankingListScrollRect->ClearCells();
  RankingListScrollRect->SetTotalCount(static_cast<int>(rankinfo.size()));
  RankingListScrollRect->RefillCells(0);
}

void RankingListInterface::refMyRank() {
  sl::GameObject* my = social::Child(Owner(), "MyCell");
  if (!my) return;
  social::SetText(*my, "Grade", PlaceText(replied_, myRank));
  // Without player data the row still draws, with an empty name and 0 likes.
  social::SetText(*my, "Name", playerProfile ? playerProfile->GetStringValue(IdType::Name) : std::string());
  social::SetText(*my, "Info",
                  "点赞数：" + std::to_string(playerProfile ? playerProfile->GetIntValue(IdType::LikesNum) : 0));
}

}  // namespace game
