/*
 * Checks how an object pool hands out, takes back and frees shared objects, and how the manager
 * finds pools by type and name. The fixture builds a pool of Cell whose factory numbers the
 * objects and whose spawn hooks flip a flag, so tests can tell reuse from creation. Spawn and
 * Unspawn move an object between in use and idle, and Release frees idle ones only.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/ObjectPoolManager.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

struct Cell {
  explicit Cell(int n) : serial(n) {}
  int serial;
  bool active = false;
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  sl::ObjectPoolManager pools;
  int made = 0;
  sl::ObjectPool<Cell>& Pool(int capacity = 2) {
    // The counter goes up before it is used, so serials start at 1 and made equals the number of
    // factory calls so far.
    auto& p = pools.CreatePool<Cell>("MessageCell", capacity, [this] { return std::make_shared<Cell>(++made); });
    p.SetOnSpawn([](const std::shared_ptr<Cell>& c) { c->active = true; });
    p.SetOnUnspawn([](const std::shared_ptr<Cell>& c) { c->active = false; });
    return p;
  }
};

TEST_F(ObjectPoolTest, SpawnReusesAnIdleObjectBeforeMakingANewOne) {
  auto& pool = Pool();
  // CanSpawn tells whether an idle object is waiting, not whether Spawn would work: it is false
  // here, yet the next two spawns succeed through the factory.
  EXPECT_FALSE(pool.CanSpawn());
  auto a = pool.Spawn();
  auto b = pool.Spawn();
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(a->active);
  EXPECT_TRUE(pool.Unspawn(a));
  EXPECT_FALSE(a->active);
  EXPECT_TRUE(pool.CanSpawn());
  auto again = pool.Spawn();
  EXPECT_EQ(again.get(), a.get());
  EXPECT_EQ(made, 2);
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.SpawnedCount(), 2);
  EXPECT_EQ(pool.CanSpawnCount(), 0);
}

TEST_F(ObjectPoolTest, GivingAnObjectBackTwiceCountsOnceAndStrangersAreIgnored) {
  fwtest::LogCapture log;
  auto& pool = Pool();
  auto a = pool.Spawn();
  EXPECT_TRUE(pool.Unspawn(a));
  EXPECT_FALSE(pool.Unspawn(a));
  EXPECT_TRUE(log.Has("given back twice", sl::LogLevel::Warning));
  EXPECT_EQ(pool.CanSpawnCount(), 1);
  EXPECT_EQ(pool.SpawnedCount(), 0);
  // Two spawns must give two different objects, not the same one twice.
  auto x = pool.Spawn();
  auto y = pool.Spawn();
  EXPECT_NE(x.get(), y.get());

  EXPECT_FALSE(pool.Unspawn(std::make_shared<Cell>(99)));
  EXPECT_TRUE(log.Has("did not hand out", sl::LogLevel::Warning));
  EXPECT_FALSE(pool.Unspawn(nullptr));
  EXPECT_EQ(pool.Count(), 2);
}

TEST_F(ObjectPoolTest, ReleaseFreesOnlyIdleObjectsBeyondCapacityOldestFirst) {
  auto& pool = Pool(2);
  std::vector<int> released;
  pool.SetOnRelease([&](const std::shared_ptr<Cell>& c) { released.push_back(c->serial); });
  std::vector<std::shared_ptr<Cell>> cells;
  // cells[i] holds serial i + 1, since an empty pool makes a new object for each of these spawns.
  for (int i = 0; i < 5; ++i) cells.push_back(pool.Spawn());
  pool.Unspawn(cells[3]);
  pool.Unspawn(cells[0]);
  EXPECT_EQ(pool.Release(), 2);  // 5 held, capacity 2, but only 2 idle
  // Serial 4 was given back before serial 1, so "oldest" goes by the time of return and not by the
  // time of creation.
  EXPECT_EQ(released, (std::vector<int>{4, 1}));
  EXPECT_EQ(pool.Count(), 3);
  EXPECT_EQ(pool.Release(), 0);  // the rest are in use
  pool.Unspawn(cells[1]);
  pool.Unspawn(cells[2]);
  // Three are held against a capacity of 2, so one goes, although two are idle. ReleaseAllUnused
  // then ignores the capacity and frees the other idle one, leaving only cells[4].
  EXPECT_EQ(pool.Release(), 1);
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.ReleaseAllUnused(), 1);
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_TRUE(pool.IsSpawned(cells[4]));
}

TEST_F(ObjectPoolTest, PoolsAreKnownByTypeAndNameAndAFailingFactoryIsLogged) {
  fwtest::LogCapture log;
  auto& cells = Pool();
  // Asking for a known type and name returns the existing pool; the capacity of 9 and the null
  // factory are not taken over.
  auto& same = pools.CreatePool<Cell>("MessageCell", 9, nullptr);
  EXPECT_EQ(&same, &cells);
  EXPECT_EQ(cells.Capacity(), 2);
  EXPECT_TRUE(log.Has("already exists", sl::LogLevel::Warning));
  // The same name with another object type is a separate pool. Its factory returns null, which
  // must leave the count at 0.
  auto& texts = pools.CreatePool<std::string>("MessageCell", 1, [] { return nullptr; });
  EXPECT_EQ(pools.Count(), 2u);
  EXPECT_EQ(pools.GetPool<std::string>("MessageCell"), &texts);
  EXPECT_EQ(pools.GetPool<Cell>("Other"), nullptr);
  EXPECT_EQ(texts.Spawn(), nullptr);
  EXPECT_TRUE(log.Has("could not make a new object", sl::LogLevel::Error));
  EXPECT_EQ(texts.Count(), 0);

  auto kept = cells.Spawn();
  EXPECT_TRUE(pools.DestroyPool<Cell>("MessageCell"));
  EXPECT_FALSE(pools.HasPool<Cell>("MessageCell"));
  EXPECT_EQ(kept->serial, 1);  // holders keep their objects
}

}  // namespace
