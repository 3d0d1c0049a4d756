// The popularity ladder form over the shipped layout, list cell and
// RenQiDengJi table: every level listed in order, the current one marked and
// in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileRig.h"
#include "game/data/IdType.h"
#include "game/data/SharedRows.h"
#include "game/profileui/HighLadderCell.h"
#include "game/profileui/HighLadderUI.h"
#include "platform/framework/DataTable.h"
#include "platform/ui/LoopScrollRect.h"

namespace {

using game::HighLadderCell;
using game::HighLadderUI;
using game::IdType;
using game::UIType;

// Opens the popularity ladder over the real level table and checks which cells the scrolling list
// has bound. The rig loads the cell template first, because the list builds its rows from it.
// Tests set the popularity level in the profile before opening the form, then step so that the
// list can bind and scroll. Levels and row ids start at 1 while cell indices start at 0, so level
// 5 belongs to cell 4.
struct LadderRig : profiletest::Rig {
  LadderRig() { EXPECT_TRUE(LoadCells({"HighLadderCell"})); }
  const sl::DataTable<game::RenQiDengJiPrototype>* Table() {
    return game::MainGame::DataTable()->GetDataTable<game::RenQiDengJiPrototype>();
  }
};

TEST(HighLadderUI, ListsEveryLevelAndMarksTheCurrentOneInView) {
  // This rig only supplies the row count, which is needed before the levels to try can be listed.
  LadderRig probe;
  const int rows = probe.Table()->Count();
  // Level 20 is tried below, so the table must have at least that many rows.
  ASSERT_GE(rows, 20);
  for (int level : {1, 5, 20, rows}) {
    SCOPED_TRACE("level " + std::to_string(level));
    LadderRig rig;
    rig.Profile()->ChangeIntValue(IdType::PopularityLv, level, false, false);
    auto* form = rig.OpenNow<HighLadderUI>(UIType::HighLadderUI);
    ASSERT_NE(form, nullptr);
    rig.Step(2);
    sl::LoopScrollRect* list = form->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->totalCount, rows);
    ASSERT_EQ(HighLadderUI::highLadderCellDatas().size(), static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) EXPECT_EQ(HighLadderUI::highLadderCellDatas()[i].prototype->Id(), i + 1);

    // The position runs from 1 at the top down to 0, hence the subtraction: level 5 of 20 gives 1
    // - 0.225 = 0.775.
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.0f - HighLadderUI::LadderShare(level, rows));
    auto bound = list->BoundCells();
    ASSERT_FALSE(bound.empty());
    bool currentInView = false;
    // Only the bound cells are visited, so the flag is needed: without it the loop would also pass
    // if the current level had no cell at all.
    for (auto& [idx, go] : bound) {
      auto* cell = go->GetComponent<HighLadderCell>();
      ASSERT_NE(cell, nullptr) << "cell " << idx << " has no ladder logic";
      EXPECT_EQ(go->Name(), "Cell " + std::to_string(idx));
      EXPECT_EQ(cell->LevelText(), probe.Table()->GetDataRow(idx + 1)->name);
      EXPECT_EQ(cell->Marked(), idx == level - 1) << "cell " << idx;
      if (idx == level - 1) currentInView = true;
    }
    EXPECT_TRUE(currentInView) << "the current level is not scrolled into view";
  }
}

TEST(HighLadderUI, TheLadderShareOfALevel) {
  // The results match (level - 0.5) / rows, the middle of the level's step: 4.5 / 20 = 0.225 and
  // 0.5 / 20 = 0.025. With no rows the share is 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(HighLadderUI::LadderShare(5, 20), 0.225f);
  EXPECT_FLOAT_EQ(HighLadderUI::LadderShare(1, 20), 0.025f);
  EXPECT_FLOAT_EQ(HighLadderUI::LadderShare(3, 0), 0.0f);
}

TEST(HighLadderUI, AReopenedLadderMarksTheLevelReachedMeanwhile) {
  LadderRig rig;
  rig.Profile()->ChangeIntValue(IdType::PopularityLv, 2, false, false);
  auto* form = rig.OpenNow<HighLadderUI>(UIType::HighLadderUI);
  ASSERT_NE(form, nullptr);
  game::UIExtension::CloseUIForm(*rig.ui, UIType::HighLadderUI);
  rig.Step(3);
  rig.Profile()->ChangeIntValue(IdType::PopularityLv, 3, false, false);
  form = rig.OpenNow<HighLadderUI>(UIType::HighLadderUI);
  ASSERT_NE(form, nullptr);
  rig.Step(2);
  int marked = 0;
  for (auto& [idx, go] : form->List()->BoundCells()) {
    if (go->GetComponent<HighLadderCell>()->Marked()) {
      ++marked;
      EXPECT_EQ(idx, 2);
    }
  }
  // The count catches both a mark left over from level 2 and a ladder with no mark, which the loop
  // alone would let through.
  EXPECT_EQ(marked, 1);
}

TEST(HighLadderUI, TheDimmedAreaClosesIt) {
  LadderRig rig;
  auto* form = rig.OpenNow<HighLadderUI>(UIType::HighLadderUI);
  ASSERT_NE(form, nullptr);
  rig.driver->ClickAt({10.0f, 10.0f});
  rig.Step(30);
  EXPECT_EQ(rig.Form(UIType::HighLadderUI), nullptr);
}

}  // namespace
