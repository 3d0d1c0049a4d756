// Faults injected per endpoint, as a client sees them, and request counts.
#include <future>

#include "ServerTestSupport.h"

namespace gstest {
namespace {

using gameserver::Fault;
using gameserver::FaultMode;
using FaultTest = ServerTest;

// Sets faults on a running server by endpoint name, sends ordinary requests, and checks the
// status, the body and the stored record that result. A failed or altered reply leaves the store
// alone; a stalled request waits and is handled after a release or when its own time runs out, or
// is dropped when the server stops. Stalls without a time limit are sent from a std::async thread,
// so the test thread must wait for WaitUntilHeld before it looks at the store, releases or stops.
constexpr auto kWaitLimit = std::chrono::seconds(30);

TEST_F(FaultTest, EachModeIsSeenByTheClientAndChangesNothing) {
  Session s = Login("device-A");
  ASSERT_EQ(SaveRecord(s, "PlayerProfile", ProfileOf("before")), 200);
  const std::string save =
      sl::json::Write(game::SaveData{"PlayerProfile", RecordContent(ProfileOf("after")), s.accountId});
  // `json` tells whether the body must still parse: WrongCode answers 200 with valid JSON whose
  // Code is 0, while BadBody answers 200 with a body that does not parse.
  struct Case {
    FaultMode mode;
    int status;
    bool json;
  };
  for (const Case& c : {Case{FaultMode::Fail, 500, false}, Case{FaultMode::WrongCode, 200, true},
                        Case{FaultMode::BadBody, 200, false}}) {
    server->Faults().Set("saveData", Fault{c.mode});
    auto r = Post("/login/saveData/", save, s.token);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    auto body = sl::json::Parse(r->body);
    EXPECT_EQ(!body.is_discarded(), c.json) << r->body;
    if (c.json) {
      EXPECT_EQ(ReadReply<game::ServerReplyData>(r).Code, 0);
    }
  }
  // The same bytes are sent again once the faults are gone. Reading "before" first shows that none
  // of the three faulted saves was stored; reading "after" shows that the request itself was good.
  server->Faults().ClearAll();
  EXPECT_EQ(WhoOf(RecordContent(FetchRecord(s, s.accountId, "PlayerProfile"))), "before");
  EXPECT_EQ(Post("/login/saveData/", save, s.token)->status, 200);
  EXPECT_EQ(WhoOf(RecordContent(FetchRecord(s, s.accountId, "PlayerProfile"))), "after");
}

// Failure looks different in each reply: AccountId 0 beside Code 0 for a login, CodeFlag 0 for the
// switch, the string "0" for the rank list, and a bare 0 for the server time.
TEST_F(FaultTest, WrongCodeRepliesKeepTheShapeOfEachReply) {
  Session s = Login("device-A");
  for (const char* name : {"login", "getData", "useGiftCode", "codeFlag", "list", "serverTime"}) {
    server->Faults().Set(name, Fault{FaultMode::WrongCode});
  }
  auto login = LoginReply("device-A", "install-secret-of-device-A");
  EXPECT_EQ(login.Code, 0);
  EXPECT_EQ(login.AccountId, 0);

  auto get = PostRecord("/login/getData/", game::GetData{s.accountId, "PlayerProfile"}, s.token);
  EXPECT_EQ(ReadReply<game::GetCallbackData>(get).Code, 0);

  auto code = PostRecord("/code/useGiftCode/", game::ApplyExchangeCodeData{s.accountId, "X"}, s.token);
  EXPECT_EQ(ReadReply<game::ExchangeCodeRewardCallbackData>(code).Code, 0);

  EXPECT_EQ(ReadReply<game::CodeFlagCallBackData>(Client()->Get("/code/codeFlag/")).CodeFlag, 0);

  auto list = PostRecord("/rank/list/", game::GetRankListData{s.accountId, "hot"}, s.token);
  auto parsed = ReadReply<game::GetRankListCallbackData>(list);
  EXPECT_EQ(parsed.Code, "0");
  EXPECT_TRUE(parsed.RankList.empty());

  EXPECT_EQ(Post("/login/serverTime/", "getTime")->body, "0");
}

TEST_F(FaultTest, ABadTimeBodyIsNotANumber) {
  server->Faults().Set("serverTime/", Fault{FaultMode::BadBody});
  auto r = Post("/login/serverTime/", "getTime");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // std::stoll throws invalid_argument only when it finds no number at the start, so the bad body
  // must not begin with digits.
  EXPECT_THROW((void)std::stoll(r->body), std::invalid_argument);
}

TEST_F(FaultTest, ACountedFaultHitsOnlyTheNextRequests) {
  // The last field is how many requests to hit, here two: 500, 500, then 200 from the third on.
  // The middle one is the stall time.
  server->Faults().Set("serverTime", Fault{FaultMode::Fail, -1, 2});
  EXPECT_EQ(Post("/login/serverTime/", "getTime")->status, 500);
  EXPECT_EQ(Post("/login/serverTime/", "getTime")->status, 500);
  EXPECT_EQ(Post("/login/serverTime/", "getTime")->status, 200);
  EXPECT_EQ(Post("/login/serverTime/", "getTime")->status, 200);
}

TEST_F(FaultTest, RequestsAreCountedPerEndpointFaultedOrNot) {
  Session s = Login("device-A");
  // The login above is a request too. Resetting after it is what lets the count for "login" be 0
  // at the end.
  server->Faults().ResetCounts();
  // One getData request is faulted and another refused for its missing token, yet both count:
  // three from the loop and one after it make 4.
  server->Faults().Set("getData", Fault{FaultMode::Fail, -1, 1});
  for (int i = 0; i < 3; ++i) PostRecord("/login/getData/", game::GetData{s.accountId, "PlayerProfile"}, s.token);
  PostRecord("/login/getData/", game::GetData{s.accountId, "PlayerProfile"});  // refused: no token
  Post("/login/serverTime", "getTime");
  EXPECT_EQ(server->Faults().RequestCount("getData"), 4);
  EXPECT_EQ(server->Faults().RequestCount("getData/"), 4);
  EXPECT_EQ(server->Faults().RequestCount("serverTime"), 1);
  EXPECT_EQ(server->Faults().RequestCount("saveData"), 0);
  EXPECT_EQ(server->Faults().RequestCount("login"), 0);
}

TEST_F(FaultTest, AStalledReplyWaitsUntilReleasedAndIsThenHandled) {
  Session s = Login("device-A");
  server->Faults().Set("saveData", Fault{FaultMode::Stall});
  const std::string body =
      sl::json::Write(game::SaveData{"PlayerProfile", RecordContent(ProfileOf("held")), s.accountId});
  auto pending = std::async(std::launch::async, [&] {
    auto r = Post("/login/saveData/", body, s.token);
    // A request that got no reply has no status to read, so -1 stands for it.
    return r ? r->status : -1;
  });
  // Without this wait the fetch below could run before the save reached the server, and an empty
  // record would prove nothing.
  ASSERT_TRUE(server->Faults().WaitUntilHeld("saveData", 1, kWaitLimit));
  // Other endpoints are not held meanwhile, and the save has not happened yet.
  EXPECT_TRUE(FetchRecord(s, s.accountId, "PlayerProfile").empty());
  // A wait of zero seconds just asks for the state: timeout means the save is still unanswered.
  EXPECT_EQ(pending.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

  server->Faults().ReleaseStalled();
  EXPECT_EQ(pending.get(), 200);
  EXPECT_EQ(WhoOf(RecordContent(FetchRecord(s, s.accountId, "PlayerProfile"))), "held");
  EXPECT_EQ(server->Faults().HeldCount("saveData"), 0);
}

TEST_F(FaultTest, AStallWithATimeEndsByItself) {
  // The 20 limits the stall, so nothing has to release it. The request is then handled as usual
  // and returns the test clock's time.
  server->Faults().Set("serverTime", Fault{FaultMode::Stall, 20});
  auto r = Post("/login/serverTime/", "getTime");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, std::to_string(now.load()));
}

TEST_F(FaultTest, StoppingTheServerEndsHeldRepliesWithoutHandlingThem) {
  Session s = Login("device-A");
  server->Faults().Set("saveData", Fault{FaultMode::Stall});
  const std::string body =
      sl::json::Write(game::SaveData{"PlayerProfile", RecordContent(ProfileOf("held")), s.accountId});
  auto pending = std::async(std::launch::async, [&] {
    auto r = Post("/login/saveData/", body, s.token);
    return r ? r->status : -1;
  });
  ASSERT_TRUE(server->Faults().WaitUntilHeld("saveData", 1, kWaitLimit));
  // Nothing in this test releases the held save, so Stop has to end it, or pending.get() below
  // would never return.
  server->Stop();
  EXPECT_FALSE(server->IsRunning());
  int status = pending.get();
  EXPECT_TRUE(status == 503 || status == -1) << status;  // answered or cut off, but never handled
  StartServer();
  EXPECT_TRUE(FetchRecord(s, s.accountId, "PlayerProfile").empty());
  // A restarted server holds again.
  StartServer();
  server->Faults().Set("serverTime", Fault{FaultMode::Stall});
  auto again = std::async(std::launch::async, [&] { return Post("/login/serverTime/", "getTime")->status; });
  ASSERT_TRUE(server->Faults().WaitUntilHeld("serverTime", 1, kWaitLimit));
  server->Faults().ReleaseStalled();
  EXPECT_EQ(again.get(), 200);
}

}  // namespace
}  // namespace gstest
