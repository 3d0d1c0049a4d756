// Friend requests, friendships, recommendations and search by nickname.
#include "ServerTestSupport.h"

namespace gstest {
namespace {

// Drives the friend endpoints with several logged-in players and compares the names found in the
// returned profiles. Apply, Agree and Refuse give back the HTTP status, while the list helpers
// turn each profile in a reply into its name, so that a whole list compares with one Names value.
// Player and Rename also move the test clock `now` on, which keeps the times of successive saves
// and renames apart. A typical test applies from one session and answers from the other, passing
// the applicant's account id.
class FriendsTest : public ServerTest {
 protected:
  // A player who has logged in and saved a profile, as every game does at start.
  Session Player(const std::string& who) {
    Session s = Login("device-" + who);
    EXPECT_EQ(SaveRecord(s, "PlayerProfile", ProfileOf(who)), 200);
    // Without this step players made one after another would share one time, and the newest-first
    // order of recommendations would have nothing to go by.
    now += 1000;
    return s;
  }

  int Apply(const Session& from, int to) {
    return PostRecord("/friend/applyFriend/", game::ApplyFriendData{from.accountId, to}, from.token)->status;
  }
  int Agree(const Session& me, int applicant) {
    return PostRecord("/friend/agreeFriend/", game::AgreeFriendData{me.accountId, applicant}, me.token)->status;
  }
  int Refuse(const Session& me, int applicant) {
    return PostRecord("/friend/refuseFriend/", game::RefuseFriendData{me.accountId, applicant}, me.token)->status;
  }
  // Returns the whole reply because the outcome is in its fields: the first delete gives Code 1, a
  // second one Code 0 with a message.
  game::DelFriendListCallbackData Delete(const Session& me, int other) {
    return ReadReply<game::DelFriendListCallbackData>(
        PostRecord("/friend/delFriend/", game::DelFriendData{me.accountId, other}, me.token));
  }

  // Keeps the order of the reply, so comparing with a Names value checks the order as well as the
  // content.
  static std::vector<std::string> Whos(const std::vector<std::string>& profiles) {
    std::vector<std::string> out;
    for (const auto& p : profiles) out.push_back(WhoOf(p));
    return out;
  }
  std::vector<std::string> FriendsOf(const Session& s) {
    return Whos(ReadReply<game::GetFriendListCallbackData>(
                    PostRecord("/friend/friendList/", game::GetFriendInfoListData{s.accountId}, s.token))
                    .friendList);
  }
  std::vector<std::string> ApplicantsOf(const Session& s) {
    return Whos(ReadReply<game::GetApplyFriendListCallbackData>(
                    PostRecord("/friend/applyList/", game::GetFriendApplyListData{s.accountId}, s.token))
                    .applyList);
  }
  std::vector<std::string> RecommendedFor(const Session& s) {
    return Whos(ReadReply<game::GetRecommendFriendCallBackData>(
                    PostRecord("/friend/recommendFriend/", game::GetRecommendFriendData{s.accountId}, s.token))
                    .RecommendList);
  }
  game::SearchFriendListCallbackData Search(const Session& s, const std::string& nickname) {
    return ReadReply<game::SearchFriendListCallbackData>(
        PostRecord("/friend/userInfoByNickName/", game::SearchFriendData{s.accountId, nickname}, s.token));
  }
  // Returns void because ASSERT_EQ leaves the function with a plain return; a failure ends Rename
  // but not the test that called it. The clock step makes whoever takes the same name next its
  // later holder.
  void Rename(const Session& s, const std::string& nickname) {
    ASSERT_EQ(PostRecord("/login/saveNickName/", game::SaveNameData{s.accountId, nickname}, s.token)->status, 200);
    now += 1000;
  }

  using Names = std::vector<std::string>;
};

TEST_F(FriendsTest, ApplyAgreeBothSeeEachOtherThenDelete) {
  Session a = Player("A");
  Session b = Player("B");
  ASSERT_EQ(Apply(a, b.accountId), 200);
  EXPECT_EQ(ApplicantsOf(b), Names{"A"});
  // A request is listed for the player who receives it, not for the one who sent it.
  EXPECT_EQ(ApplicantsOf(a), Names{});
  // Applying again does not list the applicant twice.
  ASSERT_EQ(Apply(a, b.accountId), 200);
  EXPECT_EQ(ApplicantsOf(b), Names{"A"});

  // One agreement changes three lists: each player gains the other as a friend, and the request
  // leaves B's list.
  ASSERT_EQ(Agree(b, a.accountId), 200);
  EXPECT_EQ(FriendsOf(a), Names{"B"});
  EXPECT_EQ(FriendsOf(b), Names{"A"});
  EXPECT_EQ(ApplicantsOf(b), Names{});

  // The friend list carries each friend's latest profile.
  ASSERT_EQ(SaveRecord(b, "PlayerProfile", ProfileOf("B2")), 200);
  EXPECT_EQ(FriendsOf(a), Names{"B2"});

  auto deleted = Delete(a, b.accountId);
  EXPECT_EQ(deleted.Code, 1);
  EXPECT_EQ(FriendsOf(a), Names{});
  EXPECT_EQ(FriendsOf(b), Names{});
  auto again = Delete(a, b.accountId);
  EXPECT_EQ(again.Code, 0);
  EXPECT_FALSE(again.Msg.empty());
}

TEST_F(FriendsTest, RequestsCrossingEachOtherEndInOneFriendship) {
  Session a = Player("A");
  Session b = Player("B");
  ASSERT_EQ(Apply(a, b.accountId), 200);
  ASSERT_EQ(Apply(b, a.accountId), 200);
  ASSERT_EQ(Agree(b, a.accountId), 200);
  // B's agreement settles both requests, so A's list is empty although A has answered nothing.
  EXPECT_EQ(ApplicantsOf(a), Names{});
  EXPECT_EQ(FriendsOf(a), Names{"B"});
  // Agreeing to the other request, already answered, changes nothing.
  EXPECT_EQ(Agree(a, b.accountId), 200);
  EXPECT_EQ(FriendsOf(a), Names{"B"});
  EXPECT_EQ(FriendsOf(b), Names{"A"});
}

TEST_F(FriendsTest, ARefusedRequestIsGoneAndCannotBeAgreedLater) {
  Session a = Player("A");
  Session b = Player("B");
  ASSERT_EQ(Apply(a, b.accountId), 200);
  ASSERT_EQ(Refuse(b, a.accountId), 200);
  EXPECT_EQ(ApplicantsOf(b), Names{});
  // A refused request is no longer there to answer, so agreeing and refusing both get 404, the
  // same as for someone who never asked.
  EXPECT_EQ(Agree(b, a.accountId), 404);
  EXPECT_EQ(Refuse(b, a.accountId), 404);
  EXPECT_EQ(FriendsOf(b), Names{});
}

TEST_F(FriendsTest, ApplicationsThatCannotBeMadeFailSoTheGameCanSaySo) {
  Session a = Player("A");
  Session b = Player("B");
  // Asking oneself is a bad request, 400. An id that belongs to nobody is 404, with 0 and negative
  // numbers treated no differently.
  EXPECT_EQ(Apply(a, a.accountId), 400);
  EXPECT_EQ(Apply(a, 99999), 404);
  EXPECT_EQ(Apply(a, 0), 404);
  EXPECT_EQ(Apply(a, -5), 404);
  // Agreeing to someone who never asked is refused too.
  EXPECT_EQ(Agree(a, b.accountId), 404);
  EXPECT_EQ(ApplicantsOf(a), Names{});
  EXPECT_EQ(ApplicantsOf(b), Names{});
  // Once friends, a new application is answered as done, not queued.
  ASSERT_EQ(Apply(a, b.accountId), 200);
  ASSERT_EQ(Agree(b, a.accountId), 200);
  EXPECT_EQ(Apply(b, a.accountId), 200);
  EXPECT_EQ(ApplicantsOf(a), Names{});
}

// The lists are made of profiles, so a player without one is left out although the request and the
// friendship exist: A can agree to a request its list does not show. The other direction works as
// usual, and the silent player sees A.
TEST_F(FriendsTest, ListsSkipPlayersWhoNeverSavedAProfile) {
  Session a = Player("A");
  Session silent = Login("device-silent");
  ASSERT_EQ(Apply(silent, a.accountId), 200);
  EXPECT_EQ(ApplicantsOf(a), Names{});
  ASSERT_EQ(Agree(a, silent.accountId), 200);
  EXPECT_EQ(FriendsOf(a), Names{});
  EXPECT_EQ(FriendsOf(silent), Names{"A"});
}

TEST_F(FriendsTest, RecommendationsLeaveOutMyselfMyFriendsAndThoseIAskedNewestFirst) {
  Session a = Player("A");
  Session b = Player("B");
  Session c = Player("C");
  Session d = Player("D");
  Session e = Player("E");
  // Logs in after all the others but has no profile, so the list must leave this player out rather
  // than put it first.
  Login("device-silent");
  ASSERT_EQ(Apply(a, b.accountId), 200);
  ASSERT_EQ(Agree(b, a.accountId), 200);
  ASSERT_EQ(Apply(a, c.accountId), 200);
  // D asked A: A may still be shown D.
  ASSERT_EQ(Apply(d, a.accountId), 200);
  // B is a friend and C has already been asked, which leaves D and E. E saved its profile last and
  // comes first.
  EXPECT_EQ(RecommendedFor(a), (Names{"E", "D"}));
  // A save makes a player the most recently active.
  ASSERT_EQ(SaveRecord(d, "PlayerProfile", ProfileOf("D")), 200);
  // Player moved the clock on after E's save, so D's new save is later than E's and D moves to the
  // front.
  EXPECT_EQ(RecommendedFor(a), (Names{"D", "E"}));
}

class FewRecommendationsTest : public FriendsTest {
  void Configure(gameserver::GameServerOptions& o) override { o.recommendCount = 2; }
};

TEST_F(FewRecommendationsTest, TheListIsCutAtTheConfiguredCount) {
  Session a = Player("A");
  Player("B");
  Player("C");
  Player("D");
  // Three players qualify and the limit is 2. B, the least recently active, is the one dropped, so
  // the cut must follow the ordering.
  EXPECT_EQ(RecommendedFor(a), (Names{"D", "C"}));
}

// Two players may hold the same nickname at once, and the search returns the one who took it last.
// When C moves on to another name, the result falls back to A, who has held it all along.
TEST_F(FriendsTest, SearchByNicknameFindsTheLatestHolderOfTheNameButNotMe) {
  Session a = Player("A");
  Session b = Player("B");
  Session c = Player("C");
  Rename(a, "小明");
  auto found = Search(b, "小明");
  EXPECT_EQ(found.Code, 1);
  EXPECT_EQ(WhoOf(found.PlayerProfile), "A");
  // Spaces around the searched name are ignored.
  EXPECT_EQ(WhoOf(Search(b, "  小明 ").PlayerProfile), "A");
  // The decoded profile must equal the JSON that Player saved, not merely carry the same name.
  EXPECT_EQ(found.GetDeBase64Content(), ProfileOf("A"));

  // The first entry is only the beginning of a name in use, so a partial match does not count.
  // Empty and blank searches also end in Code 0 with no profile.
  for (const std::string& miss : {std::string("小"), std::string("无人"), std::string(""), std::string("   ")}) {
    auto none = Search(b, miss);
    EXPECT_TRUE(none.PlayerProfile.empty()) << miss;
    EXPECT_EQ(none.Code, 0) << miss;
  }
  // A searching for their own name does not find themselves.
  EXPECT_TRUE(Search(a, "小明").PlayerProfile.empty());

  Rename(c, "小明");
  EXPECT_EQ(WhoOf(Search(b, "小明").PlayerProfile), "C");
  Rename(c, "小红");
  EXPECT_EQ(WhoOf(Search(b, "小明").PlayerProfile), "A");
}

}  // namespace
}  // namespace gstest
