// The likes rank list: the stored order with the celebrity first, the own
// place, the refresh chain, and the likes report, against scripted replies
// and the real local game server.
#include <gtest/gtest.h>

#include "SocialRig.h"
#include "game/data/PlayerProfile.h"

namespace {

using namespace socialtest;
using game::RankListComponent;
using game::RankType;

class RankListScripted : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    rig = std::make_unique<recordstest::Rig>();
    rank = &rig->runtime->Get<sl::ComponentRegistry>().Add<RankListComponent>();
    rig->Step();
  }
  void TearDown() override {
    rig.reset();
    sl::Log::SetCaptureEnabled(false);
  }
  size_t ListRequests() const {
    size_t n = 0;
    for (const auto& r : rig->fake->Requests()) n += r.url == game::PlatformUtil::GetRankListUrl();
    return n;
  }
  void Reply(const std::string& body, long status = 200) {
    rig->fake->SetReply(game::PlatformUtil::GetRankListUrl(), sl::FakeWebReply::Answer(status, body));
  }
  int64_t Now() const { return rig->clock->CurrentTimeStamp(); }
  std::unique_ptr<recordstest::Rig> rig;
  RankListComponent* rank = nullptr;
};

TEST_F(RankListScripted, RowsSortedBehindTheCelebrityWithTheOwnPlace) {
  EXPECT_EQ(rank->GetRankList(RankType::hot), nullptr);
  EXPECT_EQ(rank->GetMyRank(RankType::hot), 0);
  Reply(R"({"NextTime":0,"RankList":[{"Rank":3,"HeadIcon":"","Point":10,"NickName":"丙"},)"
        R"({"Rank":1,"HeadIcon":"","Point":30,"NickName":"甲"},{"Rank":2,"HeadIcon":"","Point":20,"NickName":"乙"}],)"
        R"("RankType":"hot","Code":"1","SelfRank":2})");
  rank->Init();
  ASSERT_TRUE(rig->StepUntil([&] { return rank->GetRankList(RankType::hot) != nullptr; }, 100));
  const auto& list = *rank->GetRankList(RankType::hot);
  ASSERT_EQ(list.size(), 4u);
  const char* names[] = {RankListComponent::kCelebrityName, "甲", "乙", "丙"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].Rank, i + 1);
    EXPECT_EQ(list[i].NickName, names[i]);
  }
  EXPECT_EQ(rank->GetMyRank(RankType::hot), 2);
  EXPECT_EQ(rank->GetRankInfoByIdx(RankType::hot, 2)->NickName, "乙");
  EXPECT_EQ(rank->GetRankInfoByIdx(RankType::hot, 4), nullptr);
  EXPECT_EQ(rank->GetRankInfoByIdx(RankType::hot, -1), nullptr);
  EXPECT_FLOAT_EQ(rank->PlannedRefreshSeconds(), 3600.0f);

  // An empty list keeps the stored rows but takes the new place.
  Reply(R"({"NextTime":0,"RankList":[],"RankType":"hot","Code":"1","SelfRank":-1})");
  rank->RefRankList();
  ASSERT_TRUE(rig->StepUntil([&] { return rank->GetMyRank(RankType::hot) == -1; }, 100));
  EXPECT_EQ(rank->GetRankList(RankType::hot)->size(), 4u);
}

TEST_F(RankListScripted, NextTimePlansTheRefresh) {
  Reply(R"({"NextTime":)" + std::to_string(Now() + 90000) + R"(,"RankList":[],"RankType":"hot","Code":"1","SelfRank":1})");
  rank->Init();
  ASSERT_TRUE(rig->StepUntil([&] { return rank->IsRefreshPlanned(); }, 100));
  EXPECT_NEAR(rank->PlannedRefreshSeconds(), 90.0f, 0.5f);
  EXPECT_EQ(ListRequests(), 1u);

  // A time already past: exactly one new request at once; a second stale
  // time in a row waits instead of looping.
  Reply(R"({"NextTime":)" + std::to_string(Now() - 5000) + R"(,"RankList":[],"RankType":"hot","Code":"1","SelfRank":1})");
  rig->StepFor(91.0);
  EXPECT_EQ(ListRequests(), 3u);
  rig->Step(30);
  EXPECT_EQ(ListRequests(), 3u);
  EXPECT_FLOAT_EQ(rank->PlannedRefreshSeconds(), RankListComponent::kStaleAdviceSeconds);
}

TEST_F(RankListScripted, FailuresAreLoggedAndTheChainGoesOn) {
  struct Case {
    const char* what;
    long status;
    const char* body;
  } cases[] = {
      {"server error", 500, "{}"},
      {"not json", 200, "<html>"},
      {"unknown type", 200, R"({"NextTime":0,"RankList":[],"RankType":"cold","Code":"1","SelfRank":3})"},
  };
  for (const auto& c : cases) {
    sl::Log::ClearCaptured();
    Reply(c.body, c.status);
    rank->Init();
    rig->Step(5);
    EXPECT_TRUE(sl::Log::CapturedContains("获取排行榜列表失败", sl::LogLevel::Error)) << c.what;
    EXPECT_EQ(rank->GetRankList(RankType::hot), nullptr) << c.what;
    EXPECT_EQ(rank->GetMyRank(RankType::hot), 0) << c.what;
    EXPECT_TRUE(rank->IsRefreshPlanned()) << c.what << ": a later fetch is still planned";
  }
  // An upload failure is an error, never a success.
  sl::Log::ClearCaptured();
  rig->fake->SetReply(game::PlatformUtil::GetUpdateRankUrl(), sl::FakeWebReply::Unreachable("down"));
  rank->UpdateMyRankPoint(RankType::hot, 5);
  rig->Step(5);
  EXPECT_TRUE(sl::Log::CapturedContains("更新自己的排行榜数据失败", sl::LogLevel::Error));
  EXPECT_FALSE(sl::Log::CapturedContains("更新自己的排行榜数据成功"));
}

TEST(RankListCelebrity, PointsAreTheWholePartOfTheFormula) {
  struct Case {
    const char* formula;
    const char* fans;
    float points;
  } cases[] = {
      {"{0}*2+8888", "100", 9088.0f},
      {"{0}+0.56", "1234", 1234.0f},
      {"{0}", "800", 800.0f},
      {"{0}*", "800", 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(RankListComponent::MqhPointsFromFormula(c.formula, c.fans), c.points) << c.formula;
  }
}

// Two players report their likes to the real server; the list puts them in
// order behind the celebrity and a change of likes moves the player.
TEST(RankListServer, LikesReportsOrderTheList) {
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  TempDir serverDir, dirA, dirB;
  LocalServer server(serverDir.File("game.db"));
  server.Start();
  auto report = [&](Player& p, int likes) {
    auto& rank = p.Rank();
    rank.Init();
    const int before = CountLog("更新自己的排行榜数据成功", sl::LogLevel::Info);
    auto* me = p.client.Get<game::PlayerProfile>(game::UserDataType::PlayerProfile);
    me->ChangeIntValue(game::IdType::LikesNum, likes, true, false);
    // The server lists no more likes than the saved profile holds: the
    // upload that follows the report brings the entry up to them.
    return p.Until([&] { return CountLog("更新自己的排行榜数据成功", sl::LogLevel::Info) > before; }) &&
           p.client.SyncAll();
  };
  {
    Player a(dirA.Path(), server.Url());
    ASSERT_TRUE(a.Enter("alice", "小红"));
    ASSERT_TRUE(report(a, 50));
  }
  Player b(dirB.Path(), server.Url());
  ASSERT_TRUE(b.Enter("bob", "小白"));
  ASSERT_TRUE(report(b, 80));
  auto& rank = b.Rank();
  auto fetch = [&] {
    const int before = CountLog("排行榜列表{", sl::LogLevel::Info);
    rank.RefRankList();
    return b.Until([&] { return CountLog("排行榜列表{", sl::LogLevel::Info) > before; });
  };
  ASSERT_TRUE(fetch());
  const auto* list = rank.GetRankList(RankType::hot);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[0].NickName, RankListComponent::kCelebrityName);
  EXPECT_EQ((*list)[1].NickName, "小白");
  EXPECT_FLOAT_EQ((*list)[1].Point, 80.0f);
  EXPECT_EQ((*list)[2].NickName, "小红");
  // The server counts places from 0; the stored list shows the celebrity first.
  EXPECT_EQ(rank.GetMyRank(RankType::hot), 0);
  EXPECT_EQ(rank.GetRankInfoByIdx(RankType::hot, rank.GetMyRank(RankType::hot) + 1)->NickName, "小白");

  ASSERT_TRUE(report(b, 10));
  ASSERT_TRUE(fetch());
  list = rank.GetRankList(RankType::hot);
  EXPECT_EQ((*list)[1].NickName, "小红");
  EXPECT_EQ((*list)[2].NickName, "小白");
  EXPECT_EQ(rank.GetMyRank(RankType::hot), 1);
  sl::Log::SetCaptureEnabled(false);
}

}  // namespace
