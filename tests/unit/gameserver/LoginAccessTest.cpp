// Accounts, session tokens and who may touch what.
#include "ServerTestSupport.h"

namespace gstest {
namespace {

using LoginTest = ServerTest;

// Repeating a login with the same name and secret must return the existing account, while a new
// name creates another one. The token is issued per login, not per account, so two logins to one
// account hold two different tokens.
TEST_F(LoginTest, SameNameAndSecretKeepTheirAccountAndOtherNamesGetTheirOwn) {
  Session first = Login("device-A");
  Session again = Login("device-A");
  Session other = Login("device-B");
  // Real account ids start above 0, which leaves 0 free to mean "no account" in a refused login
  // reply.
  EXPECT_GT(first.accountId, 0);
  EXPECT_EQ(again.accountId, first.accountId);
  EXPECT_NE(other.accountId, first.accountId);
  EXPECT_GT(other.accountId, 0);
  // Each login is a session of its own.
  EXPECT_EQ(first.token.size(), 32u);
  EXPECT_NE(again.token, first.token);
}

// The login reply delivers the same token twice. The test posts the login record itself instead of
// calling Login because it needs the raw response to read the header.
TEST_F(LoginTest, TheTokenComesInTheBodyAndInTheHeader) {
  auto r = PostRecord("/login/login/", game::LoginData{1, "device-H", "secret-H"});
  ASSERT_TRUE(r);
  auto reply = ReadReply<game::LoginCallbackData>(r);
  EXPECT_EQ(reply.Code, 1);
  EXPECT_EQ(r->get_header_value(std::string(game::kSessionTokenHeader).c_str()), reply.SessionToken);
}

TEST_F(LoginTest, ANameBoundToAnotherInstallIsRefused) {
  Session owner = Login("device-A");
  auto stolen = LoginReply("device-A", "someone-else's-secret");
  // A refused login is reported in the reply body: Code 0, a message, account id 0 and an empty
  // token. The id of the account that does exist must not leak to the caller.
  EXPECT_EQ(stolen.Code, 0);
  EXPECT_FALSE(stolen.Msg.empty());
  EXPECT_EQ(stolen.AccountId, 0);
  EXPECT_TRUE(stolen.SessionToken.empty());
  // The owner is not locked out by the attempt.
  EXPECT_EQ(Login("device-A").accountId, owner.accountId);
}

TEST_F(LoginTest, LoginsWithoutANameOrWithoutASecretAreRefused) {
  struct Case {
    const char* name;
    std::string username;
    std::string secret;
  };
  // Each case has just one defect. The first three carry a usable secret, so only the name can be
  // the cause, and the last has a usable name and lacks the secret.
  for (const Case& c : {Case{"empty name", "", "s"}, Case{"blank name", "   ", "s"},
                        Case{"too long name", std::string(300, 'x'), "s"}, Case{"no secret", "device-N", ""}}) {
    auto reply = LoginReply(c.username, c.secret);
    EXPECT_EQ(reply.Code, 0) << c.name;
    EXPECT_TRUE(reply.SessionToken.empty()) << c.name;
  }
  // Nothing was created by the refusals: the first real login gets account 1.
  EXPECT_EQ(Login("device-N").accountId, 1);
}

TEST_F(LoginTest, RequestsWithoutAValidTokenAreRefused) {
  Session s = Login("device-A");
  ASSERT_EQ(SaveRecord(s, "PlayerProfile", ProfileOf("A")), 200);
  struct Case {
    const char* path;
    std::string body;
  };
  // The bodies name the caller's own account, so the token is the only thing wrong with these
  // requests. With another account's id, a 403 for the mismatch could hide a missing token check.
  const std::string id = std::to_string(s.accountId);
  const Case cases[] = {
      {"/login/getData/", R"({"AccountId":)" + id + R"(,"Key":"PlayerProfile"})"},
      {"/login/saveData/", sl::json::Write(game::SaveData{"PlayerProfile", RecordContent("{}"), s.accountId})},
      {"/login/saveNickName/", R"({"AccountId":)" + id + R"(,"NickName":"x"})"},
      {"/friend/friendList/", R"({"AccountId":)" + id + "}"},
      {"/rank/updateHotData/", R"({"AccountId":)" + id + R"(,"RankType":"hot","RankPoint":9})"},
      {"/rank/list/", R"({"AccountId":)" + id + R"(,"RankType":"hot"})"},
      {"/code/useGiftCode/", R"({"AccountId":)" + id + R"(,"Code":"X"})"},
  };
  for (const Case& c : cases) {
    // The four tokens are: none, one with the right length of 32 that was never issued, one of the
    // wrong shape, and the real token cut to 31 characters. The last would get through if tokens
    // were compared by prefix.
    for (const std::string& token : {std::string{}, std::string("0123456789abcdef0123456789abcdef"),
                                     std::string("not-a-token"), s.token.substr(0, 31)}) {
      auto r = Post(c.path, c.body, token);
      ASSERT_TRUE(r) << c.path;
      EXPECT_EQ(r->status, 401) << c.path << " token '" << token << "'";
      EXPECT_EQ(ReadReply<game::ServerReplyData>(r).Code, 0) << c.path;
    }
  }
  // The refused save did not replace the stored profile.
  EXPECT_EQ(sl::json::Parse(FetchRecord(s, s.accountId, "PlayerProfile"))["Who"], "A");
}

TEST_F(LoginTest, TheTimeAndTheGiftCodeSwitchArePublic) {
  // Neither request is given a token. The body is plain text, not JSON, so this endpoint must
  // answer without reading a record from it.
  auto time = Post("/login/serverTime/", "getTime");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  auto flag = Client()->Get("/code/codeFlag/");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->status, 200);
  EXPECT_EQ(ReadReply<game::CodeFlagCallBackData>(flag).CodeFlag, 1);
}

TEST_F(LoginTest, ABodyNamingAnotherAccountIsRefusedAndChangesNothing) {
  // A makes every request in the table with a valid token, but each body carries B's account id.
  // The records saved first give the refused writes something to damage, which the reads at the
  // end would show.
  Session a = Login("device-A");
  Session b = Login("device-B");
  ASSERT_EQ(SaveRecord(b, "TaskProfile", R"({"Version":1,"Who":"B"})"), 200);
  // Attribute 1002 holds the likes, and the server checks reported rank points against the saved
  // likes. Without this profile the 70 points reported next would count as 0.
  ASSERT_EQ(SaveRecord(b, "PlayerProfile", R"({"Version":1,"StrInt":"1002,70","StrLong":"","StrFloat":"","StrString":""})"),
            200);
  ASSERT_EQ(PostRecord("/rank/updateHotData/", game::RankUpdateHotData{b.accountId, "hot", 70}, b.token)->status, 200);

  struct Case {
    const char* path;
    std::string body;
  };
  // The friend requests name A as the other side, so being mentioned in the body must not be
  // enough to act for B.
  const Case cases[] = {
      {"/login/saveData/", sl::json::Write(game::SaveData{"TaskProfile", RecordContent(R"({"Who":"A"})"), b.accountId})},
      {"/login/saveNickName/", sl::json::Write(game::SaveNameData{b.accountId, "hijacked"})},
      {"/login/getData/", sl::json::Write(game::GetData{b.accountId, "TaskProfile"})},
      {"/friend/applyFriend/", sl::json::Write(game::ApplyFriendData{b.accountId, a.accountId})},
      {"/friend/friendList/", sl::json::Write(game::GetFriendInfoListData{b.accountId})},
      {"/friend/delFriend/", sl::json::Write(game::DelFriendData{b.accountId, a.accountId})},
      {"/rank/updateHotData/", sl::json::Write(game::RankUpdateHotData{b.accountId, "hot", 1})},
      {"/rank/list/", sl::json::Write(game::GetRankListData{b.accountId, "hot"})},
      {"/code/useGiftCode/", sl::json::Write(game::ApplyExchangeCodeData{b.accountId, "STAGELIGHT"})},
  };
  for (const Case& c : cases) {
    auto r = Post(c.path, c.body, a.token);
    ASSERT_TRUE(r) << c.path;
    // 403 and not 401: the token is good, but it belongs to a different account than the one
    // named.
    EXPECT_EQ(r->status, 403) << c.path;
  }
  EXPECT_EQ(sl::json::Parse(FetchRecord(b, b.accountId, "TaskProfile"))["Who"], "B");
  // One read checks two refused writes. The points are still 70 and not 1, and the nickname is
  // still empty and not "hijacked", because B never set one.
  auto list = ReadReply<game::GetRankListCallbackData>(
      PostRecord("/rank/list/", game::GetRankListData{b.accountId, "hot"}, b.token));
  ASSERT_EQ(list.RankList.size(), 1u);
  EXPECT_EQ(list.RankList[0].Point, 70);
  EXPECT_TRUE(list.RankList[0].NickName.empty());
}

TEST_F(LoginTest, AnAccountKeepsOnlyItsNewestSessions) {
  std::vector<Session> sessions;
  // One login more than the limit pushes out the oldest session. With a limit of 3, for example,
  // four logins leave the tokens at index 1 to 3 working and the one at index 0 refused.
  for (int i = 0; i < options.sessionsPerAccount + 1; ++i) sessions.push_back(Login("device-A"));
  // No profile was saved, but a missing record is still answered with 200, so the status depends
  // on the token alone.
  auto probe = [&](const Session& s) {
    return PostRecord("/login/getData/", game::GetData{s.accountId, "PlayerProfile"}, s.token)->status;
  };
  EXPECT_EQ(probe(sessions.front()), 401);
  for (size_t i = 1; i < sessions.size(); ++i) EXPECT_EQ(probe(sessions[i]), 200) << i;
}

TEST_F(LoginTest, NeitherSecretsNorTokensAreStoredOrLoggedInClear) {
  // This has to be the secret that Login sends for device-S, or the search below would look for a
  // string that was never in play.
  const std::string secret = "install-secret-of-device-S";
  Session s = Login("device-S");
  ASSERT_EQ(SaveRecord(s, "PlayerProfile", ProfileOf("S")), 200);
  // A refused takeover logs its refusal, not what was tried.
  auto refused = LoginReply("device-S", "guessed-secret-123");
  EXPECT_EQ(refused.Code, 0);
  EXPECT_TRUE(sl::Log::CapturedContains("bound to another install"));
  // The server is stopped before its database file is read, so the bytes are not changing during
  // the search.
  server->Stop();
  std::string db = ReadFileBytes(options.databasePath);
  // An empty file contains none of the strings, so without this check the loop would pass without
  // proving anything.
  ASSERT_FALSE(db.empty());
  // Three strings are searched for in both the database file and the captured log: the owner's
  // secret, the session token and the secret of the refused attempt.
  for (const std::string& clear : {secret, s.token, std::string("guessed-secret-123")}) {
    EXPECT_EQ(db.find(clear), std::string::npos) << clear;
    EXPECT_FALSE(sl::Log::CapturedContains(clear)) << clear;
  }
}

// Runs the same fixture with trusting switched on. Logins without a secret and requests without a
// token are then accepted, and the account id in the body is taken as it stands.
class TrustingServerTest : public ServerTest {
  void Configure(gameserver::GameServerOptions& o) override { o.trusting = true; }
};

TEST_F(TrustingServerTest, RequestsWithoutTheHeaderAreBelievedButABadHeaderIsNot) {
  // An old client: no secret at login, no token afterwards.
  auto login = LoginReply("old-device", "");
  ASSERT_EQ(login.Code, 1);
  const int id = login.AccountId;
  auto save = PostRecord("/login/saveData/", game::SaveData{"PlayerProfile", RecordContent(ProfileOf("old")), id});
  EXPECT_EQ(save->status, 200);
  auto get = PostRecord("/login/getData/", game::GetData{id, "PlayerProfile"});
  EXPECT_EQ(WhoOf(ReadReply<game::GetCallbackData>(get).Content), "old");
  // This token has the right form but was never issued. Trusting mode covers only a missing
  // header, so a header that is present still has to name a live session.
  auto bad = PostRecord("/login/getData/", game::GetData{id, "PlayerProfile"}, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(bad->status, 401);
}

TEST_F(TrustingServerTest, AnAccountWithoutASecretIsBoundByTheFirstLoginThatBringsOne) {
  // The account is created without a secret and stays open until some login brings one. That login
  // binds the name and must keep the account id, so the player's data stays reachable.
  int id = LoginReply("old-device", "").AccountId;
  ASSERT_GT(id, 0);
  auto upgraded = LoginReply("old-device", "new-secret");
  EXPECT_EQ(upgraded.Code, 1);
  EXPECT_EQ(upgraded.AccountId, id);
  // From now on the name belongs to that install, also for secret-less logins.
  EXPECT_EQ(LoginReply("old-device", "").Code, 0);
  // Once bound, the name accepts only the secret that bound it, even though the server still runs
  // in trusting mode.
  EXPECT_EQ(LoginReply("old-device", "other-secret").Code, 0);
  EXPECT_EQ(LoginReply("old-device", "new-secret").AccountId, id);
}

// Uses the plain fixture, where trusting is off at the start. The switch is flipped on the running
// server and must apply to the next request without a restart.
TEST_F(ServerTest, TheTrustingSwitchOnlyTakesEffectWhenSet) {
  auto noSecret = LoginReply("old-device", "");
  EXPECT_EQ(noSecret.Code, 0);
  server->SetTrusting(true);
  auto trusted = LoginReply("old-device", "");
  ASSERT_EQ(trusted.Code, 1);
  EXPECT_EQ(PostRecord("/login/getData/", game::GetData{trusted.AccountId, "PlayerProfile"})->status, 200);
  server->SetTrusting(false);
  // The same request that got 200 a moment ago is refused again. An account created while trusting
  // was on keeps no lasting right to skip the token.
  EXPECT_EQ(PostRecord("/login/getData/", game::GetData{trusted.AccountId, "PlayerProfile"})->status, 401);
}

}  // namespace
}  // namespace gstest
