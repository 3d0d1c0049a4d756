// Suit levels bought with fragments, the income bonus they grant and the
// suit red dot, on the shipped Suit tables and the real records on disk.
#include <gtest/gtest.h>

#include "WardrobeRig.h"
#include "game/services/AdSuitSource.h"
#include "game/wardrobe/SuitAdSource.h"

namespace wardrobetest {
namespace {

using game::SuitLevelUpResult;

// The id of the suit's red dot; RedDots compares it with the RedDotId of each logged open or close
// event, so events for other dots do not disturb the counts.
constexpr int kSuitRedDot = 8;

TEST(SuitUIModuleTest, NewPlayerHasNoLevelsNoBonusAndNoFragments) {
  WardrobeRig w;
  // A suit never bought reads as level 0, although the table lookups below take -1 for the same
  // state.
  for (int t = 1; t <= 6; ++t) EXPECT_EQ(w.Suit()->GetSuitLevelByType(t), 0) << "suit " << t;
  for (int id = 1024; id <= 1029; ++id)
    EXPECT_EQ(w.Suit()->GetSuitItemAddCoinByType(static_cast<IdType>(id)), 0.0f) << "item " << id;
  // "-1" is how an empty fragment map is written. This has to be checked before any count is read,
  // because the read on the next line changes the string.
  EXPECT_EQ(w.Fragments(), "-1");
  EXPECT_EQ(w.suits->GetSuitDebrisCountByType(3), 0);
  EXPECT_EQ(w.Fragments(), "3,0") << "a type first asked for is entered with 0";
  // One frame is enough for the changed record to be written out, so the entry made by a mere read
  // must be on disk by now.
  w.Step();
  EXPECT_EQ(w.OnDisk(UserDataType::PlayerProfile), w.InMemory(UserDataType::PlayerProfile)) << "and saved";
}

TEST(SuitUIModuleTest, LookupsFollowTheShippedRows) {
  WardrobeRig w;
  EXPECT_EQ(w.suits->GetSuitLevelCountByType(1), 3);
  // Level -1 stands for a suit not bought yet, so this is the cost of level 1. The costs are 10,
  // 20 and 40 for the three levels.
  EXPECT_EQ(w.suits->GetSuitDebrisUpLineByType(1, -1), 10);
  EXPECT_EQ(w.suits->GetSuitDebrisUpLineByType(1, 2), 40);
  EXPECT_EQ(w.suits->GetSuitDebrisUpLineByType(1, 3), -1) << "no level above the last";
  EXPECT_EQ(w.suits->GetSuitPieceTypeBySuitTypeAndLevel(6, -1), 6);
  EXPECT_EQ(w.suits->GetSuitPieceTypeBySuitTypeAndLevel(9, -1), -1);
  EXPECT_EQ(w.suits->GetSuitItemMessageByType(2, 2), "服装收益+10%");
  // Level 0 has no row of its own. Only -1 leads to the first level, so passing on the 0 that
  // GetSuitLevelByType gives for a new suit would find nothing here.
  EXPECT_EQ(w.suits->GetSuitItemDataByType(2, 0), nullptr);
  EXPECT_EQ(w.suits->GetSuitNameByType(3), "玫瑰物语");
  EXPECT_EQ(w.suits->GetSuitDebrisIconByType(3), "SuitUI/Suit3_Debris");
  EXPECT_EQ(w.suits->GetSuitIconByType(3, true), w.suits->GetSuitIconByType(3, false));
  EXPECT_EQ(w.suits->GetSuitNameByType(7), "");
  // The next level that unlocks something to show: level 3 of suit 1 after level 1.
  const game::SuitPrototype* next = w.suits->GetNextSuitItemDataByType(1, 1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Level, 3);
  // Suit 2 does have levels above 1, but none with anything to show, so nullptr here does not mean
  // that the suit is at its top.
  EXPECT_EQ(w.suits->GetNextSuitItemDataByType(2, 1), nullptr);
}

// One attempt to buy the next level of suit 1: the state before it, the result, and the state that
// must be left behind.
struct LevelUpCase {
  const char* name;
  // 0 leaves the record as a new player has it, without an entry for the suit.
  int startLevel;
  int held;
  SuitLevelUpResult result;
  int levelAfter;
  int heldAfter;
  const char* dialog;  // text of the dialog shown, or nullptr for none
};

class SuitLevelUpTest : public ::testing::TestWithParam<LevelUpCase> {};

TEST_P(SuitLevelUpTest, LevelsUpExactlyWhenTheFragmentsSuffice) {
  const LevelUpCase& c = GetParam();
  WardrobeRig w;
  // Entries are "suit,level" joined by '|'. Writing the record directly skips the purchases, so no
  // fragments are spent and no bonus is granted on the way to the start level.
  if (c.startLevel > 0) w.Suit()->SuitLevelData = "1," + std::to_string(c.startLevel);
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(1, c.held));
  w.Step();

  EXPECT_EQ(w.suits->SuitLevelUp(1), c.result);
  EXPECT_EQ(w.Suit()->GetSuitLevelByType(1), c.levelAfter);
  EXPECT_EQ(w.suits->GetSuitDebrisCountByType(1), c.heldAfter);
  EXPECT_GE(w.suits->GetSuitDebrisCountByType(1), 0);
  if (c.dialog) {
    EXPECT_TRUE(w.DialogShows(c.dialog)) << c.dialog;
  } else {
    // DialogShows waits the same three frames before it looks, so a dialog that was going to open
    // would be open by now.
    w.Step(3);
    EXPECT_FALSE(w.e->FormOpen(game::UIType::DialogForm)) << "a suit at its top level shows nothing";
  }
  // What was decided is on disk, not only in memory.
  w.Step();
  const std::string suitsOnDisk = w.OnDisk(UserDataType::SuitProfile);
  // A refused attempt changes no level, so there is no new entry to look for; the fragments are
  // compared in every case.
  if (c.result == SuitLevelUpResult::LevelledUp) {
    EXPECT_NE(suitsOnDisk.find("1," + std::to_string(c.levelAfter)), std::string::npos) << suitsOnDisk;
  }
  EXPECT_EQ(w.OnDisk(UserDataType::PlayerProfile), w.InMemory(UserDataType::PlayerProfile)) << "fragments saved";
}

// The first level costs 10 and the last 40, so 9 and 39 are one short and 10 and 40 are just
// enough. With 15 held the cost is taken once and 5 stay. At level 3 even 100 fragments buy
// nothing and none are taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuitLevelUpTest,
    ::testing::Values(LevelUpCase{"ShortByOne", 0, 9, SuitLevelUpResult::NotEnoughFragments, 0, 9, "碎片不足"},
                      LevelUpCase{"Exact", 0, 10, SuitLevelUpResult::LevelledUp, 1, 0, "套装等级升级"},
                      LevelUpCase{"More", 0, 15, SuitLevelUpResult::LevelledUp, 1, 5, "套装等级升级"},
                      LevelUpCase{"LastRowShortByOne", 2, 39, SuitLevelUpResult::NotEnoughFragments, 2, 39, "碎片不足"},
                      LevelUpCase{"LastRowExact", 2, 40, SuitLevelUpResult::LevelledUp, 3, 0, "套装等级升级"},
                      LevelUpCase{"AtMaxLevel", 3, 100, SuitLevelUpResult::AtMaxLevel, 3, 100, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SuitUIModuleTest, FragmentsNeverFallBelowZero) {
  WardrobeRig w;
  EXPECT_FALSE(w.suits->AddSuitDebrisCount(2, -1)) << "spending a type never held";
  // The raw string is compared because GetSuitDebrisCountByType would itself enter type 2 with 0
  // and hide whether the refused call had done so.
  EXPECT_EQ(w.Fragments(), "-1") << "nothing changed";
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(2, 5));
  // 5 - 6 would be -1, so the whole change is refused. It is not cut down to the 5 that are there.
  EXPECT_FALSE(w.suits->AddSuitDebrisCount(2, -6));
  EXPECT_EQ(w.suits->GetSuitDebrisCountByType(2), 5);
  EXPECT_TRUE(w.suits->AddSuitDebrisCount(2, -5));
  EXPECT_EQ(w.suits->GetSuitDebrisCountByType(2), 0);
  // A type spent down to nothing keeps its entry with 0 and is not removed from the map.
  EXPECT_EQ(w.Fragments(), "2,0");
}

TEST(SuitUIModuleTest, ADamagedNegativeCountReadsAsNothingHeld) {
  WardrobeRig w;
  // Type 4 holds a negative count, the -1 placeholder carries a value of its own, and type 5 is
  // sound; the bad entries must not keep the good one from being read.
  w.Player()->ChangeStringValue(IdType::FragmentNum, "4,-7|-1,3|5,2", true, false);
  EXPECT_EQ(w.suits->GetSuitDebrisCountByType(4), 0);
  EXPECT_EQ(w.suits->GetSuitDebrisCountByType(5), 2);
  // The refusal is measured against the 0 that type 4 reads as: 0 - 1 is below zero.
  EXPECT_FALSE(w.suits->AddSuitDebrisCount(4, -1));
  EXPECT_EQ(w.suits->GetSuitDebrisCountByType(-1), 0) << "the -1 entry is never read";
}

TEST(SuitUIModuleTest, FragmentsKeepTheirFirstSeenOrder) {
  WardrobeRig w;
  w.Player()->ChangeStringValue(IdType::FragmentNum, "6,2|3,12", true, false);
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(1, 4));
  // A new type goes to the end and the map is not sorted, so type 1 follows 6 and 3.
  EXPECT_EQ(w.Fragments(), "6,2|3,12|1,4");
}

// Each suit's bonus lands on its own item, as the total of its level.
TEST(SuitUIModuleTest, EachSuitGrantsItsItemsBonusAndNoOther) {
  for (int suit = 1; suit <= 6; ++suit) {
    SCOPED_TRACE("suit " + std::to_string(suit));
    // A new rig for each suit, so that a bonus left by the suit before cannot show up among the
    // other items.
    WardrobeRig w;
    // Suit 1 belongs to item 1024 and so on up to suit 6 and item 1029.
    const IdType item = static_cast<IdType>(1023 + suit);
    // 70 is exactly 10 + 20 + 40, which is why nothing is left once all three levels are bought.
    ASSERT_TRUE(w.suits->AddSuitDebrisCount(suit, 70));
    // These are totals, not steps: level 3 gives 0.25 in all, of which 0.10 came with level 2.
    const float expected[] = {0.0f, 0.10f, 0.25f};
    for (int level = 1; level <= 3; ++level) {
      ASSERT_EQ(w.suits->SuitLevelUp(suit), SuitLevelUpResult::LevelledUp);
      EXPECT_FLOAT_EQ(w.Suit()->GetSuitItemAddCoinByType(item), expected[level - 1]) << "level " << level;
    }
    // The record keeps whole percents, so 25 here is the 0.25 read above. Level 3 added 15 to the
    // 10 already in the entry.
    EXPECT_EQ(w.Suit()->SuitItemAddCoin, game::IdTypeName(item) + ",25") << "one entry, never duplicated";
    for (int other = 1024; other <= 1029; ++other) {
      if (other == static_cast<int>(item)) continue;
      EXPECT_EQ(w.Suit()->GetSuitItemAddCoinByType(static_cast<IdType>(other)), 0.0f) << other;
    }
    EXPECT_EQ(w.suits->GetSuitDebrisCountByType(suit), 0);
  }
}

TEST(SuitUIModuleTest, ALevelUpRaisesTheIncomeAtOnce) {
  WardrobeRig w;
  w.e->SetLevels(3, 3, 3, 3, 3, 3);
  w.e->coins->CoinAddChange();
  const double before = economytest::EconomyRig::Value(w.e->Income());
  // The bonus is a percentage, so an income of zero could not show it.
  ASSERT_GT(before, 0.0);
  // Level 1 gives no bonus, so the suit starts there and the one purchase, at a cost of 20,
  // reaches level 2, the first that raises the income.
  w.Suit()->SuitLevelData = "2,1";
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(2, 20));
  ASSERT_EQ(w.suits->SuitLevelUp(2), SuitLevelUpResult::LevelledUp);
  // Neither a frame nor a call to CoinAddChange lies between the purchase and this read; levelling
  // up has to refresh the income itself.
  EXPECT_GT(economytest::EconomyRig::Value(w.e->Income()), before);
  EXPECT_FLOAT_EQ(game::SuitProfile::GetSuitItemAddCoinByType(w.Suit(), IdType::ClothesLevel), 0.10f);
  // The static form accepts a missing profile and gives no bonus for it.
  EXPECT_FLOAT_EQ(game::SuitProfile::GetSuitItemAddCoinByType(nullptr, IdType::ClothesLevel), 0.0f);
}

TEST(SuitUIModuleTest, BonusIncreaseIsTheDifferenceToTheLastBonusLevel) {
  WardrobeRig w;
  w.Suit()->SuitLevelData = "3,1";
  EXPECT_EQ(w.suits->GetSuitItemAddCoinSubByType(3), 0) << "level 1 has no bonus";
  w.Suit()->SuitLevelData = "3,2";
  // Whole percents again: level 2 goes from nothing to 10, and level 3 below from 10 to 25, which
  // is 15.
  EXPECT_EQ(w.suits->GetSuitItemAddCoinSubByType(3), 10);
  w.Suit()->SuitLevelData = "3,3";
  EXPECT_EQ(w.suits->GetSuitItemAddCoinSubByType(3), 15);
}

TEST(SuitUIModuleTest, RedDotLightsAtTheNextLevelsCostAndClearsWhenNoSuitCanLevel) {
  WardrobeRig w;
  // The log starts here, before the first fragments arrive, so the 0 expected after nine of them
  // is a real absence of events.
  RedDots dots(w.Events());
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(3, 9));
  w.Step();
  EXPECT_EQ(dots.Opened(kSuitRedDot), 0) << "one fragment short";
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(3, 1));
  w.Step();
  EXPECT_EQ(dots.Opened(kSuitRedDot), 1) << "the count reached suit 3's next cost";
  EXPECT_TRUE(w.suits->CheckSuitCanLevelUp());

  ASSERT_EQ(w.suits->SuitLevelUp(3), SuitLevelUpResult::LevelledUp);
  w.Step();
  // The purchase took all 10 fragments and level 2 costs 20, so no suit can be levelled and the
  // dot has to go out.
  EXPECT_FALSE(w.suits->CheckSuitCanLevelUp());
  EXPECT_EQ(dots.Closed(kSuitRedDot), 1);
}

TEST(SuitUIModuleTest, RedDotStaysLitWhileAnotherSuitCanStillLevel) {
  WardrobeRig w;
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(1, 10));
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(2, 10));
  // Only the closing is counted in this test, so it does not matter that the log starts after the
  // grants.
  RedDots dots(w.Events());
  ASSERT_EQ(w.suits->SuitLevelUp(1), SuitLevelUpResult::LevelledUp);
  w.Step();
  // Suit 1 is down to 0, but suit 2 still holds the 10 it needs. The dot stands for all suits
  // together.
  EXPECT_TRUE(w.suits->CheckSuitCanLevelUp());
  EXPECT_EQ(dots.Closed(kSuitRedDot), 0);
}

TEST(SuitUIModuleTest, ASuitAtItsTopLevelLightsNoRedDot) {
  WardrobeRig w;
  w.Suit()->SuitLevelData = "4,3";
  RedDots dots(w.Events());
  // The cost above the last level reads as -1, so comparing the held count with the cost alone
  // would light the dot for any count.
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(4, 100));
  w.Step();
  EXPECT_EQ(dots.Opened(kSuitRedDot), 0) << "there is no level left to buy";
  EXPECT_FALSE(w.suits->CheckSuitCanLevelUp());
}

TEST(SuitUIModuleTest, SuitProfileKeepsOneEntryPerSuitAndItem) {
  WardrobeRig w;
  w.Suit()->AddSuitLevelByType(1);
  w.Suit()->AddSuitLevelByType(4);
  w.Suit()->AddSuitLevelByType(1);
  // Each call adds one level. Suit 1 was called twice and its entry was raised where it stands,
  // ahead of suit 4.
  EXPECT_EQ(w.Suit()->SuitLevelData, "1,2|4,1");
  auto all = w.Suit()->GetAllSuitLevel();
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], 2);
  w.Suit()->AddSuitItemAddCoinByType(IdType::ClothesLevel, 10);
  w.Suit()->AddSuitItemAddCoinByType(IdType::HairLevel, 5);
  w.Suit()->AddSuitItemAddCoinByType(IdType::ClothesLevel, 15);
  // The amount is added to what the entry holds, 10 + 15 = 25, so a level-up must pass the
  // increase and not the new total.
  EXPECT_EQ(w.Suit()->SuitItemAddCoin, "ClothesLevel,25|HairLevel,5");
  w.Step();
  EXPECT_NE(w.OnDisk(UserDataType::SuitProfile).find("ClothesLevel,25|HairLevel,5"), std::string::npos);
}

// The ad-reward form and the suit forms must share one fragment map: with
// two, whichever wrote last would drop the other's fragments.
TEST(SuitUIModuleTest, TheAdFormsSourceSpendsTheModulesFragments) {
  WardrobeRig w;
  // Install makes the suit module's adapter the current source, so Current must be asked only
  // after it.
  game::SuitAdSource::Install();
  game::IAdSuitSource& ads = game::AdSuitSource::Current();
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(6, 4));
  RedDots dots(w.Events());
  // Neither 4 nor 6 is enough for the first level. The dot can light only if both grants land in
  // the same map, making 10.
  EXPECT_TRUE(ads.AddSuitDebrisCount(6, 6));
  w.Step();
  EXPECT_EQ(w.suits->GetSuitDebrisCountByType(6), 10);
  EXPECT_EQ(dots.Opened(kSuitRedDot), 1);
  EXPECT_EQ(ads.GetSuitDebrisUpLineByType(6, -1), 10);
  EXPECT_EQ(ads.GetSuitPieceTypeBySuitTypeAndLevel(6, -1), 6);
  ASSERT_EQ(w.suits->SuitLevelUp(6), SuitLevelUpResult::LevelledUp);
  // Read through the other side: the 10 spent by the module are gone for the ad source at once.
  EXPECT_EQ(ads.GetSuitDebrisCountByType(6), 0);
  ASSERT_NE(ads.GetSuitItemDataByType(6, -1), nullptr);
  EXPECT_EQ(ads.GetSuitItemDataByType(6, -1)->Level, 1);
  EXPECT_FALSE(ads.AddSuitDebrisCount(6, -1));
  // The current source is shared by the whole process, so it is taken out before this test's
  // modules are destroyed.
  game::AdSuitSource::SetCurrent(nullptr);
}

}  // namespace
}  // namespace wardrobetest
