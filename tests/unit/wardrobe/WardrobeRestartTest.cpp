// Suit levels, fragments, bonuses and unlocked clothes survive a restart
// through the real player-data store and the local game server.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "../../integration/records/RecordsHarness.h"
#include "WardrobeRig.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGamePlatform.h"
#include "platform/core/Log.h"

namespace wardrobetest {
namespace {

// One run of the game: login, the ten records fetched (missing ones made),
// main-game entry.
class GameRun {
 public:
  GameRun(const std::string& dataDir, const std::string& serverUrl) {
    economytest::EconomyOptions o;
    o.rig.realNet = true;
    o.rig.dataDir = dataDir;
    o.newRecords = false;
    w = std::make_unique<WardrobeRig>(o);
    EXPECT_TRUE(w->e->rig->platform->SetServerUrl(game::PlatformType::公司内网, serverUrl));
    game::PlatformUtil::ResetCache();
  }

  bool Login(const std::string& name) {
    auto& rig = *w->e->rig;
    recordstest::EventLog<game::WebRequestSuccessEventArgs> ok(rig.Events());
    recordstest::EventLog<game::WebRequestFailureEventArgs> failed(rig.Events());
    game::LoginData data;
    data.Platform = static_cast<int>(rig.platform->Platform);
    data.Username = name;
    data.Token = rig.store->InstallToken();
    const int id = game::PlatformUtil::PostRecord(game::PlatformUtil::LoginUrl(), data);
    auto answered = [&] {
      for (const auto& r : ok.events)
        if (r.SerialId == id) return true;
      for (const auto& r : failed.events)
        if (r.SerialId == id) return true;
      return false;
    };
    if (!rig.StepUntil(answered)) return false;
    for (const auto& r : ok.events) {
      if (r.SerialId != id) continue;
      game::LoginCallbackData reply;
      if (!sl::json::Read(r.WebResponseBytes, reply) || reply.Code != 1) return false;
      rig.store->SetLoginSession(reply.AccountId, reply.SessionToken);
      rig.store->Init();
      return true;
    }
    return false;
  }

  size_t Load() {
    auto& rig = *w->e->rig;
    recordstest::EventLog<game::GetDataSuccessEventArgs> done(rig.Events());
    rig.store->GetDataFromServer(recordsit::StartupList());
    EXPECT_TRUE(rig.StepUntil([&] { return done.Count() > 0; }, 200000));
    size_t created = 0;
    for (UserDataType t : recordsit::StartupList()) {
      if (rig.store->GetRecord(t)) continue;
      ++created;
      rig.store->New(t);
      rig.store->Save(t);
    }
    w->EnterMainGame();
    return created;
  }

  bool SyncAll() {
    auto& rig = *w->e->rig;
    if (!rig.store->IsSyncStarted()) rig.store->StartSyncData();
    rig.StepFor(5.5);
    return rig.StepUntil([&] {
      return rig.store->ChangeList().empty() && rig.store->UploadsInFlight() == 0 && !rig.store->IsNamePending();
    }, 200000);
  }

  std::unique_ptr<WardrobeRig> w;
};

class WardrobeRestartTest : public ::testing::Test {
 protected:
  WardrobeRestartTest() : server((dir.Path() + "/gameserver.db")) {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    server.Start();
  }
  ~WardrobeRestartTest() override {
    if (HasFailure()) {
      for (const auto& m : sl::Log::Captured()) std::cerr << m.text << "\n";
    }
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  recordstest::TempDir dir;
  recordsit::LocalServer server;
  std::string client = dir.Path() + "/client";
};

TEST_F(WardrobeRestartTest, SuitLevelsFragmentsAndUnlockedClothesComeBack) {
  std::filesystem::create_directories(client);
  {
    GameRun first(client, server.Url());
    ASSERT_TRUE(first.Login("衣橱玩家"));
    ASSERT_EQ(first.Load(), 10u) << "a new player";
    WardrobeRig& w = *first.w;
    ASSERT_TRUE(w.suits->AddSuitDebrisCount(2, 35));
    ASSERT_EQ(w.suits->SuitLevelUp(2), game::SuitLevelUpResult::LevelledUp);  // 10
    ASSERT_EQ(w.suits->SuitLevelUp(2), game::SuitLevelUpResult::LevelledUp);  // 20
    w.Player()->ChangeIntValue(IdType::ClothesLevel, 5, true, true);
    w.Step(3);
    ASSERT_TRUE(w.clothes->CheckUnlockSkin(12));
    ASSERT_TRUE(w.clothes->CheckUnlockSkin(72)) << "1045|2|1";
    ASSERT_TRUE(first.SyncAll());
  }
  {
    GameRun second(client, server.Url());
    ASSERT_TRUE(second.Login("衣橱玩家"));
    EXPECT_EQ(second.Load(), 0u) << "every record comes back";
    WardrobeRig& w = *second.w;
    EXPECT_EQ(w.Suit()->GetSuitLevelByType(2), 2);
    EXPECT_EQ(w.suits->GetSuitDebrisCountByType(2), 5);
    EXPECT_FLOAT_EQ(w.Suit()->GetSuitItemAddCoinByType(IdType::ClothesLevel), 0.10f);
    EXPECT_TRUE(w.clothes->CheckUnlockSkin(12));
    EXPECT_TRUE(w.clothes->CheckUnlockSkin(72));
    EXPECT_FALSE(w.clothes->CheckUnlockSkin(61));
    // The next level costs what the table says, from what was kept.
    EXPECT_EQ(w.suits->SuitLevelUp(2), game::SuitLevelUpResult::NotEnoughFragments);
    ASSERT_TRUE(w.suits->AddSuitDebrisCount(2, 35));
    EXPECT_EQ(w.suits->SuitLevelUp(2), game::SuitLevelUpResult::LevelledUp);
    EXPECT_EQ(w.Suit()->SuitItemAddCoin, "ClothesLevel,25");
  }
}

}  // namespace
}  // namespace wardrobetest
