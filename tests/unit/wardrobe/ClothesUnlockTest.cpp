// Clothes unlocked by item levels, story progress, suit levels and NPC
// favour, with their red dots and lock tips, on the shipped ChangeClothes
// tables and the real records on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "WardrobeRig.h"
#include "game/wardrobe/WardrobeText.h"
#include "game/data/PlayerAttributeEvents.h"

namespace wardrobetest {
namespace {

using Setup = std::function<void(WardrobeRig&)>;

bool Unlocked(const WardrobeRig& w, int id) { return w.clothes->CheckUnlockSkin(id); }

// Two favour rows beside the shipped table, which has none: the
// celebrity's (NPC type 4, live-room favour level) and another NPC's.
constexpr const char* kFavourRows =
    "\t81\tSpecial\tteshu_haogan_mu\t2002|4|2002|3\t3\t0\tClothesUI/Lock\tClothesUI/Teshu_01\t穆老师的礼物\t703\n"
    "\t82\tSpecial\tteshu_haogan_zhou\t2001|6|2002|20\t4\t0\tClothesUI/Lock\tClothesUI/Teshu_02\t周导的礼物\t704\n";

// The rows are appended to the shipped text, so the shipped conditions still apply beside the two
// new ones.
class WithFavourRows : public WardrobeRig {
 public:
  WithFavourRows() {
    auto& tables = e->rig->runtime->Get<sl::DataTableManager>();
    tables.DestroyDataTable<game::ChangeClothesPrototype>();
    EXPECT_NE(tables.CreateDataTableFromText<game::ChangeClothesPrototype>("ChangeClothes",
                                                                           Shipped("ChangeClothes") + kFavourRows),
              nullptr);
    clothes->OnLoad();  // binds the new table
  }
};

struct UnlockCase {
  const char* name;
  Setup setup;    // brings the player's data to the case
  Setup trigger;  // the change the clothes module hears
  int id;
  bool unlocked;
  int redDot;  // the row's red dot, lit exactly when unlocked
};

// Goes through the player's own setter, so the change is announced and can serve as a trigger by
// itself.
void Attribute(WardrobeRig& w, IdType id, int value) { w.Player()->ChangeIntValue(id, value, true, true); }
// Writes the record directly and announces nothing. The clothes react only when kStoryEnds asks
// them to check.
void Story(WardrobeRig& w, int plot, int sec) {
  auto* avg = w.Record<game::AVGProfile>(UserDataType::AVGProfile);
  avg->plotID = plot;
  avg->secID = sec;
}
// The 70 pieces are handed over once and are enough for level 3, the highest any case asks for. A
// failed ASSERT here leaves only this helper, not the calling test.
void SuitTo(WardrobeRig& w, int suit, int level) {
  ASSERT_TRUE(w.suits->AddSuitDebrisCount(suit, 70));
  for (int l = 0; l < level; ++l) ASSERT_EQ(w.suits->SuitLevelUp(suit), game::SuitLevelUpResult::LevelledUp);
}
// The 1 and 2 are the same in every favour case. What decides the result is the favour that the
// setup put in the records.
void FavourEvent(WardrobeRig& w) {
  w.Events().Fire(std::make_shared<game::PlayerAttributeChangeEventArgs>(IdType::NPCFavor, 1, 2));
}

const Setup kNothing = [](WardrobeRig&) {};
const Setup kStoryEnds = [](WardrobeRig& w) { w.clothes->checkAVGChangeValue(); };

class UnlockConditionTest : public ::testing::TestWithParam<UnlockCase> {};

// The step after the setup lets the module handle those changes before the trigger arrives, and
// two more let the unlock and its red dot go through. The player's stored text is read one step
// later.
TEST_P(UnlockConditionTest, UnlocksExactlyWhenTheConditionHolds) {
  const UnlockCase& c = GetParam();
  WithFavourRows w;
  RedDots dots(w.Events());
  c.setup(w);
  w.Step();
  c.trigger(w);
  w.Step(2);
  EXPECT_EQ(Unlocked(w, c.id), c.unlocked);
  EXPECT_EQ(dots.Opened(c.redDot) > 0, c.unlocked);
  w.Step();
  const std::string unlockText = w.Player()->GetStringValue(IdType::UnlockSkin);
  // Parsed into numbers because a text search for 12 would also hit 112. The count must be exactly
  // 1, so an id stored twice fails too.
  const auto ids = game::wardrobe::ParseIntList(unlockText, "test");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id), c.unlocked ? 1 : 0) << unlockText;
}

// A condition is a list of numbers split by bars. For 1025|5 a level of 5 unlocks row 12 and 4
// does not, while row 61 asks for 1025|10 and stays locked at 5. For 9001|3|301 each number is
// compared separately: plot 3 with section 300 fails on the section, and plot 2 with section 400
// fails on the plot although its section is high enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockConditionTest,
    ::testing::Values(
        // Item levels: 1025|5 and 1025|10.
        UnlockCase{"ItemLevelReached", kNothing, [](WardrobeRig& w) { Attribute(w, IdType::ClothesLevel, 5); }, 12,
                   true, 202},
        UnlockCase{"ItemLevelOneShort", kNothing, [](WardrobeRig& w) { Attribute(w, IdType::ClothesLevel, 4); }, 12,
                   false, 202},
        UnlockCase{"ItemLevelHigherRowStaysLocked", kNothing,
                   [](WardrobeRig& w) { Attribute(w, IdType::ClothesLevel, 5); }, 61, false, 701},
        UnlockCase{"OtherItemDoesNotCount", kNothing, [](WardrobeRig& w) { Attribute(w, IdType::HairLevel, 9); }, 12,
                   false, 202},
        // Story: 9001|3|301, both comparisons.
        UnlockCase{"StoryReached", [](WardrobeRig& w) { Story(w, 3, 301); }, kStoryEnds, 13, true, 203},
        UnlockCase{"StorySectionShort", [](WardrobeRig& w) { Story(w, 3, 300); }, kStoryEnds, 13, false, 203},
        UnlockCase{"StoryPlotShort", [](WardrobeRig& w) { Story(w, 2, 400); }, kStoryEnds, 13, false, 203},
        // Suit levels: 1045|5|1 and 1045|1|3; the level-up itself tells the clothes.
        UnlockCase{"SuitLevelReached", kNothing, [](WardrobeRig& w) { SuitTo(w, 5, 1); }, 14, true, 204},
        UnlockCase{"SuitLevelShort", kNothing, [](WardrobeRig& w) { SuitTo(w, 1, 2); }, 71, false, 811},
        UnlockCase{"SuitLevelTop", kNothing, [](WardrobeRig& w) { SuitTo(w, 1, 3); }, 71, true, 811},
        // Video views: only a reward unlocks them, and CodeActivation 1 keeps it so.
        UnlockCase{"VideoViewsNeverByCondition", [](WardrobeRig& w) { Attribute(w, IdType::ClickADTime, 50); },
                   [](WardrobeRig& w) { Attribute(w, IdType::LightingLevel, 30); }, 53, false, 603},
        // Favour: the celebrity's live-room level, another NPC's favour points.
        UnlockCase{"CelebrityFavourReached",
                   [](WardrobeRig& w) { w.Record<game::MQHProfile>(UserDataType::MQHProfile)->LoveCountId = 3; },
                   FavourEvent, 81, true, 703},
        UnlockCase{"CelebrityFavourShort",
                   [](WardrobeRig& w) { w.Record<game::MQHProfile>(UserDataType::MQHProfile)->LoveCountId = 2; },
                   FavourEvent, 81, false, 703},
        UnlockCase{"NpcFavourReached",
                   [](WardrobeRig& w) {
                     // Key 6 and 20 points meet 2001|6|2002|20 exactly, so the limit itself counts
                     // as reached.
                     w.Record<game::NPCFavorProfile>(UserDataType::NPCFavorProfile)->NPCfavorDic.Set(6, 20);
                   },
                   FavourEvent, 82, true, 704},
        UnlockCase{"NpcFavourShort",
                   [](WardrobeRig& w) {
                     // One point short of the 20 that row 82 asks for.
                     w.Record<game::NPCFavorProfile>(UserDataType::NPCFavorProfile)->NPCfavorDic.Set(6, 19);
                   },
                   FavourEvent, 82, false, 704}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClothesUnlockTest, ARewardUnlocksWhatNoConditionDoes) {
  WardrobeRig w;
  EXPECT_TRUE(w.clothes->UnlockSkin(53, false, false));
  // The return value means newly unlocked, so a repeat gives false, and the count below shows that
  // it did not store the id a second time.
  EXPECT_FALSE(w.clothes->UnlockSkin(53, false, false)) << "already unlocked";
  EXPECT_TRUE(w.clothes->CheckUnlockSkin(53));
  const auto ids = game::wardrobe::ParseIntList(w.Player()->GetStringValue(IdType::UnlockSkin), "test");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 53), 1);
}

// Level 5 meets 1025|5 and opens dot 202 once. Level 6 still meets it, so the dot is opened again,
// although row 12 was unlocked the first time.
TEST(ClothesUnlockTest, ARisingLevelReopensTheRedDotsOfRowsItHolds) {
  WardrobeRig w;
  RedDots dots(w.Events());
  w.Player()->ChangeIntValue(IdType::ClothesLevel, 5, true, true);
  w.Step(2);
  EXPECT_EQ(dots.Opened(202), 1);
  // Taken after the first unlock, so an equal size later means the second rise added nothing.
  const size_t listed = w.clothes->UnlockedList().size();
  w.Player()->ChangeIntValue(IdType::ClothesLevel, 6, true, true);
  w.Step(2);
  EXPECT_EQ(dots.Opened(202), 2) << "the red dot is asked again";
  EXPECT_EQ(w.clothes->UnlockedList().size(), listed) << "but nothing is unlocked twice";
}

TEST(ClothesUnlockTest, InitialClothesComeFromThePlayersStartingList) {
  WardrobeRig w;
  // The player-initial row unlocks 1|11|41|51.
  for (int id : {1, 11, 41, 51}) EXPECT_TRUE(w.clothes->CheckUnlockSkin(id)) << id;
  // An id outside the starting list, to show that the check does not simply say yes to everything.
  EXPECT_FALSE(w.clothes->CheckUnlockSkin(2));
}

TEST(ClothesUnlockTest, APartListsItsUnlockedRowsFirst) {
  WardrobeRig w;
  // Hair has rows 1 to 4 and row 1 is free from the start. With 3 unlocked as well, the list is 1,
  // 3 and then the locked 2 and 4, each half in id order.
  w.clothes->UnlockSkin(3, false, false);
  std::vector<int> order;
  for (const auto* row : w.clothes->GetPrototypes(std::string_view("Hair"))) order.push_back(row->Id());
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(w.clothes->GetPrototypes(0).size(), 4u) << "by the part's number";
  EXPECT_TRUE(w.clothes->GetPrototypes(std::string_view("hair")).empty()) << "part names are exact";
  EXPECT_EQ(w.clothes->GetSuitPrototypes().size(), 4u);
  // An unknown id gives null, so callers have to check the result.
  EXPECT_EQ(w.clothes->GetSkinPrototype(999), nullptr);
}

TEST(ClothesUnlockTest, WornRowsAreTheOnesInTheWornAttributes) {
  WardrobeRig w;
  // This is the skin name of row 2. Wearing is decided by comparing such names, so setting the
  // attribute is enough and row 1 stops being worn.
  w.Player()->ChangeStringValue(IdType::HairSkin, "toufa_mawei", true, false);
  EXPECT_TRUE(w.clothes->CheckSkinBeUsedById(2));
  EXPECT_FALSE(w.clothes->CheckSkinBeUsedById(1));
  // Row 41 is unlocked from the start, so false here comes from its kind and not from a lock.
  EXPECT_FALSE(w.clothes->CheckSkinBeUsedById(41)) << "backgrounds are not body parts";
}

TEST(ClothesUnlockTest, OutfitSetsNeedEveryPiece) {
  WardrobeRig w;
  // The sets are fetched once, but each IsSuitAvailable call looks at the unlocks afresh, so the
  // same entry changes its answer as pieces are added.
  auto sets = w.clothes->GetSuitPrototypes();
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_TRUE(w.clothes->IsSuitAvailable(*sets[0])) << "the starting set is free";
  EXPECT_FALSE(w.clothes->IsSuitAvailable(*sets[2]));
  w.clothes->UnlockSkin(12, false, false);
  EXPECT_FALSE(w.clothes->IsSuitAvailable(*sets[2])) << "one piece of two";
  // Rows 12 and 72 are the two pieces of this set. With the second one in place it becomes
  // available.
  w.clothes->UnlockSkin(72, false, false);
  EXPECT_TRUE(w.clothes->IsSuitAvailable(*sets[2]));
}

// The cell is the condition text as it stands in the table, so tips can be tested without a row
// for each kind.
struct TipCase {
  const char* cell;
  const char* tip;  // nullptr: no tip
};

// Tips don't always repeat the cell's numbers. The story tip names chapter 3 and leaves out
// section 301, and the cell 2002|4|2002|3 gives Lv2, while 2001|6|2002|20 gives Lv20. A cell of 0
// has no condition and so no tip.
TEST(ClothesUnlockTest, LockTipsTellWhatIsMissing) {
  WardrobeRig w;
  const TipCase cases[] = {
      {"1024|5", "发型部件等级到达Lv5后解锁"},   {"1025|5", "衣服部件等级到达Lv5后解锁"},
      {"1026|3", "耳环部件等级到达Lv3后解锁"},   {"1027|3", "项链部件等级到达Lv3后解锁"},
      {"1028|5", "场景部件等级到达Lv5后解锁"},   {"1029|5", "光效部件等级到达Lv5后解锁"},
      {"9001|3|301", "完成主线第3章后解锁"},      {"1045|2|3", "甜心学院3级后解锁"},
      {"1057|3", "看广告3次后解锁"},              {"2002|4|2002|3", "穆青禾好感度等级到达Lv2后解锁"},
      {"2001|6|2002|20", "周子航好感度等级到达Lv20后解锁"}, {"0", nullptr},
      {"1045|2", nullptr},  // too short to read
  };
  for (const TipCase& c : cases) {
    auto tip = w.clothes->GetLockTip(c.cell);
    if (c.tip) {
      EXPECT_EQ(tip.value_or("<none>"), c.tip) << c.cell;
    } else {
      EXPECT_FALSE(tip.has_value()) << c.cell;
    }
  }
  EXPECT_EQ(w.clothes->GetLockTipById(12).value_or(""), "衣服部件等级到达Lv5后解锁");
  EXPECT_FALSE(w.clothes->GetLockTipById(1).has_value()) << "free and unlocked";
  // The level behind row 12 is still not reached, but an unlocked row has nothing left to explain,
  // so its tip goes away.
  w.clothes->UnlockSkin(12, false, false);
  EXPECT_FALSE(w.clothes->GetLockTipById(12).has_value());
}

TEST(ClothesUnlockTest, ReleasedModuleHearsNothing) {
  WardrobeRig w;
  w.clothes->Release();
  // The same change unlocks row 12 in the ItemLevelReached case, so the false below means that the
  // module no longer listens. It can still be asked after Release().
  w.Player()->ChangeIntValue(IdType::ClothesLevel, 5, true, true);
  w.Step(2);
  EXPECT_FALSE(w.clothes->CheckUnlockSkin(12));
}

}  // namespace
}  // namespace wardrobetest
