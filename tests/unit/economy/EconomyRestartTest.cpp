// Levels, coins and income survive a restart through the real player-data
// store and the local game server, and the time away is paid on return.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/integration/records/RecordsHarness.h"
#include "EconomyRig.h"
#include "game/economy/OffLineUiPanel.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGamePlatform.h"
#include "platform/core/Log.h"

namespace economytest {
namespace {

using game::UserDataType;

// One run of the game: login, the ten records fetched (missing ones made),
// main-game entry.
class GameRun {
 public:
  GameRun(const std::string& dataDir, const std::string& serverUrl, int64_t startUtcMs) {
    EconomyOptions o;
    o.rig.realNet = true;
    o.rig.dataDir = dataDir;
    o.rig.startUtcMs = startUtcMs;
    o.newRecords = false;
    e = std::make_unique<EconomyRig>(o);
    EXPECT_TRUE(e->rig->platform->SetServerUrl(game::PlatformType::公司内网, serverUrl));
    game::PlatformUtil::ResetCache();
  }

  bool Login(const std::string& name) { return recordsit::LogIn(*e->rig, name); }

  // The types made anew.
  std::vector<UserDataType> Load() {
    auto& rig = *e->rig;
    recordstest::EventLog<game::GetDataSuccessEventArgs> done(rig.Events());
    rig.store->GetDataFromServer(recordsit::StartupList());
    EXPECT_TRUE(rig.StepUntil([&] { return done.Count() > 0; }, 200000));
    std::vector<UserDataType> created;
    for (UserDataType t : recordsit::StartupList()) {
      if (rig.store->GetRecord(t)) continue;
      created.push_back(t);
      rig.store->New(t);
      rig.store->Save(t);
    }
    e->EnterMainGame();
    return created;
  }

  bool SyncAll() { return recordsit::SyncAll(*e->rig); }

  std::unique_ptr<EconomyRig> e;
};

class EconomyRestartTest : public recordsit::LocalServerTest {};

TEST_F(EconomyRestartTest, LevelsCoinsAndIncomeComeBackAndTheTimeAwayIsPaid) {
  std::filesystem::create_directories(client);
  game::CoinAmount purse, income;
  int64_t leftAt = 0;
  {
    GameRun first(client, server.Url(), 1767225600000LL);
    ASSERT_TRUE(first.Login("经济玩家"));
    ASSERT_EQ(first.Load().size(), 10u) << "a new player";
    EconomyRig& e = *first.e;
    e.SetLevels(3, 2, 5, 4, 1, 1);
    e.player->ChangeIntValue(IdType::CurrentGuideId, 12, true, false);
    e.coins->CoinAddChange();
    e.SetPurse(12.5f, 6);
    e.coins->CoinRun();  // no offline panel yet worth anything: it was just made
    if (auto* panel = dynamic_cast<game::OffLineUiPanel*>(game::UIExtension::GetUIForm(*e.ui, game::UIType::OffLineUiPanel))) {
      panel->addcoin();
    }
    e.StepFor(3.0);
    e.coins->CoinStop();
    ASSERT_TRUE(first.SyncAll());
    e.coins->CoinStop();
    purse = e.Purse();
    income = e.Income();
    e.player->ChangeLongValue(IdType::LastExitTime, e.NowMs(), true, false);
    e.rig->store->Save(UserDataType::PlayerProfile);
    ASSERT_TRUE(first.SyncAll());
    // The game closes now; the store refreshed the exit time a few seconds ago at most.
    leftAt = e.NowMs();
    EXPECT_GT(EconomyRig::Value(purse), 12.5e6);
    EXPECT_GT(EconomyRig::Value(income), 0.0);
  }
  {
    // An hour later.
    GameRun second(client, server.Url(), leftAt + 3600 * 1000);
    ASSERT_TRUE(second.Login("经济玩家"));
    ASSERT_TRUE(second.Load().empty()) << "every record came back from the server";
    EconomyRig& e = *second.e;
    const int expected[] = {3, 2, 5, 4, 1, 1};
    const IdType ids[] = {IdType::HairLevel,     IdType::ClothesLevel, IdType::EarringsLevel,
                          IdType::NecklaceLevel, IdType::SceneLevel,   IdType::LightingLevel};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e.player->GetIntValue(ids[i]), expected[i]);
    EXPECT_TRUE(e.Purse().SameStoredForm(purse)) << e.Purse().Mantissa << "e" << e.Purse().Exponent;
    EXPECT_TRUE(e.Income().SameStoredForm(income));

    e.coins->CoinRun();
    e.coins->CoinStop();
    e.Step(2);
    auto* panel = dynamic_cast<game::OffLineUiPanel*>(game::UIExtension::GetUIForm(*e.ui, game::UIType::OffLineUiPanel));
    ASSERT_NE(panel, nullptr);
    const int64_t away = panel->LastTime();
    EXPECT_GE(away, 3600);
    EXPECT_LT(away, 3600 + 600);
    panel->addcoin();
    // The first tick (one second) plus the time away, at the stored income.
    const double want = EconomyRig::Value(purse) + (away + 1) * EconomyRig::Value(income);
    EXPECT_NEAR(EconomyRig::Value(e.Purse()), want, want * 1e-6);
  }
}

}  // namespace
}  // namespace economytest
