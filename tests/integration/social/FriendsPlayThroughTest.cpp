// Two players meet on one local game server, driven through the forms: a
// search by nickname and an application, the request seen on the poll and
// accepted, the friend listed with the friend's data, a visit in the friend's
// clothes with an encouragement (once per friend, ten a day, reset at 19:00
// UTC), both in the likes rank list, and a deletion by swipe that ends the
// friendship on both sides. A third player's session changes none of it.
#include <gtest/gtest.h>

#include "SocialSession.h"
#include "game/social/SocialUIKit.h"
#include "tests/integration/liveroom/LiveRoomSession.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/TimeComponent.h"
#include "game/shell/WebRequestEvents.h"
#include "game/social/RankingListInterface.h"
#include "game/social/RankingListCell.h"
#include "platform/ui/InputField.h"
#include "wire/FriendRecords.h"

namespace {

using namespace socialit;
using game::FriendInfoUIPanel;
using game::FriendListCell;
using game::FriendSystemComponent;

class FriendsPlayThrough : public Fixture {};

TEST_F(FriendsPlayThrough, TwoPlayersBecomeFriendsVisitRankAndPartWhileAThirdChangesNothing) {
  const Who a = players()["A"], b = players()["B"], c = players()["C"];
  ASSERT_NE(a.id, b.id);

  // ---- A finds B by nickname and applies.
  {
    auto g = Boot("A");
    ASSERT_TRUE(OpenFriends(*g));
    FriendInfoUIPanel* form = FriendsForm(*g);
    ASSERT_TRUE(g->ClickIn(UIType::FriendInfoUIPanel, "SafePanel/AddFriendBtn"));
    EXPECT_EQ(form->ShownTab(), FriendInfoUIPanel::Tab::Add);
    auto* input = g->In(UIType::FriendInfoUIPanel, "SafePanel/AddFriendListWgt/SearchInput")->GetComponent<sl::InputField>();
    input->SetText("  " + b.name + " ");
    ASSERT_TRUE(g->ClickIn(UIType::FriendInfoUIPanel, "SafePanel/AddFriendListWgt/SearchBtn"));
    sl::LoopScrollRect* found = form->List(FriendInfoUIPanel::Tab::Add, true);
    ASSERT_TRUE(g->StepUntil([&] { return CellFor<game::FriendSearchCell>(found, b.id) != nullptr; }, 20000))
        << "the search result never showed " << b.name;
    auto* cell = CellFor<game::FriendSearchCell>(found, b.id);
    EXPECT_EQ(TextOf(cell->Owner(), "playerName"), b.name);
    EXPECT_EQ(TextOf(cell->Owner(), "playerid"), "玩家ID: " + std::to_string(b.id));
    // Only what a list shows came over: B's coins and schedules did not.
    EXPECT_NE(Friends().GetSearchPlayerInfo()->GetIntValue(IdType::CurrentGuideId), 100);
    EXPECT_EQ(Friends().GetSearchPlayerInfo()->GetStringValue(IdType::Name), b.name);
    ASSERT_TRUE(g->driver->Click(cell->Owner().Find("applyBtn")));
    ASSERT_TRUE(g->StepUntil([&] {
      const auto& ok = Friends().GetApplyFriendSucList();
      return std::find(ok.begin(), ok.end(), b.id) != ok.end();
    }, 20000));
    g->Step(3);
    // The success redraws the recommendations in place of the search result.
    EXPECT_TRUE(form->List(FriendInfoUIPanel::Tab::Add, false)->Owner().ActiveSelf());
    EXPECT_FALSE(found->Owner().ActiveSelf());
    Close(*g, UIType::FriendInfoUIPanel);
    g->Flush();
  }

  // ---- C, a third player, tries to act on A and B: refused, and told so.
  {
    auto g = Boot("C");
    Toasts toasts;
    auto& fs = Friends();
    EXPECT_EQ(fs.GetApplyFriendNum(), 0);
    // Accepting a request nobody sent: taken back, and the toast says so.
    fs.AgreeFriendApply(a.id);
    ASSERT_TRUE(g->StepUntil([&] { return fs.agreeFriendReqIdDic.empty(); }, 20000));
    g->Step(3);
    EXPECT_FALSE(fs.IsFriend(a.id));
    EXPECT_EQ(toasts.Count("同意添加好友失败"), 1);
    // Deleting a friendship it is not part of.
    fs.DelFriend(b.id);
    ASSERT_TRUE(g->StepUntil([&] { return fs.curDelFriendId == -1; }, 20000));
    g->Step(3);
    EXPECT_EQ(toasts.Count("删除好友失败"), 1);
    // Speaking as A: the server refuses the request outright.
    std::vector<int> failed;
    game::MainGame::Event()->Subscribe(game::WebRequestFailureEventArgs::EventId(), &failed, [&](const sl::GameEventArgs& e) {
      failed.push_back(static_cast<const game::WebRequestFailureEventArgs&>(e).SerialId);
    });
    const int req = game::PlatformUtil::PostRecord(game::PlatformUtil::AgreeFriendUrl(), game::AgreeFriendData{b.id, a.id});
    ASSERT_NE(req, 0);
    EXPECT_TRUE(g->StepUntil([&] { return std::find(failed.begin(), failed.end(), req) != failed.end(); }, 20000))
        << "the server took C's word for being B";
    game::MainGame::Event()->UnsubscribeOwner(&failed);
  }

  // ---- B's first request list fails; the poll, with the clock moved, brings A.
  {
    server->Faults().Set("applyList", gameserver::Fault{gameserver::FaultMode::Fail, -1, 1});
    auto g = Boot("B");
    auto& fs = Friends();
    EXPECT_EQ(fs.GetApplyFriendNum(), 0);
    g->time->Advance(FriendSystemComponent::kApplyListPollSeconds);
    ASSERT_TRUE(g->StepUntil([&] { return fs.GetApplyFriendNum() == 1; }, 20000)) << "the poll did not bring A's request";
    ASSERT_TRUE(OpenFriends(*g));
    FriendInfoUIPanel* form = FriendsForm(*g);
    ASSERT_TRUE(g->ClickIn(UIType::FriendInfoUIPanel, "SafePanel/NewFriendReqBtn"));
    sl::LoopScrollRect* requests = form->List(FriendInfoUIPanel::Tab::Requests);
    auto* req = CellFor<game::FriendReqListCell>(requests, a.id);
    ASSERT_NE(req, nullptr) << "A's request is not listed";
    EXPECT_EQ(TextOf(req->Owner(), "playerName"), a.name);
    // An acceptance the server answers with a refusal is undone and told.
    {
      Toasts toasts;
      server->Faults().Set("agreeFriend", gameserver::Fault{gameserver::FaultMode::WrongCode, -1, 1});
      ASSERT_TRUE(g->driver->Click(req->Owner().Find("agreeBtn")));
      ASSERT_TRUE(g->StepUntil([&] { return fs.agreeFriendReqIdDic.empty(); }, 20000));
      g->Step(3);
      EXPECT_FALSE(fs.IsFriend(a.id));
      EXPECT_EQ(fs.GetApplyFriendNum(), 1);
      EXPECT_EQ(toasts.Count("同意添加好友失败"), 1);
    }
    req = CellFor<game::FriendReqListCell>(requests, a.id);
    ASSERT_NE(req, nullptr) << "the request did not come back after the refused acceptance";
    ASSERT_TRUE(g->driver->Click(req->Owner().Find("agreeBtn")));
    // The list shrinks at once; no row is left reading past it.
    g->Step(2);
    EXPECT_EQ(requests->totalCount, 0);
    EXPECT_TRUE(Cells<game::FriendReqListCell>(requests).empty());
    ASSERT_TRUE(g->StepUntil([&] { return fs.agreeFriendReqIdDic.empty(); }, 20000));
    EXPECT_TRUE(fs.IsFriend(a.id));
    // B's likes go to the rank list (below A's).
    g->Profile()->ChangeIntValue(IdType::LikesNum, 50, true, false);
    Close(*g, UIType::FriendInfoUIPanel);
    g->Flush();
  }

  // ---- A sees B as a friend, visits, encourages, ranks, and deletes by swipe.
  {
    auto g = Boot("A");
    Toasts toasts;
    auto& fs = Friends();
    ASSERT_TRUE(g->StepUntil([&] { return fs.IsFriend(b.id); }, 20000));
    g->Profile()->ChangeIntValue(IdType::LikesNum, 80, true, false);
    g->Flush();
    ASSERT_TRUE(OpenFriends(*g));
    FriendInfoUIPanel* form = FriendsForm(*g);
    sl::LoopScrollRect* friends = form->List(FriendInfoUIPanel::Tab::Friends);
    FriendListCell* row = CellFor<FriendListCell>(friends, b.id);
    ASSERT_NE(row, nullptr) << "B is not in A's friend list";
    EXPECT_EQ(TextOf(row->Owner(), "playerName"), b.name);
    EXPECT_EQ(TextOf(row->Owner(), "playerid"), "玩家ID: " + std::to_string(b.id));
    EXPECT_EQ(TextOf(form->Owner(), "FriendListTips"), "今日拜访剩余次数：10");

    // The visit: B's clothes on A's performer, A's own back after.
    const int popularity = g->Attr(IdType::PopularityNum);
    ASSERT_TRUE(g->driver->Click(row->Owner().Find("Slide/visitBtn")));
    ASSERT_TRUE(g->WaitUp(UIType::VisitPlayerUIPanel));
    auto* visit = g->FormAs<game::VisitPlayerUIPanel>(UIType::VisitPlayerUIPanel);
    auto* skin = g->Stage()->CharacterModel()->GetComponent<game::ChangeSkin>();
    EXPECT_TRUE(skin->Visiting());
    EXPECT_EQ(TextOf(visit->Owner(), "playerName"), b.name);
    EXPECT_EQ(TextOf(visit->Owner(), "PlayerLikesNum"), "50");
    EXPECT_EQ(visit->IconShown(), game::VisitPlayerUIPanel::kEncourageIcon) << "A has more likes than B";
    sl::GameObject* like = visit->Owner().FindChildRecursive("LikeBtn");
    ASSERT_TRUE(g->driver->Click(like));
    g->Step(3);
    EXPECT_EQ(g->Attr(IdType::PopularityNum), popularity + 1);
    EXPECT_EQ(Visits()->visitTimes, 1);
    EXPECT_EQ(toasts.Count(game::VisitPlayerUIPanel::kVisitToast), 1);
    EXPECT_FALSE(game::social::Clickable(like)) << "a second encouragement today is offered";
    visit->LikeBtn_OnClick();
    g->Step(2);
    EXPECT_EQ(toasts.Count(game::VisitPlayerUIPanel::kVisitedToast), 1);
    EXPECT_EQ(g->Attr(IdType::PopularityNum), popularity + 1);
    Close(*g, UIType::VisitPlayerUIPanel);
    EXPECT_FALSE(skin->Visiting()) << "the performer still wears B's clothes";
    g->Step(3);
    EXPECT_EQ(TextOf(form->Owner(), "FriendListTips"), "今日拜访剩余次数：9") << "the friends form under the visit kept the old count";

    // Ten visits used up: the dialog says so; the 19:00 UTC reset gives ten
    // again, and the label shows it as soon as the reset runs.
    Visits()->visitTimes = 10;
    Visits()->visitList = {b.id + 1000};
    fs.VisitFriend(fs.GetFriendInfoByListIdx(0));
    ASSERT_TRUE(g->WaitUp(UIType::VisitPlayerUIPanel));
    visit = g->FormAs<game::VisitPlayerUIPanel>(UIType::VisitPlayerUIPanel);
    EXPECT_FALSE(game::social::Clickable(visit->Owner().FindChildRecursive("LikeBtn")));
    visit->LikeBtn_OnClick();
    EXPECT_TRUE(g->StepUntil([&] {
      for (auto* d : liveroomtest::Dialogs()) {
        if (liveroomtest::DialogMessage(*d) == game::VisitPlayerUIPanel::kUsedUpMessage) return true;
      }
      return false;
    }, 300));
    g->ConfirmDialogs();
    Close(*g, UIType::VisitPlayerUIPanel);
    const int64_t now = game::MainGame::Time()->CurrentTimeStamp();
    Visits()->NextRefvisitTimes = now + 2000;
    Close(*g, UIType::FriendInfoUIPanel);
    ASSERT_TRUE(OpenFriends(*g));
    form = FriendsForm(*g);
    EXPECT_EQ(TextOf(form->Owner(), "FriendListTips"), "今日拜访剩余次数：0");
    g->Seconds(3);
    EXPECT_EQ(TextOf(form->Owner(), "FriendListTips"), "今日拜访剩余次数：10") << "the reset timer redrew nothing";
    EXPECT_EQ(Visits()->visitTimes, 0);
    EXPECT_GT(Visits()->NextRefvisitTimes, now + 2000);
    EXPECT_EQ(game::FriendListProfile::NextResetAfter(now + 2000) % game::FriendListProfile::kDayMs,
              game::FriendListProfile::kResetOffsetMs);
    Close(*g, UIType::FriendInfoUIPanel);

    // The rank list: the celebrity, then A (80), then B (50); A's own row
    // shows A's place as drawn.
    auto* ranks = game::MainGame::RankList();
    const int before = ranks->getRankListReqId;
    ranks->RefRankList();
    ASSERT_TRUE(g->StepUntil([&] {
      const auto* list = ranks->GetRankList(game::RankType::hot);
      return ranks->getRankListReqId != before && list && list->size() >= 3;
    }, 20000));
    ASSERT_TRUE(OpenHub(*g));
    ASSERT_TRUE(g->ClickIn(UIType::WeiBoUI, "SafePanel/RankingListBtn"));
    g->Step(5);
    auto* hub = g->FormAs<game::WeiBoUI>(UIType::WeiBoUI);
    auto rows = Cells<game::RankingListCell>(hub->Rank()->List());
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0]->Row()->NickName, game::RankListComponent::kCelebrityName);
    EXPECT_EQ(rows[1]->Row()->NickName, a.name);
    EXPECT_EQ(rows[2]->Row()->NickName, b.name);
    EXPECT_EQ(TextOf(rows[1]->Owner(), "GradeText"), "2");
    EXPECT_EQ(TextOf(rows[2]->Owner(), "Info"), "点赞数：50");
    sl::GameObject* mine = hub->Rank()->Owner().FindChildRecursive("MyCell");
    EXPECT_EQ(TextOf(*mine, "Grade"), "2");
    EXPECT_EQ(TextOf(*mine, "Info"), "点赞数：80");
    Close(*g, UIType::WeiBoUI);

    // Deletion by a swipe to the left, then the delete button.
    ASSERT_TRUE(OpenFriends(*g));
    form = FriendsForm(*g);
    friends = form->List(FriendInfoUIPanel::Tab::Friends);
    row = CellFor<FriendListCell>(friends, b.id);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(g->driver->DragAt(sl::UITestDriver::CentreOf(*row->Owner().Find("Slide")), {-220, 0}, 12));
    g->Seconds(0.6);
    ASSERT_TRUE(row->DeleteShown()) << "the swipe did not uncover the delete button";
    ASSERT_TRUE(g->driver->Click(row->Owner().Find("delBtn")));
    ASSERT_TRUE(g->StepUntil([&] { return !fs.IsFriend(b.id); }, 20000));
    g->Step(3);
    EXPECT_EQ(friends->totalCount, 0);
    Close(*g, UIType::FriendInfoUIPanel);
    g->Flush();
  }

  // ---- B no longer has A.
  {
    auto g = Boot("B");
    g->Step(120);
    EXPECT_FALSE(Friends().IsFriend(a.id));
    EXPECT_EQ(Friends().GetFriendNum(), 0);
  }
}

}  // namespace
