// The friend service against the real local game server: requests, the
// request red dot, acceptance, deletion, search, and failures that must not
// read as success.
#include <gtest/gtest.h>

#include "SocialRig.h"
#include "game/reddot/RedDotEvents.h"
#include "platform/core/Base64.h"
#include "wire/FriendRecords.h"

namespace {

using namespace socialtest;
using game::FriendSystemComponent;

// Runs one real server per test on a database in its own folder, with a separate folder for each
// of the two players. A Player lives inside a block, so the two accounts take turns, and what one
// sees of the other has to come through the server.
class FriendService : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    server = std::make_unique<LocalServer>(serverDir.File("game.db"));
    server->Start();
  }
  void TearDown() override {
    // The server is stopped before the temporary folders are removed, since the members are
    // destroyed after TearDown.
    server.reset();
    sl::Log::SetCaptureEnabled(false);
  }
  TempDir serverDir, dirA, dirB;
  std::unique_ptr<LocalServer> server;
};

TEST_F(FriendService, RequestAcceptSearchAndDeleteBetweenTwoAccounts) {
  int idA = 0, idB = 0;
  {
    // Bob enters first so that his account exists when alice asks for recommendations and
    // searches. His folder is used again later to enter as the same account.
    Player b(dirB.Path(), server->Url());
    ASSERT_TRUE(b.Enter("bob", "小白"));
    idB = b.Id();
  }
  {
    Player a(dirA.Path(), server->Url());
    ASSERT_TRUE(a.Enter("alice", "小红"));
    idA = a.Id();
    auto& fs = a.Friends();
    fs.Init();
    // Listening has to start before the first search, because the waits below go by the number of
    // events received.
    EventLog<game::SearchFriendSuccessEventArgs> searched(a.client.rig->Events());
    ASSERT_TRUE(a.Until([&] { return !fs.friendrecommendIDlist.empty(); }));
    EXPECT_NE(std::find(fs.friendrecommendIDlist.begin(), fs.friendrecommendIDlist.end(), idB),
              fs.friendrecommendIDlist.end());

    // Search by nickname, by id, and for nobody.
    fs.SearchPlayer(std::string("小白"));
    ASSERT_TRUE(a.Until([&] { return searched.Count() == 1; }));
    ASSERT_TRUE(fs.searchFriend.has_value());
    EXPECT_EQ(FriendSystemComponent::UidOf(*fs.searchFriend), idB);
    EXPECT_EQ(fs.searchFriend->GetStringValue(game::IdType::Name), "小白");
    EXPECT_TRUE(fs.searchFriend->IsForeign());
    fs.SearchPlayer(std::string("'; DROP TABLE accounts; --"));
    // The event is posted for a search without a match too, so it marks the end of a search and
    // searchFriend tells whether someone was found.
    ASSERT_TRUE(a.Until([&] { return searched.Count() == 2; }));
    EXPECT_FALSE(fs.searchFriend.has_value());
    // This search also shows that the quoted text before it was taken as a nickname: bob's account
    // is still there.
    fs.SearchPlayer(idB);
    ASSERT_TRUE(a.Until([&] { return searched.Count() == 3; }));
    ASSERT_TRUE(fs.searchFriend.has_value());
    EXPECT_EQ(FriendSystemComponent::UidOf(*fs.searchFriend), idB);
    fs.SearchPlayer(987654);
    ASSERT_TRUE(a.Until([&] { return searched.Count() == 4; }));
    EXPECT_FALSE(fs.searchFriend.has_value());

    EventLog<game::ApplyFriendSuccessEventArgs> applied(a.client.rig->Events());
    fs.ApplyFriend(idB);
    ASSERT_TRUE(a.Until([&] { return applied.Count() == 1; }));
    EXPECT_EQ(fs.GetApplyFriendSucList(), std::vector<int>{idB});
    EXPECT_TRUE(fs.applyFriendReqIdDic.empty());

    // Applying to an account nobody has is refused and is not a success.
    fs.ApplyFriend(987654);
    // A refusal posts no success event, so the wait goes by the table of open requests, which
    // loses its entry when the reply is handled.
    ASSERT_TRUE(a.Until([&] { return fs.applyFriendReqIdDic.empty(); }));
    // Two more steps give a wrongly posted event time to arrive before the count is checked.
    a.client.rig->Step(2);
    EXPECT_EQ(applied.Count(), 1u);
    EXPECT_EQ(fs.GetApplyFriendSucList(), std::vector<int>{idB});
    EXPECT_TRUE(sl::Log::CapturedContains("申请添加好友失败", sl::LogLevel::Error));
  }
  {
    Player b(dirB.Path(), server->Url());
    ASSERT_TRUE(b.Enter("bob", "小白"));
    auto& fs = b.Friends();
    EventLog<game::RedDotOpenEventArgs> dots(b.client.rig->Events());
    fs.Init();
    ASSERT_TRUE(b.Until([&] { return fs.GetApplyFriendNum() == 1 && dots.Count() > 0; }));
    EXPECT_EQ(FriendSystemComponent::UidOf(fs.GetApplyFriendInfoByListIdx(0)), idA);
    EXPECT_EQ(dots.events.back().RedDotId, FriendSystemComponent::kFriendRequestRedDot);
    EXPECT_FALSE(HasUid(fs.friendrecommendlist, idA) && HasUid(fs.friendinfoList, idA));

    EventLog<game::FriendAgreeOrRefuseSuccessEventArgs> agreed(b.client.rig->Events());
    fs.AgreeFriendApply(idA);
    // The applicant becomes a friend inside the call, before the server has answered; the event
    // awaited below is the confirmation.
    EXPECT_TRUE(HasUid(fs.friendinfoList, idA));
    EXPECT_EQ(fs.GetApplyFriendNum(), 0);
    ASSERT_TRUE(b.Until([&] { return agreed.Count() == 1; }));
    EXPECT_TRUE(HasUid(fs.friendinfoList, idA)) << "a confirmed acceptance stays";

    // An acceptance the server refuses (no such request) is taken back: the
    // player is not shown as a friend, and the request is offered again.
    auto ghost = *FriendSystemComponent::ReadPlayer(R"({"Version":1,"StrInt":"1017,777","StrLong":"","StrFloat":"","StrString":""})");
    fs.friendreqlist.push_back(ghost);
    fs.AgreeFriendApply(777);
    EXPECT_TRUE(HasUid(fs.friendinfoList, 777));
    // As with applications, the end of a refused acceptance is seen by its request leaving the
    // table, since no success event follows.
    ASSERT_TRUE(b.Until([&] { return fs.agreeFriendReqIdDic.empty(); }));
    EXPECT_FALSE(HasUid(fs.friendinfoList, 777));
    EXPECT_TRUE(HasUid(fs.friendreqlist, 777));
    EXPECT_TRUE(sl::Log::CapturedContains("同意添加好友失败", sl::LogLevel::Error));

    // Entering the main game again does not list a friend twice.
    const int fetched = CountLog("获取好友列表{", sl::LogLevel::Info);
    fs.Init();
    ASSERT_TRUE(b.Until([&] { return CountLog("获取好友列表{", sl::LogLevel::Info) > fetched; }));
    EXPECT_EQ(fs.GetFriendNum(), 1);
  }
  {
    Player a(dirA.Path(), server->Url());
    ASSERT_TRUE(a.Enter("alice", "小红"));
    auto& fs = a.Friends();
    fs.Init();
    // Bob did the accepting, so alice's new session can learn of the friendship only from the
    // server's list.
    ASSERT_TRUE(a.Until([&] { return fs.GetFriendNum() == 1; }));
    EXPECT_EQ(FriendSystemComponent::UidOf(fs.GetFriendInfoByListIdx(0)), idB);
    EXPECT_EQ(fs.GetFriendInfoByListIdx(0).GetStringValue(game::IdType::Name), "小白");
    a.Until([&] { return sl::Log::CapturedContains("获取推荐好友列表"); });
    EXPECT_FALSE(HasUid(fs.friendrecommendlist, idB)) << "a friend is not recommended";

    EventLog<game::RefFriendListEventArgs> refreshed(a.client.rig->Events());
    fs.DelFriend(idB);
    // The id is held while the deletion is open and goes back to -1 once the reply is handled,
    // whether the server agreed or not.
    EXPECT_EQ(fs.curDelFriendId, idB);
    ASSERT_TRUE(a.Until([&] { return refreshed.Count() == 1; }));
    EXPECT_EQ(fs.GetFriendNum(), 0);
    EXPECT_EQ(fs.curDelFriendId, -1);

    // The server forgot the friendship too.
    sl::Log::ClearCaptured();
    fs.GetFriendList();
    ASSERT_TRUE(a.Until([&] { return sl::Log::CapturedContains("获取好友列表"); }));
    EXPECT_EQ(fs.GetFriendNum(), 0);

    // Deleting someone who is no friend is refused and removes nothing.
    fs.DelFriend(idB);
    ASSERT_TRUE(a.Until([&] { return fs.curDelFriendId == -1; }));
    // The count still stands at the one successful deletion, so the refusal posted no refresh.
    EXPECT_EQ(refreshed.Count(), 1u);
    EXPECT_TRUE(sl::Log::CapturedContains("删除好友失败"));
  }
}

TEST(FriendServiceDown, ServerDownIsLoggedAndRetriedWithoutHammering) {
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  TempDir dir;
  // Nothing listens on port 1 of loopback: every request is refused at once.
  Player a(dir.Path(), "http://127.0.0.1:1/");
  auto& fs = a.Friends();
  fs.Init();
  // The three lists log different texts, and none contains another, so the counts stay separate
  // although they are found by matching text.
  ASSERT_TRUE(a.Until([&] { return CountLog("获取好友列表失败", sl::LogLevel::Error) >= 1; }));
  a.Until([&] { return CountLog("获取推荐好友列表失败", sl::LogLevel::Error) >= 1; });
  EXPECT_GE(CountLog("获取添加好友列表失败", sl::LogLevel::Error), 1);
  // A down server is asked again after a pause, not in a tight loop.
  a.client.rig->StepFor(1.0);
  // This holds while the first retry pause is longer than the time that has passed since the first
  // failure.
  EXPECT_EQ(CountLog("获取好友列表失败", sl::LogLevel::Error), 1);
  a.client.rig->StepFor(FriendSystemComponent::kFriendListRetryFirstSeconds + 0.5);
  ASSERT_TRUE(a.Until([&] { return CountLog("获取好友列表失败", sl::LogLevel::Error) >= 2; }));
  EXPECT_EQ(fs.GetFriendNum(), 0);
  EXPECT_EQ(fs.GetApplyFriendNum(), 0);
  EXPECT_FALSE(fs.searchFriend.has_value());
  sl::Log::SetCaptureEnabled(false);
}

// Bad reply bodies are logged and change nothing.
TEST(FriendServiceReplies, UnreadableRepliesChangeNothing) {
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  recordstest::Rig rig;
  auto& reg = rig.runtime->Get<sl::ComponentRegistry>();
  auto& fs = reg.Add<FriendSystemComponent>();
  rig.Step();
  // The default reply covers the addresses without one of their own. The apply list instead gets
  // valid JSON with unusable entries, so it is the entries that are refused there and not the
  // reply.
  rig.fake->SetDefaultReply(sl::FakeWebReply::Answer(200, "not json"));
  rig.fake->SetReply(game::PlatformUtil::GetApplyListUrl(), sl::FakeWebReply::Answer(200, R"({"applyList":["", "!!!"]})"));
  recordstest::EventLog<game::RedDotOpenEventArgs> dots(rig.Events());
  fs.Init();
  rig.Step(10);
  EXPECT_EQ(fs.GetFriendNum(), 0);
  EXPECT_EQ(fs.GetApplyFriendNum(), 0);
  EXPECT_EQ(dots.Count(), 0u) << "no red dot for a list of empty or broken entries";
  EXPECT_TRUE(sl::Log::CapturedContains("获取好友列表失败", sl::LogLevel::Error));
  EXPECT_TRUE(sl::Log::CapturedContains("获取推荐好友列表失败", sl::LogLevel::Error));
  rig.fake->SetReply(game::PlatformUtil::GetDeleteFriendUrl(), sl::FakeWebReply::Answer(200, "{]"));
  fs.DelFriend(5);
  rig.Step(5);
  // An unreadable reply also ends the deletion, so the id does not stay set.
  EXPECT_EQ(fs.curDelFriendId, -1);
  sl::Log::SetCaptureEnabled(false);
}

}  // namespace

namespace {

// A batch walks its list from the last element, one step per 0.1 s.
TEST(FriendServiceBatches, ApplyToAllGoesLastFirstOneStepAtATime) {
  recordstest::Rig rig;
  auto& fs = rig.runtime->Get<sl::ComponentRegistry>().Add<FriendSystemComponent>();
  rig.Step();
  fs.Init();
  rig.Step(3);
  // Reads the fake's record of requests afresh at each call and keeps the applications in the
  // order they were sent. The requests made by Init go to other addresses and drop out.
  auto applications = [&] {
    std::vector<int> ids;
    for (const auto& r : rig.fake->Requests()) {
      if (r.url != game::PlatformUtil::ApplyFriendUrl() || !r.body) continue;
      game::ApplyFriendData d;
      EXPECT_TRUE(sl::json::Read(*r.body, d));
      ids.push_back(d.FriendId);
    }
    return ids;
  };
  fs.ApplyFriend(std::vector<int>{11, 12, 13});
  EXPECT_EQ(applications(), std::vector<int>{13}) << "the first step runs at once";
  // Half of the 0.1 s interval has passed, so the second application must not have gone out yet.
  rig.StepFor(0.05);
  EXPECT_EQ(applications().size(), 1u);
  // The other two steps are due about 0.1 and 0.2 s after the first, so half a second covers both
  // with room to spare.
  rig.StepFor(0.5);
  EXPECT_EQ(applications(), (std::vector<int>{13, 12, 11}));
  // As much time again shows that the batch stops at the end of its list.
  rig.StepFor(0.5);
  EXPECT_EQ(applications().size(), 3u);
}

// A recommendation naming the player twice lists the player once.
TEST(FriendServiceReplies, RecommendationsListEachPlayerOnce) {
  recordstest::Rig rig;
  auto& fs = rig.runtime->Get<sl::ComponentRegistry>().Add<FriendSystemComponent>();
  rig.Step();
  // Makes a recommendation entry the way the reply carries it: a JSON record with the given id,
  // encoded as Base64.
  auto rec = [](int uid) {
    return sl::base64::Encode(std::string(R"({"Version":1,"StrInt":"1017,)") + std::to_string(uid) +
                              R"(","StrLong":"","StrFloat":"","StrString":""})");
  };
  game::GetRecommendFriendCallBackData reply;
  reply.Code = 1;
  reply.RecommendList = {rec(5), "", rec(6), rec(5)};
  rig.fake->SetReply(game::PlatformUtil::GetRecommendFriendUrl(), sl::FakeWebReply::Answer(200, sl::json::Write(reply)));
  recordstest::EventLog<game::RefRecommendFriendListEventArgs> shown(rig.Events());
  fs.Init();
  ASSERT_TRUE(rig.StepUntil([&] { return shown.Count() == 1; }, 100));
  // From 5, empty, 6, 5 the list keeps 5 and 6: the empty entry is dropped and a repeated player
  // keeps its first place.
  EXPECT_EQ(fs.GettRecommendFriendID(), (std::vector<int>{5, 6}));
  EXPECT_EQ(fs.GetRecommendFriendNum(), 2);

  // An empty list keeps the recommendations and posts nothing.
  reply.RecommendList.clear();
  rig.fake->SetReply(game::PlatformUtil::GetRecommendFriendUrl(), sl::FakeWebReply::Answer(200, sl::json::Write(reply)));
  fs.GetRecommendFriendList();
  rig.Step(10);
  // The count is still the one from the first reply, which shows that the empty reply posted no
  // event.
  EXPECT_EQ(shown.Count(), 1u);
  EXPECT_EQ(fs.GetRecommendFriendNum(), 2);
}

}  // namespace

namespace {

// Other players' records are outside text: however large or broken the
// profiles a reply carries, they reach the log as short excerpts.
TEST(FriendServiceReplies, HostileProfilesDoNotFloodTheLog) {
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  recordstest::Rig rig;
  auto& fs = rig.runtime->Get<sl::ComponentRegistry>().Add<FriendSystemComponent>();
  rig.Step();
  // Ten recommended profiles of the largest allowed size, each with a
  // hundred thousand malformed entries.
  std::string entries;
  // Three characters repeated 100000 times make 300000 bytes, or about 400000 once encoded, so the
  // ten recommendations alone come to some 4 MB.
  for (int i = 0; i < 100000; ++i) entries += "x,|";
  const std::string profile = sl::base64::Encode(R"({"Version":1,"StrInt":"1017,9|)" + entries +
                                                 R"(","StrLong":"","StrFloat":"","StrString":""})");
  game::GetRecommendFriendCallBackData recommend;
  recommend.Code = 1;
  recommend.RecommendList = std::vector<std::string>(10, profile);
  rig.fake->SetReply(game::PlatformUtil::GetRecommendFriendUrl(),
                     sl::FakeWebReply::Answer(200, sl::json::Write(recommend)));
  game::GetFriendListCallbackData friends;
  friends.friendList = std::vector<std::string>(3, profile);
  rig.fake->SetReply(game::PlatformUtil::GetFriendListUrl(), sl::FakeWebReply::Answer(200, sl::json::Write(friends)));
  // The third reply is about 3 MB of opening braces, so here the whole body is unreadable and not
  // just its entries.
  rig.fake->SetReply(game::PlatformUtil::GetApplyListUrl(), sl::FakeWebReply::Answer(200, std::string(3 << 20, '{')));
  fs.Init();
  rig.Step(20);
  // Both measures are needed: the longest line catches a reply logged whole, and the sum catches
  // many short lines, such as one per malformed entry. The replies together exceed 8 MB, against a
  // limit of 200000 bytes.
  size_t bytes = 0, longest = 0;
  for (const auto& m : sl::Log::Captured()) {
    bytes += m.text.size();
    longest = std::max(longest, m.text.size());
  }
  EXPECT_LT(longest, 2000u) << "one log line carried a whole reply";
  EXPECT_LT(bytes, 200000u) << "the replies put " << bytes << " bytes into the log";
  // A shortened text ends by giving its full size, so this shows that excerpts were logged and
  // that the limits were not met by logging nothing.
  EXPECT_TRUE(sl::Log::CapturedContains("bytes in all)"));
  sl::Log::SetCaptureEnabled(false);
}

}  // namespace
