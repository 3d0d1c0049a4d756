// Many clients at once, and the store's all-or-nothing changes.
#include <future>
#include <set>

#include "ServerTestSupport.h"
#include "gameserver/GameStore.h"

namespace gstest {
namespace {

using ConcurrencyTest = ServerTest;

// Eight threads each log in as their own device and save fifteen versions of one record; the store
// test then works on a database file directly, with no server. The first test collects each
// thread's account id and failure count through futures, and a ninth session reads the records
// back to check owner and version. The second throws inside Atomically and looks from a new
// transaction for what the failed one wrote.
TEST_F(ConcurrencyTest, ParallelLoginsAndSavesAllSucceedAndNothingIsMixedUp) {
  constexpr int kPlayers = 8;
  constexpr int kSaves = 15;
  std::vector<std::future<std::pair<int, int>>> players;
  for (int p = 0; p < kPlayers; ++p) {
    players.push_back(std::async(std::launch::async, [this, p] {
      Session s = Login("device-" + std::to_string(p));
      int failures = 0;
      for (int i = 0; i < kSaves; ++i) {
        std::string json = R"({"Version":)" + std::to_string(i) + R"(,"Who":")" + std::to_string(p) + R"("})";
        if (SaveRecord(s, "PlayerProfile", json) != 200) ++failures;
      }
      return std::pair{s.accountId, failures};
    }));
  }
  std::set<int> ids;
  std::vector<int> idOf(kPlayers);
  for (int p = 0; p < kPlayers; ++p) {
    auto [id, failures] = players[p].get();
    EXPECT_EQ(failures, 0) << p;
    ids.insert(id);
    idOf[p] = id;
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(kPlayers));
  Session reader = Login("device-reader");
  for (int p = 0; p < kPlayers; ++p) {
    auto json = sl::json::Parse(FetchRecord(reader, idOf[p], "PlayerProfile"));
    ASSERT_TRUE(json.is_object()) << p;
    EXPECT_EQ(json["Who"], std::to_string(p));
    // Each player saves versions 0 to 14 one after another, so the record left must be version 14.
    EXPECT_EQ(json["Version"], kSaves - 1);
  }
}

TEST(GameStoreTransactions, AFailedChangeLeavesNoTrace) {
  TempDir dir;
  gameserver::GameStore store;
  store.Open(dir.File("store.db"));
  EXPECT_THROW(store.Atomically([&] {
    int id = store.CreateAccount("half-made", "", 0, 1);
    store.PutRecord(id, "PlayerProfile", "e30=", 1, 1);
    throw std::runtime_error("disk full");
  }),
               std::runtime_error);
  // The lookups need a transaction of their own, since FindAccount throws std::logic_error without
  // one.
  store.Atomically([&] {
    EXPECT_FALSE(store.FindAccount("half-made"));
    EXPECT_FALSE(store.Record(1, "PlayerProfile"));
  });
  // Nothing may touch the database outside a transaction.
  EXPECT_THROW(store.FindAccount("x"), std::logic_error);
}

}  // namespace
}  // namespace gstest
