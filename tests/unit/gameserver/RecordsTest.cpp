// Player records, nicknames, the server time and what survives a restart.
#include "ServerTestSupport.h"

namespace gstest {
namespace {

// Small limits keep the oversized test data small. Base64 turns a record of 16384 bytes into 21848
// characters, well below the body limit of 65536, so a record slightly over its limit is stopped
// by the record check and not by the body check.
class RecordsTest : public ServerTest {
  void Configure(gameserver::GameServerOptions& o) override {
    o.maxRecordBytes = 16 * 1024;
    o.maxBodyBytes = 64 * 1024;
  }
};

TEST_F(RecordsTest, EveryKeyRoundTripsAndASecondSaveReplacesTheFirst) {
  Session s = Login("device-A");
  // All keys are saved before any is read back, and each record contains its own key. Two keys
  // sharing one storage slot would therefore show up as a wrong text. The non-ASCII characters
  // check that UTF-8 survives JSON and Base64 in both directions.
  for (std::string_view key : game::kUserDataKeyNames) {
    const std::string json = R"({"Version":1,"Key":")" + std::string(key) + R"(","Text":"中文 ✓"})";
    ASSERT_EQ(SaveRecord(s, std::string(key), json), 200) << key;
  }
  for (std::string_view key : game::kUserDataKeyNames) {
    auto r = PostRecord("/login/getData/", game::GetData{s.accountId, std::string(key)}, s.token);
    auto reply = ReadReply<game::GetCallbackData>(r);
    EXPECT_EQ(reply.Code, 1);
    EXPECT_EQ(reply.Key, key);
    EXPECT_EQ(reply.GetDeBase64Content(), R"({"Version":1,"Key":")" + std::string(key) + R"(","Text":"中文 ✓"})");
  }
  ASSERT_EQ(SaveRecord(s, "SuitProfile", R"({"Version":2})"), 200);
  EXPECT_EQ(FetchRecord(s, s.accountId, "SuitProfile"), R"({"Version":2})");
}

TEST_F(RecordsTest, AMissingRecordIsCodeOneWithEmptyContent) {
  Session s = Login("device-A");
  // A record that was never saved is not an error. Code 1 with empty content tells the client
  // "nothing stored yet", while a refusal has Code 0, and the key is echoed so that the client can
  // match the reply to its request.
  auto reply = ReadReply<game::GetCallbackData>(
      PostRecord("/login/getData/", game::GetData{s.accountId, "MQHProfile"}, s.token));
  EXPECT_EQ(reply.Code, 1);
  EXPECT_TRUE(reply.Content.empty());
  EXPECT_EQ(reply.Key, "MQHProfile");
}

TEST_F(RecordsTest, BadSavesAreRefusedAndKeepTheLastGoodCopy) {
  Session s = Login("device-A");
  // This is the good copy that must survive every refused save in the table.
  ASSERT_EQ(SaveRecord(s, "PlayerProfile", ProfileOf("good")), 200);
  struct Case {
    const char* name;
    std::string key;
    std::string content;
    int status;
  };
  // The JSON around the padding takes 10 bytes, 8 before it and 2 after it. With a limit of 16384
  // that makes 16374 times 'x' and a total of exactly 16384 bytes.
  const std::string limitJson = "{\"Pad\":\"" + std::string(options.maxRecordBytes - 10, 'x') + "\"}";
  // The first two cases have valid content, so only the key can be refused. The rest use a valid
  // key and fail one step later each: no content, broken Base64, then good Base64 whose bytes are
  // not a JSON object in UTF-8. The last case appends a space, which keeps the JSON valid, so only
  // the size can be the reason for its 413.
  const Case cases[] = {
      {"unknown key", "Wallet", RecordContent("{}"), 400},
      {"key of no record", "None", RecordContent("{}"), 400},
      {"empty content", "PlayerProfile", "", 400},
      {"bad Base64", "PlayerProfile", "eyJWZXJzaW9uIjox*==", 400},
      {"Base64 without padding", "PlayerProfile", "eyJWZXJzaW9uIjoxfQ", 400},
      {"Base64 of text", "PlayerProfile", RecordContent("hello, world"), 400},
      {"Base64 of a JSON array", "PlayerProfile", RecordContent("[1,2]"), 400},
      {"Base64 of cut JSON", "PlayerProfile", RecordContent(R"({"Version":1)"), 400},
      {"Base64 of bytes that are not UTF-8", "PlayerProfile", RecordContent("{\"N\":\"\xff\xfe\"}"), 400},
      {"one byte over the record limit", "PlayerProfile", RecordContent(limitJson + " "), 413},
  };
  for (const Case& c : cases) {
    auto r = PostRecord("/login/saveData/", game::SaveData{c.key, c.content, s.accountId}, s.token);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->status, c.status) << c.name;
    EXPECT_EQ(ReadReply<game::ServerReplyData>(r).Code, 0) << c.name;
  }
  // FetchRecord returns the decoded JSON while WhoOf expects the encoded content, so the record is
  // encoded again first.
  EXPECT_EQ(WhoOf(RecordContent(FetchRecord(s, s.accountId, "PlayerProfile"))), "good");
  // A record of exactly the limit is still taken.
  ASSERT_EQ(limitJson.size(), options.maxRecordBytes);
  // The limit is inclusive: 16384 bytes are stored, and the 16385 bytes of the last case above are
  // not.
  EXPECT_EQ(SaveRecord(s, "PlayerProfile", limitJson), 200);
}

TEST_F(RecordsTest, BodiesThatAreNotRequestsAreRefused) {
  Session s = Login("device-A");
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  // The array is valid JSON but not an object, and the third body gives the account id as a string
  // instead of a number. The last body is 65537 spaces, which is not JSON either, so its 413 shows
  // that the size is checked before the body is parsed.
  const Case cases[] = {
      {"not JSON", "AccountId=1", 400},
      {"a JSON array", "[]", 400},
      {"a member of the wrong type", R"({"Key":"PlayerProfile","Content":"e30=","AccountId":"1"})", 400},
      {"over the body limit", std::string(options.maxBodyBytes + 1, ' '), 413},
  };
  for (const Case& c : cases) {
    auto r = Post("/login/saveData/", c.body, s.token);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->status, c.status) << c.name;
  }
}

TEST_F(RecordsTest, OthersMayReadOnlyThePlayerProfile) {
  Session a = Login("device-A");
  Session b = Login("device-B");
  ASSERT_EQ(SaveRecord(a, "PlayerProfile", ProfileOf("A")), 200);
  ASSERT_EQ(SaveRecord(a, "ScheduleProfile", R"({"Version":1})"), 200);
  EXPECT_EQ(WhoOf(RecordContent(FetchRecord(b, a.accountId, "PlayerProfile"))), "A");
  // Only ScheduleProfile was saved besides the player profile, yet every other key must give 403
  // too. The refusal depends on the key alone and does not reveal which records exist.
  for (std::string_view key : game::kUserDataKeyNames) {
    if (key == game::kPlayerProfileKey) continue;
    auto r = PostRecord("/login/getData/", game::GetData{a.accountId, std::string(key)}, b.token);
    EXPECT_EQ(r->status, 403) << key;
  }
  // Looking up an account nobody has reads as "no such player".
  auto none = ReadReply<game::GetCallbackData>(
      PostRecord("/login/getData/", game::GetData{987654, "PlayerProfile"}, b.token));
  // The answer is the same as for an existing account without a saved record, so the caller cannot
  // tell the two apart.
  EXPECT_EQ(none.Code, 1);
  EXPECT_TRUE(none.Content.empty());
}

TEST_F(RecordsTest, NicknamesAreCheckedAndKept) {
  Session s = Login("device-A");
  // Both ends are checked: a name of nothing but spaces counts as empty, and one of 200 characters
  // is too long.
  EXPECT_EQ(PostRecord("/login/saveNickName/", game::SaveNameData{s.accountId, "   "}, s.token)->status, 400);
  EXPECT_EQ(PostRecord("/login/saveNickName/", game::SaveNameData{s.accountId, std::string(200, 'n')}, s.token)->status,
            400);
  auto ok = PostRecord("/login/saveNickName/", game::SaveNameData{s.accountId, "星光小明"}, s.token);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ReadReply<game::ServerReplyData>(ok).Code, 1);
  // The rank list is where the server shows the name.
  ASSERT_EQ(PostRecord("/rank/updateHotData/", game::RankUpdateHotData{s.accountId, "hot", 3}, s.token)->status, 200);
  // No profile was saved, so the reported 3 points count as 0 likes. The account is listed all the
  // same, which is enough to see its name.
  auto list = ReadReply<game::GetRankListCallbackData>(
      PostRecord("/rank/list/", game::GetRankListData{s.accountId, "hot"}, s.token));
  ASSERT_EQ(list.RankList.size(), 1u);
  EXPECT_EQ(list.RankList[0].NickName, "星光小明");
}

TEST_F(RecordsTest, ServerTimeIsPlainTextMilliseconds) {
  // Sets the fixture's clock, which the server reads for each answer. The later step of 1500 ms
  // must therefore appear exactly in the second reply.
  now = 1'700'000'123'456;
  auto post = Post("/login/serverTime/", "getTime");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 200);
  EXPECT_EQ(post->body, "1700000123456");
  // rfind with position 0 tests for a prefix, so a charset may follow the media type.
  EXPECT_EQ(post->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
  now += 1500;
  // The second request uses GET and leaves out the final slash, which covers the other way to
  // reach this endpoint.
  auto get = Client()->Get("/login/serverTime");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->body, "1700000124956");
}

// A plain TEST, because the fixture would inject its own clock. The server is built by hand with
// only a database path set.
TEST(ServerTimeClock, WithoutAnInjectedClockItIsTheSystemClock) {
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  gameserver::GameServerOptions options;
  options.databasePath = dir.File("game.db");
  gameserver::GameServer server(options);
  int port = server.Start();
  ASSERT_GT(port, 0);
  // The server's time must lie between two readings taken around the request. All three are whole
  // milliseconds, so equal values are allowed.
  auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch()).count();
  httplib::Client client("127.0.0.1", port);
  auto r = client.Post("/login/serverTime/", "getTime", "application/json; charset=UTF-8");
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
  ASSERT_TRUE(r);
  int64_t value = std::stoll(r->body);
  EXPECT_GE(value, before);
  EXPECT_LE(value, after);
  // The console switch is global to the log, so it is turned back on for the tests that follow.
  sl::Log::SetConsoleEnabled(true);
}

TEST_F(RecordsTest, ARestartOnTheSameDatabaseKeepsEverything) {
  Session a = Login("device-A");
  Session b = Login("device-B");
  ASSERT_EQ(SaveRecord(a, "PlayerProfile", ProfileOf("A")), 200);
  ASSERT_EQ(SaveRecord(a, "FriendListProfile", R"({"Version":4,"visitTimes":2})"), 200);
  ASSERT_EQ(SaveRecord(b, "PlayerProfile", ProfileOf("B")), 200);
  ASSERT_EQ(PostRecord("/login/saveNickName/", game::SaveNameData{a.accountId, "小明"}, a.token)->status, 200);
  ASSERT_EQ(PostRecord("/friend/applyFriend/", game::ApplyFriendData{a.accountId, b.accountId}, a.token)->status, 200);
  ASSERT_EQ(PostRecord("/friend/agreeFriend/", game::AgreeFriendData{b.accountId, a.accountId}, b.token)->status, 200);
  // The profile of A holds 5 likes, its rank points.
  ASSERT_EQ(PostRecord("/rank/updateHotData/", game::RankUpdateHotData{a.accountId, "hot", 5}, a.token)->status, 200);

  // The test keeps using the sessions a and b from before the restart, so the tokens themselves
  // must have survived along with the accounts, records, friendship and rank entry.
  RestartServer();

  // The old session still works, and the names still map to their accounts.
  EXPECT_EQ(FetchRecord(a, a.accountId, "FriendListProfile"), R"({"Version":4,"visitTimes":2})");
  EXPECT_EQ(Login("device-A").accountId, a.accountId);
  EXPECT_EQ(Login("device-B").accountId, b.accountId);
  // The binding of name to secret is kept as well, so a wrong secret is still refused after the
  // restart.
  EXPECT_EQ(LoginReply("device-A", "wrong").Code, 0);
  // A new account gets an id above the existing ones. If numbering began again at 1, it would
  // collide with a stored account.
  EXPECT_GT(Login("device-C").accountId, b.accountId);
  auto friends = ReadReply<game::GetFriendListCallbackData>(
      PostRecord("/friend/friendList/", game::GetFriendInfoListData{b.accountId}, b.token));
  ASSERT_EQ(friends.friendList.size(), 1u);
  EXPECT_EQ(WhoOf(friends.friendList[0]), "A");
  auto list = ReadReply<game::GetRankListCallbackData>(
      PostRecord("/rank/list/", game::GetRankListData{a.accountId, "hot"}, a.token));
  ASSERT_EQ(list.RankList.size(), 1u);
  EXPECT_EQ(list.RankList[0].NickName, "小明");
  EXPECT_EQ(list.RankList[0].Point, 5);
}

TEST(GameServerStart, AnUnusableDatabaseOrCodesFileMeansNoStart) {
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  // SQLite can open a file like this without complaint and only notices the wrong header on first
  // access. Start therefore has to touch the database before it reports success.
  dir.Write("not-a-db", std::string(4096, 'z'));
  struct Case {
    const char* name;
    std::string db;
    std::string codes;
  };
  // The last case has a usable database path, so the missing codes file alone must prevent the
  // start.
  const Case cases[] = {
      {"database in a missing folder", dir.File("missing/game.db"), ""},
      {"file that is not a database", dir.File("not-a-db"), ""},
      {"missing codes file", dir.File("game.db"), dir.File("missing.tsv")},
  };
  for (const Case& c : cases) {
    gameserver::GameServerOptions options;
    options.databasePath = c.db;
    options.giftCodesPath = c.codes;
    gameserver::GameServer server(options);
    // Start returns the bound port, and 0 stands for failure.
    EXPECT_EQ(server.Start(), 0) << c.name;
    EXPECT_FALSE(server.IsRunning()) << c.name;
  }
  sl::Log::SetConsoleEnabled(true);
}

// Another player sees of a profile only what a friend list, a search and a
// visit show; the owner gets it whole.
TEST_F(RecordsTest, OthersSeeOnlyThePublicAttributesOfAProfile) {
  Session a = Login("device-A");
  Session b = Login("device-B");
  // Each Str member packs attributes as "id,value" pairs joined by '|'. Every member here mixes
  // public ids with private ones, except StrFloat, which has only a private one.
  const std::string full =
      R"({"Version":4,"StrInt":"1002,5|1006,999|1017,)" + std::to_string(a.accountId) +
      R"(|1020,7","StrLong":"1013,1700000000000|1050,9","StrFloat":"1060,1.5","StrString":"1012,5bCP57qi|1031,MXwy|1036,c2NlbmU=|1033,Y2xvdGhlcw=="})";
  ASSERT_EQ(SaveRecord(a, "PlayerProfile", full), 200);
  auto theirs = sl::json::Parse(FetchRecord(b, a.accountId, "PlayerProfile"));
  ASSERT_TRUE(theirs.is_object());
  EXPECT_EQ(theirs["Version"], 4);
  // Pairs are removed one by one and the rest keep their order: 1006 and 1020 are gone, 1002 and
  // 1017 remain.
  EXPECT_EQ(theirs["StrInt"], "1002,5|1017," + std::to_string(a.accountId));
  EXPECT_EQ(theirs["StrLong"], "1013,1700000000000");
  // When no pair is left, the member stays in the record as an empty string.
  EXPECT_EQ(theirs["StrFloat"], "");
  // The name and the worn clothes; not the labels, nor the scene.
  EXPECT_EQ(theirs["StrString"], "1012,5bCP57qi|1033,Y2xvdGhlcw==");
  // The owner still gets all four pairs, so the filter works on the reply and leaves the stored
  // record alone.
  auto mine = sl::json::Parse(FetchRecord(a, a.accountId, "PlayerProfile"));
  EXPECT_EQ(mine["StrInt"], "1002,5|1006,999|1017," + std::to_string(a.accountId) + "|1020,7");
}

}  // namespace
}  // namespace gstest
