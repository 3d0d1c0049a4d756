// The upgrade strip as the main form hosts it: the six item records in the
// registry, a horizontal recycling list, and the shipped GetMoneyCell layout
// as its cell, with real taps and drags. Levels, costs, likes and fans come
// from the shipped level table.
#include <gtest/gtest.h>

#include <iostream>

#include "EconomyRig.h"
#include "game/economy/GetMoneyCell.h"
#include "game/economy/GetMoneyCellData.h"
#include "game/economy/GetMoneyCellDrag.h"
#include "game/tasks/TaskEvents.h"
#include "game/uikit/GuideTarget.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateCellSource.h"
#include "platform/ui/Text.h"

namespace economytest {
namespace {

using game::GetMoneyCell;
using game::GetMoneyCellData;
using game::UpClothesType;

// A value-returning helper cannot use the fatal ASSERT macros, so trouble is recorded without
// stopping. An unparsable layout gives a failed expectation carrying the loader's error, then
// null. Problems met while building are each reported as a failure, yet the template is still
// returned.
sl::GameObject* Build(sl::Scene& scene, const std::string& file) {
  std::string error;
  auto desc = sl::LayoutLoader::Parse(ReadFile(file), file, error);
  EXPECT_NE(desc, nullptr) << error;
  if (!desc) return nullptr;
  std::vector<std::string> problems;
  sl::GameObject* t = sl::LayoutLoader::BuildTemplate(scene, *desc, &problems);
  for (const auto& p : problems) ADD_FAILURE() << p;
  return t;
}

class MoneyStripTest : public ::testing::Test {
 protected:
  // Sets up the log, the running game, the six records and the strip, but binds no cells. That is
  // left to Fill, so a test can set purse, levels and conditions first and have the first binding
  // show them.
  MoneyStripTest() {
    sl::Log::SetConsoleEnabled(false);
    // Log output is captured instead of printed, and the destructor prints it only for a failed
    // test.
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    e.EnterMainGame();
    auto& tables = e.rig->runtime->Get<sl::DataTableManager>();
    // The main form's list order.
    const std::pair<UpClothesType, IdType> order[] = {
        {UpClothesType::earrings, IdType::EarringsLevel}, {UpClothesType::necklace, IdType::NecklaceLevel},
        {UpClothesType::hair, IdType::HairLevel},         {UpClothesType::clothes, IdType::ClothesLevel},
        {UpClothesType::scene, IdType::SceneLevel},       {UpClothesType::lighting, IdType::LightingLevel}};
    // The order of registration becomes the order of the list. Cell() has matching positions
    // written into its index table, so a change here needs the same change there.
    for (const auto& [type, id] : order) {
      auto data = std::make_shared<GetMoneyCellData>(type, id);
      data->clothesLevelPrototypes = tables.GetDataTable<game::ClothesLevelPrototype>();
      data->numberConversionPrototypes = tables.GetDataTable<game::NumberConversionPrototype>();
      e.cells->AddGetMoneyCellData(data);
    }
    cellTemplate = Build(*e.scene, std::string(SL_SOURCE_DIR) + "/content/Assets/GameResources/UI/UICell/GetMoneyCell.json");
    sl::GameObject* hostTemplate = Build(*e.scene, std::string(SL_SOURCE_DIR) + "/tests/fixtures/economy/MoneyStripHost.json");
    // The host is instantiated from its template, while the cell template goes uninstantiated to
    // the cell source, which supplies the strip's cells.
    host = e.scene->Instantiate(hostTemplate);
    strip = host->Find("GetMoneyLoop")->GetComponent<sl::LoopScrollRect>();
    strip->SetCellSource(GetMoneyCell::MakeCellSource(std::make_shared<sl::TemplateCellSource>(cellTemplate)));
    e.Step();
  }
  // HasFailure covers the current test alone, so a passing test stays silent. The console is
  // switched back on because the log settings are static and would carry over to the next test in
  // the process.
  ~MoneyStripTest() override {
    if (HasFailure()) {
      for (const auto& m : sl::Log::Captured()) std::cerr << m.text << "\n";
    }
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  // The count must be in place before RefillCells, and it equals the number of records the
  // constructor registered.
  void Fill() {
    strip->totalCount = 6;
    strip->RefillCells(0);
    e.Step();
  }
  // The bound cell showing `type` (the strip scrolled to it first).
  GetMoneyCell* Cell(UpClothesType type) {
    // Indexed by the enum's value, not by list order. Earrings, for example, have the value 2, and
    // index[2] is 0, the first place in the list.
    const int index[] = {2, 3, 0, 1, 4, 5};  // list position of hair .. lighting
    strip->ScrollToCell(index[static_cast<int>(type)]);
    e.Step();
    // Several cells can be bound at once, so the right one is found by the type of its data. Cells
    // are recycled: after another scroll or refresh a pointer got here may show a different item,
    // which is why tests ask again.
    for (auto [idx, go] : strip->BoundCells()) {
      auto* cell = go ? go->GetComponent<GetMoneyCell>() : nullptr;
      if (cell && cell->Data() && cell->Data()->type == type) return cell;
    }
    ADD_FAILURE() << "no cell shows item " << static_cast<int>(type);
    return nullptr;
  }
  static std::string TextOf(GetMoneyCell& cell, const char* name) {
    sl::GameObject* go = cell.Owner().FindChildRecursive(name);
    return go && go->GetComponent<sl::Text>() ? go->GetComponent<sl::Text>()->GetText() : "<none>";
  }
  // A missing object counts as not shown.
  static bool Shown(GetMoneyCell& cell, const char* name) {
    sl::GameObject* go = cell.Owner().FindChildRecursive(name);
    return go && go->ActiveSelf();
  }
  // Tests assert this result even where the upgrade must be refused. An unchanged purse then
  // proves the refusal and not a tap that missed its cell.
  bool Tap(GetMoneyCell& cell) { return e.driver->Click(&cell.Owner()); }
  int Int(IdType id) { return e.player->GetIntValue(id); }

  // Declared first, so the rig is built before the pointers below are set. Those pointers are
  // plain references to scene objects, and the fixture does not delete them.
  EconomyRig e;
  sl::GameObject* cellTemplate = nullptr;
  sl::GameObject* host = nullptr;
  sl::LoopScrollRect* strip = nullptr;
};

TEST_F(MoneyStripTest, LockedAndUnlockedItemsAtLevelZero) {
  // The new player's live-room level is 1: hair (row 1: 1018|2) is locked,
  // earrings (1018|1) open with the new mark.
  ASSERT_EQ(Int(IdType::LivesLv), 1);
  Fill();
  GetMoneyCell* hair = Cell(UpClothesType::hair);
  ASSERT_NE(hair, nullptr);
  EXPECT_TRUE(Shown(*hair, "Lock"));
  EXPECT_FALSE(Shown(*hair, "UnLock"));
  // The 2 in the text is the level taken from the condition 1018|2.
  EXPECT_EQ(TextOf(*hair, "Condition"), "直播间达到2后解锁");

  GetMoneyCell* earrings = Cell(UpClothesType::earrings);
  ASSERT_NE(earrings, nullptr);
  EXPECT_FALSE(Shown(*earrings, "Lock"));
  EXPECT_TRUE(Shown(*earrings, "UnLock"));
  EXPECT_TRUE(Shown(*earrings, "NewIcon"));
  EXPECT_EQ(TextOf(*earrings, "Name"), "耳饰");
  EXPECT_EQ(TextOf(*earrings, "Level"), "LV 0");
  EXPECT_EQ(TextOf(*earrings, "CostMoney"), "10");
  EXPECT_FALSE(Shown(*earrings, "AddTimeBg"));

  // Level 2 just meets hair's condition, so the boundary itself unlocks. RefreshCells then binds
  // the visible cells again with the new state.
  e.player->ChangeIntValue(IdType::LivesLv, 2, true, false);
  strip->RefreshCells();
  hair = Cell(UpClothesType::hair);
  EXPECT_TRUE(Shown(*hair, "UnLock"));
  EXPECT_EQ(TextOf(*hair, "CostMoney"), "1.5K");
}

TEST_F(MoneyStripTest, AnUpgradeCostingExactlyThePursePaysAndRaisesEverything) {
  // Both recorders have to exist before the tap, or the events it raises would be missed.
  recordstest::EventLog<game::GameTaskFinishEventArgs> tasks(e.rig->Events());
  MainUiRefreshes seen(e.rig->Events());
  e.SetPurse(10, 0);
  Fill();
  // Likes and fans are read before the tap, so the checks below compare gains instead of relying
  // on the new player's totals.
  const int likes = Int(IdType::LikesNum);
  const int fans = Int(IdType::FANSNum);
  GetMoneyCell* earrings = Cell(UpClothesType::earrings);
  ASSERT_NE(earrings, nullptr);
  ASSERT_TRUE(Tap(*earrings));
  e.Step();
  EXPECT_EQ(EconomyRig::Value(e.Purse()), 0.0);
  EXPECT_EQ(Int(IdType::EarringsLevel), 1);
  EXPECT_EQ(Int(IdType::LikesNum), likes + 1);  // row 1: likes 1, fans 2
  EXPECT_EQ(Int(IdType::FANSNum), fans + 2);
  ASSERT_EQ(tasks.Count(), 1u);
  EXPECT_EQ(tasks.events[0].taskType, game::GameTaskType::EarringsLv);
  // Earrings at level 1 yield 1 coin a second, the new player's clothes (level 1) 500.
  EXPECT_EQ(EconomyRig::Value(e.Income()), 501.0);
  // One upgrade must raise one income refresh. A second would mean the same purchase was counted
  // through two paths.
  ASSERT_EQ(seen.Of(2).size(), 1u) << "the income is recomputed once";
  auto liked = seen.Of(3);
  ASSERT_EQ(liked.size(), 1u);
  // The arguments travel as std::any, and any_cast throws unless the stored type matches exactly:
  // a shared pointer to the record, then an int with the likes gained. The size assertion above
  // guards the index into the list.
  EXPECT_EQ(std::any_cast<std::shared_ptr<GetMoneyCellData>>(liked[0][1])->type, UpClothesType::earrings);
  EXPECT_EQ(std::any_cast<int>(liked[0][2]), 1);
  // The level is now 1, so the cell shows the price of the next row, 11.5, and what the current
  // row earns.
  earrings = Cell(UpClothesType::earrings);
  EXPECT_EQ(TextOf(*earrings, "Level"), "LV 1");
  EXPECT_EQ(TextOf(*earrings, "CostMoney"), "11.5");
  EXPECT_EQ(TextOf(*earrings, "AddMoneyCount"), "1");
}

TEST_F(MoneyStripTest, AnUpgradeCostingMoreThanThePurseChangesNothing) {
  // Just under the price of 10, so a comparison that rounded the purse would wrongly let it
  // through.
  e.SetPurse(9.99f, 0);
  Fill();
  const int likes = Int(IdType::LikesNum);
  GetMoneyCell* earrings = Cell(UpClothesType::earrings);
  ASSERT_NE(earrings, nullptr);
  ASSERT_TRUE(Tap(*earrings));
  e.Step();
  EXPECT_FLOAT_EQ(e.Purse().Mantissa, 9.99f);
  EXPECT_EQ(Int(IdType::EarringsLevel), 0);
  EXPECT_EQ(Int(IdType::LikesNum), likes);
  EXPECT_TRUE(e.ToastShown("金币不足"));

  // Far more coins, but at a lower unit than the cost: refused too.
  e.player->ChangeIntValue(IdType::LivesLv, 2, true, false);
  // The purse holds 999 coins and hair costs 1500. Comparing mantissas alone would see 999 against
  // 1.5 and accept, so the exponents have to count. Live-room level 2 has unlocked hair, leaving
  // money as the sole reason to refuse.
  e.SetPurse(999, 0);
  strip->RefreshCells();
  GetMoneyCell* hair = Cell(UpClothesType::hair);  // costs 1.5K
  ASSERT_TRUE(Tap(*hair));
  EXPECT_EQ(Int(IdType::HairLevel), 0);
  EXPECT_FLOAT_EQ(e.Purse().Mantissa, 999.0f);
}

TEST_F(MoneyStripTest, APaymentIsRefusedExactlyWhenTheCostExceedsThePurse) {
  // Row 1 costs: clothes 30K, scene 600K (both need live-room level 4 and 7).
  e.player->ChangeIntValue(IdType::LivesLv, 20, true, false);
  // The new player already owns clothes at level 1, whereas the prices in the table are for the
  // step from level 0.
  e.player->ChangeIntValue(IdType::ClothesLevel, 0, true, false);
  // The purse is a mantissa and a power of ten, while `left` is in plain coins. For clothes, {1,
  // 6} is 1000000, less 30000 leaves 970000. A refused payment leaves the purse whole, so {29.99,
  // 3} stays 29990.
  struct Case {
    UpClothesType item;
    IdType level;
    game::CoinAmount purse;
    bool pays;
    double left;
  } cases[] = {
      {UpClothesType::clothes, IdType::ClothesLevel, {30, 3}, true, 0},
      {UpClothesType::clothes, IdType::ClothesLevel, {29.99f, 3}, false, 29990},
      {UpClothesType::clothes, IdType::ClothesLevel, {30000, 0}, true, 0},  // an old unnormalised purse
      {UpClothesType::clothes, IdType::ClothesLevel, {1, 6}, true, 970000},
      {UpClothesType::scene, IdType::SceneLevel, {600, 3}, true, 0},
      {UpClothesType::scene, IdType::SceneLevel, {599.99f, 3}, false, 599990},
      {UpClothesType::scene, IdType::SceneLevel, {1.5f, 6}, true, 900000},
  };
  Fill();
  for (const auto& c : cases) {
    // A paid case raises the level, so it is put back to 0 to make each case meet the row 1 price
    // again.
    e.player->ChangeIntValue(c.level, 0, true, false);
    e.SetPurse(c.purse.Mantissa, c.purse.Exponent);
    strip->RefreshCells();
    GetMoneyCell* cell = Cell(c.item);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(Tap(*cell));
    EXPECT_EQ(Int(c.level), c.pays ? 1 : 0) << c.purse.Mantissa << "e" << c.purse.Exponent;
    // Mantissas are floats, so the tolerance grows with the amount: about 0.97 coins for 970000.
    // The fixed 1e-6 keeps a small margin where nothing is left.
    EXPECT_NEAR(EconomyRig::Value(e.Purse()), c.left, c.left * 1e-6 + 1e-6) << c.purse.Mantissa << "e" << c.purse.Exponent;
  }
}

TEST_F(MoneyStripTest, TheConditionOfALaterLevelStopsTheUpgradeBeforePaying) {
  // Earrings row 9 asks for live-room level 2.
  e.player->ChangeIntValue(IdType::EarringsLevel, 8, true, false);
  // At level 8 the next row is 9, and the live-room level is still 1. The purse must come out
  // exactly as set here, showing that the condition is tested before any coins are taken.
  e.SetPurse(5, 3);
  Fill();
  GetMoneyCell* earrings = Cell(UpClothesType::earrings);
  ASSERT_NE(earrings, nullptr);
  ASSERT_TRUE(Tap(*earrings));
  e.Step();
  EXPECT_EQ(Int(IdType::EarringsLevel), 8);
  EXPECT_EQ(e.Purse(), game::CoinAmount(5, 3));
  EXPECT_TRUE(Shown(*earrings, "Lock"));
  EXPECT_FALSE(Shown(*earrings, "UnLock"));
  EXPECT_TRUE(e.ToastShown("直播间等级2级解锁"));
}

TEST_F(MoneyStripTest, TheTopLevelCannotBeUpgraded) {
  const int rows = e.coins->Table()->Count();
  // Levels start at 0, so a table with `rows` rows has its last level at rows - 1.
  e.player->ChangeIntValue(IdType::EarringsLevel, rows - 1, true, false);
  e.player->ChangeIntValue(IdType::LivesLv, 999, true, false);
  e.SetPurse(5, 90);
  Fill();
  GetMoneyCell* earrings = Cell(UpClothesType::earrings);
  ASSERT_NE(earrings, nullptr);
  // With no next row there is no price, and the cost text gives way to the maximum label.
  EXPECT_EQ(TextOf(*earrings, "CostMoney"), GetMoneyCell::kMaxLevelText);
  ASSERT_TRUE(Tap(*earrings));
  e.Step();
  EXPECT_EQ(Int(IdType::EarringsLevel), rows - 1);
  EXPECT_EQ(e.Purse(), game::CoinAmount(5, 90));

  // One below: the last upgrade is still possible, then the top is reached.
  e.player->ChangeIntValue(IdType::EarringsLevel, rows - 2, true, false);
  strip->RefreshCells();
  earrings = Cell(UpClothesType::earrings);
  ASSERT_TRUE(Tap(*earrings));
  EXPECT_EQ(Int(IdType::EarringsLevel), rows - 1);
  // The cell is looked up again after the last upgrade, and a further tap must not push the level
  // beyond the table's last row.
  ASSERT_TRUE(Tap(*Cell(UpClothesType::earrings)));
  EXPECT_EQ(Int(IdType::EarringsLevel), rows - 1);
}

TEST_F(MoneyStripTest, TheBarRunsBetweenMilestones) {
  // The earrings' milestones are rows 10, 25, 50, ..., 200.
  struct Case {
    // The range is the pair of milestones around the level, and a level that equals a milestone
    // opens the next range: 10 gives 10 to 25, not 0 to 10. At 200, the last milestone, there is
    // no next one and the maximum is 0.
    int level;
    float min, max;
  } cases[] = {{0, 0, 10}, {7, 0, 10}, {10, 10, 25}, {15, 10, 25}, {199, 175, 200}, {200, 200, 0}};
  Fill();
  for (const auto& c : cases) {
    e.player->ChangeIntValue(IdType::EarringsLevel, c.level, true, false);
    strip->RefreshCells();
    GetMoneyCell* earrings = Cell(UpClothesType::earrings);
    ASSERT_NE(earrings, nullptr);
    auto* slider = earrings->Owner().FindChildRecursive("Slider")->GetComponent<sl::Slider>();
    EXPECT_EQ(slider->MinValue(), c.min) << c.level;
    EXPECT_EQ(slider->MaxValue(), c.max) << c.level;
    // At level 200 the minimum lies above the maximum, so there is no range in which a value could
    // be checked.
    if (c.min <= c.max) {
      EXPECT_EQ(slider->Value(), static_cast<float>(c.level)) << c.level;
    }
  }
}

TEST_F(MoneyStripTest, SuitBonusGuideAnchorsAndIcons) {
  // The bonus is set before Fill so that the first binding includes it. Earrings at level 1 earn 1
  // a second, and 50 percent more makes the 1.5 expected below.
  e.suit->SuitItemAddCoin = "EarringsLevel,50";
  e.player->ChangeIntValue(IdType::EarringsLevel, 1, true, false);
  Fill();
  GetMoneyCell* earrings = Cell(UpClothesType::earrings);
  ASSERT_NE(earrings, nullptr);
  EXPECT_TRUE(Shown(*earrings, "AddTimeBg"));
  EXPECT_EQ(TextOf(*earrings, "AddTime"), "50%");
  EXPECT_EQ(TextOf(*earrings, "AddMoneyCount"), "1.5");
  // The lambda follows the looked-up object and its component without null checks, so each name
  // must exist in the cell layout.
  auto target = [](GetMoneyCell& c, const char* n) {
    return c.Owner().FindChildRecursive(n)->GetComponent<game::GuideTarget>()->TargetId;
  };
  EXPECT_EQ(target(*earrings, "guidetarget"), 8);
  EXPECT_EQ(target(*earrings, "guidetarget2"), 9);
  EXPECT_EQ(target(*earrings, "guidetarget3"), -1);
  GetMoneyCell* necklace = Cell(UpClothesType::necklace);
  EXPECT_EQ(target(*necklace, "guidetarget"), 11);
  EXPECT_EQ(target(*necklace, "guidetarget3"), 10);
  EXPECT_EQ(target(*Cell(UpClothesType::hair), "guidetarget"), -1);
  EXPECT_EQ(Cell(UpClothesType::lighting)->WantedIcon(), "Assets/GameResources/UIAtlas/ChangeClothesUI/lighting.png");
  EXPECT_EQ(Cell(UpClothesType::scene)->WantedIcon(), "Assets/GameResources/UIAtlas/ChangeClothesUI/scene.png");
}

TEST_F(MoneyStripTest, DraggingTheStripScrollsItAndUpgradesNothing) {
  // Five million coins and live-room level 20 leave a stray tap free to buy something, so
  // unchanged levels and purse show that the drag was not taken as a tap.
  e.SetPurse(5, 6);
  e.player->ChangeIntValue(IdType::LivesLv, 20, true, false);
  const IdType items[] = {IdType::HairLevel,     IdType::ClothesLevel, IdType::EarringsLevel,
                          IdType::NecklaceLevel, IdType::SceneLevel,   IdType::LightingLevel};
  std::vector<int> levels;
  for (IdType id : items) levels.push_back(Int(id));
  Fill();
  strip->ScrollToCell(0);
  e.Step();
  const float before = strip->ScrollOffset();
  GetMoneyCell* necklace = Cell(UpClothesType::necklace);
  ASSERT_NE(necklace, nullptr);
  // Cell() has just scrolled to the necklace, so the strip goes back to the start, where `before`
  // was measured.
  strip->ScrollToCell(0);
  e.Step();
  e.driver->DragAt(sl::UITestDriver::CentreOf(necklace->Owner()), sl::Vec2{-200, 0}, 6);
  e.Step();
  // The finger moves 200 to the left, and half of that is asked for, so the test does not depend
  // on the exact distance scrolled.
  EXPECT_GT(strip->ScrollOffset(), before + 100) << "the drag scrolled the strip";
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(Int(items[i]), levels[i]);
  EXPECT_EQ(e.Purse(), game::CoinAmount(5, 6));
  auto* drag = necklace->Owner().GetComponent<game::GetMoneyCellDrag>();
  ASSERT_NE(drag, nullptr);
  EXPECT_FALSE(drag->IsBtn());
}

}  // namespace
}  // namespace economytest
