// Reads take no write transaction: while another connection holds the
// database's write lock (a long commit, a slow disk), every read request is
// still answered from the last commit.
#include <sqlite3.h>

#include "ServerTestSupport.h"

namespace gstest {
namespace {

// Adds nothing to the base fixture, so the server runs with its default options. The separate
// class only gives the test its own suite name.
class ReadWhileWritingTest : public ServerTest {};

TEST_F(ReadWhileWritingTest, ReadsAreAnsweredWhileTheDatabaseIsLockedForWriting) {
  // Everything the reads need is committed before the lock is taken: two profiles, an accepted
  // friendship and a rank entry. Logging in also writes, so both sessions must exist by now.
  Session a = Login("device-A");
  Session b = Login("device-B");
  ASSERT_EQ(SaveRecord(a, "PlayerProfile", ProfileOf("A")), 200);
  ASSERT_EQ(SaveRecord(b, "PlayerProfile", ProfileOf("B")), 200);
  ASSERT_EQ(PostRecord("/friend/applyFriend/", game::ApplyFriendData{a.accountId, b.accountId}, a.token)->status, 200);
  ASSERT_EQ(PostRecord("/friend/agreeFriend/", game::AgreeFriendData{b.accountId, a.accountId}, b.token)->status, 200);
  ASSERT_EQ(PostRecord("/rank/updateHotData/", game::RankUpdateHotData{a.accountId, "hot", 5}, a.token)->status, 200);

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(options.databasePath.c_str(), &writer), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's single write lock at once, and the open transaction keeps it
  // until the rollback. A read request that started a write transaction would now have to wait or
  // fail with SQLITE_BUSY.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE counters SET value = value + 1;", nullptr, nullptr, nullptr),
            SQLITE_OK);

  // A reads B's profile, so the token check and the access to another player's record both have to
  // work without writing.
  EXPECT_EQ(WhoOf(ReadReply<game::GetCallbackData>(
                      PostRecord("/login/getData/", game::GetData{b.accountId, "PlayerProfile"}, a.token))
                      .Content),
            "B");
  auto friends = PostRecord("/friend/friendList/", game::GetFriendInfoListData{a.accountId}, a.token);
  ASSERT_TRUE(friends);
  EXPECT_EQ(friends->status, 200);
  EXPECT_EQ(ReadReply<game::GetFriendListCallbackData>(friends).friendList.size(), 1u);
  auto rank = PostRecord("/rank/list/", game::GetRankListData{a.accountId, "hot"}, a.token);
  ASSERT_TRUE(rank);
  EXPECT_EQ(rank->status, 200);
  EXPECT_EQ(ReadReply<game::GetRankListCallbackData>(rank).RankList.size(), 1u);
  auto self = PostRecord("/rank/selfRank/", game::GetSelfRankData{a.accountId, "hot"}, a.token);
  ASSERT_TRUE(self);
  EXPECT_EQ(self->status, 200);

  // The rollback frees the lock for the save below and discards the counter change, so the server
  // never sees the altered values.
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  // Writes go on once the lock is gone.
  EXPECT_EQ(SaveRecord(a, "TaskProfile", R"({"Version":1})"), 200);
}

}  // namespace
}  // namespace gstest
