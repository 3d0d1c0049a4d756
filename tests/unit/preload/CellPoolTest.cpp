// The list-cell pool over the shipped cell templates: growth rules, single
// counting of a double return, wrong pools and templates never loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/boot/ProcedurePreload.h"
#include "game/uikit/CellPool.h"
#include "platform/scene/Scene.h"
#include "tests/unit/preload/PreloadTestSupport.h"

namespace {

using game::PoolInflationType;

class CellPoolTest : public ::testing::Test {
 protected:
  CellPoolTest() {
    pool = game::ResourceManager::Instance();
    pool->InitCellPool({"GetMoneyCell", "FriendListCell"});
    game.Step(2);
  }
  preloadtest::ContentRuntime game;
  game::ResourceManager* pool = nullptr;
};

TEST_F(CellPoolTest, TemplatesLoadAndPoolsHangUnderTheFarAwayHolder) {
  ASSERT_TRUE(pool->IsLoadEnd());
  EXPECT_EQ(pool->LoadCount(), 2);
  EXPECT_EQ(pool->MaxCount(), 2);
  pool->InitPool("GetMoneyCell", 1, PoolInflationType::DOUBLE);
  sl::GameObject* cell = pool->GetObjectFromPool("GetMoneyCell", true, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->ActiveSelf());
  EXPECT_EQ(cell->Name(), "GetMoneyCell");
  // The instance is a copy of the template with the children cells look up.
  EXPECT_NE(cell->Find("UnLock/Slider"), nullptr);
  EXPECT_NE(cell->Find("Lock/Condition"), nullptr);
  ASSERT_NE(cell->Parent(), nullptr);
  EXPECT_EQ(cell->Parent()->Name(), "GetMoneyCellPool");
  EXPECT_EQ(cell->Parent()->Parent(), pool->Holder());
  EXPECT_FLOAT_EQ(pool->Holder()->Transform().LocalPosition().x, 9999999.0f);
  EXPECT_TRUE(game.rt().Find<sl::Scene>()->IsPersistent(pool->Holder()));
  // Idle instances stay inactive.
  for (auto* idle : pool->GetPool("GetMoneyCell")->RootObj()->Children()) {
    if (idle != cell) {
      EXPECT_FALSE(idle->ActiveSelf());
    }
  }
}

TEST(CellPoolGrowth, FollowsTheInflationType) {
  struct Case {
    PoolInflationType type;
    int size;
    int idleAfterCreate;
    // idle count and in-use count after each take
    std::vector<std::pair<size_t, int>> afterTakes;
  };
  const Case cases[] = {
      // size 0 still makes the first copy and one growth
      {PoolInflationType::INCREMENT, 0, 2, {{1, 1}, {1, 2}, {1, 3}}},
      {PoolInflationType::INCREMENT, 3, 4, {{3, 1}, {2, 2}, {1, 3}, {1, 4}}},
      // DOUBLE grows by idle + in use when fewer than two are idle
      {PoolInflationType::DOUBLE, 0, 2, {{1, 1}, {2, 2}, {1, 3}, {4, 4}}},
      {PoolInflationType::DOUBLE, 1, 2, {{1, 1}, {2, 2}, {1, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 7}, {8, 8}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string name = n % 2 ? "GetMoneyCell" : "FriendListCell";
    // A fresh runtime per case, so each pool starts anew.
    preloadtest::ContentRuntime fresh;
    auto* p = game::ResourceManager::Instance();
    p->InitCellPool({name});
    fresh.Step(2);
    p->InitPool(name, c.size, c.type);
    auto* pl = p->GetPool(name);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->IdleCount(), static_cast<size_t>(c.idleAfterCreate));
    for (const auto& [idle, inUse] : c.afterTakes) {
      ASSERT_NE(p->GetObjectFromPool(name, true, 0), nullptr);
      EXPECT_EQ(pl->IdleCount(), idle);
      EXPECT_EQ(pl->ObjectsInUse(), inUse);
    }
    ++n;
  }
}

TEST_F(CellPoolTest, ReturningTwiceCountsOnceAndStacksOnce) {
  pool->InitPool("FriendListCell", 2, PoolInflationType::INCREMENT);
  auto* pl = pool->GetPool("FriendListCell");
  sl::GameObject* a = pool->GetObjectFromPool("FriendListCell", true, 0);
  sl::GameObject* b = pool->GetObjectFromPool("FriendListCell", true, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(pl->ObjectsInUse(), 2);
  size_t idle = pl->IdleCount();
  pool->ReturnObjectToPool(a);
  EXPECT_EQ(pl->ObjectsInUse(), 1);
  EXPECT_EQ(pl->IdleCount(), idle + 1);
  EXPECT_FALSE(a->ActiveSelf());
  pool->ReturnObjectToPool(a);
  EXPECT_EQ(pl->ObjectsInUse(), 1);
  EXPECT_EQ(pl->IdleCount(), idle + 1);
  // The one instance handed out again is never handed out twice at once.
  sl::GameObject* again = pool->GetObjectFromPool("FriendListCell", true, 0);
  sl::GameObject* next = pool->GetObjectFromPool("FriendListCell", true, 0);
  EXPECT_NE(again, next);
  EXPECT_NE(again, b);
  EXPECT_NE(next, b);
}

TEST_F(CellPoolTest, RefusesUnknownTemplatesWrongPoolsAndStrangers) {
  // A template that was never loaded: logged, nothing handed out.
  pool->InitPool("RankingListCell", 2, PoolInflationType::DOUBLE);
  EXPECT_TRUE(sl::Log::CapturedContains("RankingListCell", sl::LogLevel::Error));
  EXPECT_EQ(pool->GetPool("RankingListCell"), nullptr);
  EXPECT_EQ(pool->GetObjectFromPool("RankingListCell", true, 3), nullptr);

  // Auto-create makes an INCREMENT pool of a loaded template.
  sl::GameObject* cell = pool->GetObjectFromPool("GetMoneyCell", true, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(pool->GetPool("GetMoneyCell")->InflationType(), PoolInflationType::INCREMENT);

  // A pool handed an instance of another pool logs it and keeps its count.
  pool->InitPool("FriendListCell", 1, PoolInflationType::INCREMENT);
  sl::GameObject* friendCell = pool->GetObjectFromPool("FriendListCell", true, 0);
  auto* marker = friendCell->GetComponent<game::PoolObject>();
  ASSERT_NE(marker, nullptr);
  auto* moneyPool = pool->GetPool("GetMoneyCell");
  int inUse = moneyPool->ObjectsInUse();
  size_t idle = moneyPool->IdleCount();
  moneyPool->ReturnObjectToPool(marker);
  EXPECT_TRUE(sl::Log::CapturedContains("Trying to add object to incorrect pool FriendListCell GetMoneyCell",
                                        sl::LogLevel::Error));
  EXPECT_EQ(moneyPool->ObjectsInUse(), inUse);
  EXPECT_EQ(moneyPool->IdleCount(), idle);

  // Objects without a marker, or none at all, change nothing.
  sl::GameObject* stranger = game.rt().Find<sl::Scene>()->CreateObject("Stranger");
  pool->ReturnObjectToPool(stranger);
  pool->ReturnObjectToPool(nullptr);
  EXPECT_EQ(stranger->Parent(), nullptr);
}

TEST(CellPoolLoad, AFailedTemplateIsLoggedAndNeverEndsTheLoad) {
  preloadtest::ContentRuntime game;
  auto* pool = game::ResourceManager::Instance();
  game.resources().InjectFailure("Assets/GameResources/UI/UICell/ADSuitCell.json", sl::LoadResourceStatus::NotExist,
                                 "missing");
  pool->InitCellPool({"SuitCellUICell", "ADSuitCell"});
  game.Step(3);
  EXPECT_FALSE(pool->IsLoadEnd());
  EXPECT_EQ(pool->LoadCount(), 1);
  EXPECT_EQ(pool->FailedTemplates().count("ADSuitCell"), 1u);
  EXPECT_TRUE(sl::Log::CapturedContains("Assets/GameResources/UI/UICell/ADSuitCell.json", sl::LogLevel::Error));
}

}  // namespace
