// Suit levels, fragments, bonuses and unlocked clothes survive a restart
// through the real player-data store and the local game server.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "tests/integration/records/RecordsHarness.h"
#include "WardrobeRig.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/tools/GiftPackReward.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Log.h"

namespace wardrobetest {
namespace {

// One run of the game: login, the ten records fetched (missing ones made),
// main-game entry.
class GameRun {
 public:
  // Two runs given the same folder and server behave like one installation started twice. Nothing
  // is shared between them in memory on purpose; what the second knows comes from those two
  // places.
  GameRun(const std::string& dataDir, const std::string& serverUrl) {
    economytest::EconomyOptions o;
    o.rig.realNet = true;
    o.rig.dataDir = dataDir;
    // Keeps the WardrobeRig from making records and entering the main game in its constructor.
    // Both are left to Load, after the login.
    o.newRecords = false;
    w = std::make_unique<WardrobeRig>(o);
    EXPECT_TRUE(w->e->rig->platform->SetServerUrl(game::PlatformType::公司内网, serverUrl));
    // The process lives on between the two runs, so values cached before the address was set must
    // not be carried into this one.
    game::PlatformUtil::ResetCache();
  }

  bool Login(const std::string& name) { return recordsit::LogIn(*w->e->rig, name); }

  // Fetches the startup records, makes the missing ones and returns how many it made: 10 for a new
  // player and 0 for one whose records all came back.
  size_t Load() {
    auto& rig = *w->e->rig;
    // The log has to exist before the request goes out, or a quick answer could be missed and the
    // wait below would run to its limit.
    recordstest::EventLog<game::GetDataSuccessEventArgs> done(rig.Events());
    rig.store->GetDataFromServer(recordsit::StartupList());
    EXPECT_TRUE(rig.StepUntil([&] { return done.Count() > 0; }, 200000));
    size_t created = 0;
    for (UserDataType t : recordsit::StartupList()) {
      // A record that was fetched is left alone. Making it anew would wipe the progress the
      // restart is meant to keep.
      if (rig.store->GetRecord(t)) continue;
      ++created;
      rig.store->New(t);
      rig.store->Save(t);
    }
    // Comes last because entry binds the modules to the records, which must all exist by then.
    w->EnterMainGame();
    return created;
  }

  bool SyncAll() { return recordsit::SyncAll(*w->e->rig); }

  std::unique_ptr<WardrobeRig> w;
};

class WardrobeRestartTest : public recordsit::LocalServerTest {};

TEST_F(WardrobeRestartTest, SuitLevelsFragmentsAndUnlockedClothesComeBack) {
  std::filesystem::create_directories(client);
  {
    GameRun first(client, server.Url());
    ASSERT_TRUE(first.Login("衣橱玩家"));
    ASSERT_EQ(first.Load(), 10u) << "a new player";
    WardrobeRig& w = *first.w;
    // 35 pays for levels 1 and 2, 10 + 20, and leaves the 5 that the second run has to find.
    ASSERT_TRUE(w.suits->AddSuitDebrisCount(2, 35));
    ASSERT_EQ(w.suits->SuitLevelUp(2), game::SuitLevelUpResult::LevelledUp);  // 10
    ASSERT_EQ(w.suits->SuitLevelUp(2), game::SuitLevelUpResult::LevelledUp);  // 20
    // Raises the clothes level to 5. The frames after it let the unlocks take effect before they
    // are checked.
    w.Player()->ChangeIntValue(IdType::ClothesLevel, 5, true, true);
    w.Step(3);
    ASSERT_TRUE(w.clothes->CheckUnlockSkin(12));
    ASSERT_TRUE(w.clothes->CheckUnlockSkin(72)) << "1045|2|1";
    // Sent to the server before the block ends and the first run is destroyed.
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
    // Piece 61 was not unlocked in the first run. It shows that a restored record does not simply
    // report everything as unlocked.
    EXPECT_FALSE(w.clothes->CheckUnlockSkin(61));
    // The next level costs what the table says, from what was kept.
    EXPECT_EQ(w.suits->SuitLevelUp(2), game::SuitLevelUpResult::NotEnoughFragments);
    // 5 kept plus 35 makes 40, the exact price of level 3. Fragments lost or doubled by the
    // restart would fail this check or the refusal above.
    ASSERT_TRUE(w.suits->AddSuitDebrisCount(2, 35));
    EXPECT_EQ(w.suits->SuitLevelUp(2), game::SuitLevelUpResult::LevelledUp);
    // The 15 of level 3 were added to the restored 10 in the same entry, so the bonus carried on
    // from where it stood.
    EXPECT_EQ(w.Suit()->SuitItemAddCoin, "ClothesLevel,25");
  }
}

// A gift pack (the reward of the shipped pack 4: coins, 元气马尾 and
// 珍珠耳钉) unlocks its clothes through the clothes module, kept by the next run.
TEST_F(WardrobeRestartTest, AGiftPacksClothesAreUnlockedAndComeBack) {
  std::filesystem::create_directories(client);
  {
    GameRun first(client, server.Url());
    ASSERT_TRUE(first.Login("礼包玩家"));
    ASSERT_EQ(first.Load(), 10u) << "a new player";
    WardrobeRig& w = *first.w;
    // Both pieces must be locked beforehand, or the grant would prove nothing.
    ASSERT_FALSE(w.clothes->CheckUnlockSkin(2));
    ASSERT_FALSE(w.clothes->CheckUnlockSkin(21));
    // Leaves only the messages of the grant itself for the loop below to search.
    sl::Log::ClearCaptured();
    // Entries are separated by '|' and begin with an item id and a value. For the two clothes
    // entries the value is the piece to unlock, 2 and 21.
    game::MainGame::Tools()->GrantReward(game::GiftPackReward::Read("1001,1,M|1032,2,|1034,21,"));
    EXPECT_TRUE(w.clothes->CheckUnlockSkin(2));
    EXPECT_TRUE(w.clothes->CheckUnlockSkin(21));
    for (const auto& m : sl::Log::Captured()) EXPECT_EQ(m.text.find("no clothes module"), std::string::npos) << m.text;
    // A second grant of the same clothes changes nothing.
    const std::string kept = w.Player()->GetStringValue(IdType::UnlockSkin);
    game::MainGame::Tools()->GrantReward(game::GiftPackReward::Read("1001,1,M|1032,2,|1034,21,"));
    // The whole string is compared, so a piece entered twice would be noticed even though it would
    // still read as unlocked.
    EXPECT_EQ(w.Player()->GetStringValue(IdType::UnlockSkin), kept);
    ASSERT_TRUE(first.SyncAll());
  }
  {
    GameRun second(client, server.Url());
    ASSERT_TRUE(second.Login("礼包玩家"));
    EXPECT_EQ(second.Load(), 0u);
    // The second run grants nothing, so these unlocks can only come from the stored records.
    EXPECT_TRUE(second.w->clothes->CheckUnlockSkin(2));
    EXPECT_TRUE(second.w->clothes->CheckUnlockSkin(21));
  }
}

}  // namespace
}  // namespace wardrobetest
