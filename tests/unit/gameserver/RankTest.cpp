// The hot rank list: points by account, best first, and the asker's place.
#include <climits>
#include <map>

#include "ServerTestSupport.h"

namespace gstest {
namespace {

class RankTest : public ServerTest {
 protected:
  void Configure(gameserver::GameServerOptions& o) override {
    o.rankListSize = 3;
    o.rankRefreshSeconds = 90;
  }
  Session Named(const std::string& name) {
    Session s = Login("device-" + name);
    names_[s.accountId] = name;
    EXPECT_EQ(PostRecord("/login/saveNickName/", game::SaveNameData{s.accountId, name}, s.token)->status, 200);
    return s;
  }
  // Reports points as the game does: after the likes they stand for were saved.
  int Report(const Session& s, int points, const std::string& type = "hot") {
    SaveLikes(s, points);
    return ReportOnly(s, points, type);
  }
  int ReportOnly(const Session& s, int points, const std::string& type = "hot") {
    return PostRecord("/rank/updateHotData/", game::RankUpdateHotData{s.accountId, type, points}, s.token)->status;
  }
  void SaveLikes(const Session& s, int likes) {
    const std::string profile = R"({"Version":1,"StrInt":"1001,3|1002,)" + std::to_string(likes) +
                                R"(|1003,9","StrLong":"","StrFloat":"","StrString":""})";
    ASSERT_EQ(SaveRecord(s, "PlayerProfile", profile), 200);
  }
  float PointsOf(const Session& s) {
    for (const auto& row : List(s).RankList) {
      if (row.NickName == Nick(s)) return row.Point;
    }
    return -1;
  }
  std::string Nick(const Session& s) { return names_[s.accountId]; }
  std::map<int, std::string> names_;
  game::GetRankListCallbackData List(const Session& s) {
    auto r = PostRecord("/rank/list/", game::GetRankListData{s.accountId, "hot"}, s.token);
    EXPECT_EQ(r->status, 200);
    return ReadReply<game::GetRankListCallbackData>(r);
  }
};

TEST_F(RankTest, TheListIsInDescendingOrderWithPlacesFromOne) {
  Session a = Named("甲");
  Session b = Named("乙");
  Session c = Named("丙");
  Session d = Named("丁");
  Session e = Named("戊");
  ASSERT_EQ(Report(a, 30), 200);
  ASSERT_EQ(Report(b, 50), 200);
  ASSERT_EQ(Report(c, 10), 200);
  ASSERT_EQ(Report(d, 30), 200);
  // A later report replaces the earlier one, also downwards.
  ASSERT_EQ(Report(c, 70), 200);
  ASSERT_EQ(Report(c, 5), 200);

  auto list = List(a);
  struct Row {
    int rank;
    std::string name;
    float point;
  };
  // Equal points: the older account first. The list stops at the configured size.
  const Row expected[] = {{1, "乙", 50}, {2, "甲", 30}, {3, "丁", 30}};
  ASSERT_EQ(list.RankList.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(list.RankList[i].Rank, expected[i].rank) << i;
    EXPECT_EQ(list.RankList[i].NickName, expected[i].name) << i;
    EXPECT_EQ(list.RankList[i].Point, expected[i].point) << i;
    EXPECT_TRUE(list.RankList[i].HeadIcon.empty());
  }
  EXPECT_EQ(list.RankType, "hot");
  EXPECT_EQ(list.Code, "1");
  EXPECT_EQ(list.NextTime, now.load() + 90'000);

  // Places count from 0 beyond the listed rows (the card shows place + 1);
  // no points means no place.
  EXPECT_EQ(List(a).SelfRank, 1);
  EXPECT_EQ(List(b).SelfRank, 0);
  EXPECT_EQ(List(c).SelfRank, 3);
  EXPECT_EQ(List(e).SelfRank, -1);
  auto self = ReadReply<game::GetSelfRankCallbackData>(
      PostRecord("/rank/selfRank/", game::GetSelfRankData{c.accountId, "hot"}, c.token));
  EXPECT_EQ(self.SelfRank, 3);
}

// A client cannot put itself at the top: the points are the likes of the
// player's saved profile, and they follow the profile when it is saved.
TEST_F(RankTest, TheScoreIsCheckedAgainstTheSavedLikes) {
  Session cheat = Named("作弊");
  Session honest = Named("老实");
  ASSERT_EQ(ReportOnly(cheat, INT_MAX), 200);
  EXPECT_EQ(PointsOf(cheat), 0.0f) << "no profile saved: no likes";
  SaveLikes(cheat, 40);
  EXPECT_EQ(PointsOf(cheat), 40.0f) << "the saved profile raises the entry";
  ASSERT_EQ(ReportOnly(cheat, INT_MAX), 200);
  EXPECT_EQ(PointsOf(cheat), 40.0f);
  ASSERT_EQ(ReportOnly(cheat, -5), 200);
  EXPECT_EQ(PointsOf(cheat), 0.0f);
  ASSERT_EQ(Report(honest, 25), 200);
  ASSERT_EQ(ReportOnly(cheat, 40), 200);
  auto list = List(honest);
  ASSERT_EQ(list.RankList.size(), 2u);
  EXPECT_EQ(list.RankList[0].NickName, "作弊");
  EXPECT_EQ(list.RankList[0].Point, 40.0f);
  EXPECT_EQ(list.RankList[1].Point, 25.0f);
  // A report below the saved likes (the likes were spent or reset) stands.
  ASSERT_EQ(ReportOnly(cheat, 10), 200);
  EXPECT_EQ(PointsOf(cheat), 10.0f);
}

TEST_F(RankTest, OnlyTheHotRankTypeIsKnown) {
  Session a = Named("甲");
  EXPECT_EQ(Report(a, 5, "None"), 400);
  EXPECT_EQ(Report(a, 5, ""), 400);
  EXPECT_EQ(PostRecord("/rank/list/", game::GetRankListData{a.accountId, "cold"}, a.token)->status, 400);
  EXPECT_TRUE(List(a).RankList.empty());
}

TEST_F(RankTest, AnEmptyListStillTellsWhenToAskAgain) {
  Session a = Named("甲");
  auto list = List(a);
  EXPECT_TRUE(list.RankList.empty());
  EXPECT_EQ(list.SelfRank, -1);
  EXPECT_EQ(list.NextTime, now.load() + 90'000);
}

}  // namespace
}  // namespace gstest
