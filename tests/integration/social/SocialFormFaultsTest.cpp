// What used to go wrong in the social forms, on a running game: visiting all
// stops at ten and at the rows shown, applying to all applies only to the
// players shown when the button was pressed, a rank row beyond a list that
// shrank hides instead of reading past it, and a post with missing replies
// shows only those it has.
#include <gtest/gtest.h>

#include "SocialSession.h"
#include "game/data/SocialRows.h"
#include "game/shell/TimeComponent.h"
#include "game/social/RankingListCell.h"
#include "game/social/RankingListInterface.h"
#include "game/social/WeiBoCell.h"

namespace {

using namespace socialit;
using game::FriendInfoUIPanel;

class SocialFormFaults : public Fixture {};

TEST_F(SocialFormFaults, VisitAllApplyAllAndShorterListsStayInBounds) {
  auto g = Boot("A");
  auto& fs = Friends();
  ASSERT_TRUE(g->StepUntil([&] { return fs.GetRecommendFriendNum() >= 2; }, 20000));
  // Three friends (copies of the recommended records under other ids).
  std::vector<int> ids;
  fs.friendinfoList.clear();
  for (int i = 0; i < 3; ++i) {
    game::PlayerProfile p = fs.GetRecommendFriendInfoByListIdx(0);
    p.ChangeIntValue(IdType::UID, 5000 + i, false, false);
    fs.friendinfoList.push_back(p);
    ids.push_back(5000 + i);
  }
  Visits()->visitTimes = 8;
  Visits()->visitList = {1, 2, 3, 4, 5, 6, 7, 8};
  Visits()->NextRefvisitTimes = game::MainGame::Time()->CurrentTimeStamp() + 3600000;
  Toasts toasts;
  ASSERT_TRUE(OpenFriends(*g));
  FriendInfoUIPanel* form = FriendsForm(*g);
  const int popularity = g->Attr(IdType::PopularityNum);
  ASSERT_TRUE(g->ClickIn(UIType::FriendInfoUIPanel, "SafePanel/FriendListWgt/visitBtn"));
  g->Step(5);
  EXPECT_EQ(Visits()->visitTimes, 10);
  EXPECT_EQ(g->Attr(IdType::PopularityNum), popularity + 2);
  EXPECT_EQ(toasts.Count(FriendInfoUIPanel::kVisitToast), 2) << "one toast per visit";
  EXPECT_EQ(std::vector<int>(Visits()->visitList.end() - 2, Visits()->visitList.end()), std::vector<int>(ids.begin(), ids.begin() + 2));
  EXPECT_EQ(TextOf(form->Owner(), "FriendListTips"), "今日拜访剩余次数：0");
  // With no visits left the video still plays and nothing more is counted.
  ASSERT_TRUE(g->ClickIn(UIType::FriendInfoUIPanel, "SafePanel/FriendListWgt/visitBtn"));
  g->Step(5);
  EXPECT_EQ(g->Attr(IdType::PopularityNum), popularity + 2);
  // The list shrinking under the form: the spare rows hide.
  fs.friendinfoList.resize(1);
  g->Step(3);
  EXPECT_EQ(form->List(FriendInfoUIPanel::Tab::Friends)->totalCount, 1);
  EXPECT_EQ(Cells<game::FriendListCell>(form->List(FriendInfoUIPanel::Tab::Friends)).size(), 1u);

  // Apply to all: a reply that replaces the recommendations mid-batch does
  // not make the batch apply to players never shown.
  ASSERT_TRUE(g->ClickIn(UIType::FriendInfoUIPanel, "SafePanel/AddFriendBtn"));
  const std::vector<int> shown = fs.GettRecommendFriendID();
  ASSERT_TRUE(g->ClickIn(UIType::FriendInfoUIPanel, "SafePanel/AddFriendListWgt/ApllyBtn"));
  fs.friendrecommendIDlist = {777777, 888888, 999999};
  ASSERT_TRUE(g->StepUntil([&] { return fs.applyFriendReqIdDic.empty() && fs.GetApplyFriendSucList().size() >= shown.size(); }, 20000));
  for (int id : fs.GetApplyFriendSucList()) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << "applied to " << id << ", never shown";
  }
  Close(*g, UIType::FriendInfoUIPanel);

  // A rank list that shrinks while its tab is on show.
  auto* ranks = game::MainGame::RankList();
  auto& list = ranks->RankList[game::RankType::hot];
  list.clear();
  for (int i = 0; i < 5; ++i) list.push_back(game::Ranklist{i, "", 10.f - i, "玩家" + std::to_string(i)});
  ranks->MyRank[game::RankType::hot] = 3;
  ASSERT_TRUE(OpenHub(*g));
  ASSERT_TRUE(g->ClickIn(UIType::WeiBoUI, "SafePanel/RankingListBtn"));
  auto* hub = g->FormAs<game::WeiBoUI>(UIType::WeiBoUI);
  EXPECT_EQ(Cells<game::RankingListCell>(hub->Rank()->List()).size(), 5u);
  list.resize(2);
  hub->Rank()->List()->RefreshCells();
  g->Step(2);
  EXPECT_EQ(Cells<game::RankingListCell>(hub->Rank()->List()).size(), 2u);
  EXPECT_EQ(TextOf(*hub->Rank()->Owner().FindChildRecursive("MyCell"), "Grade"), "5");

  // A post naming a reply that has no row, and only two replies.
  game::BigEventsPrototype post;
  post.BigeventsPlus = "1|999|2";
  auto replies = game::WeiBoCell::Replies(post);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_GE(replies[0]->Thumbsup, replies[1]->Thumbsup);
}

}  // namespace
