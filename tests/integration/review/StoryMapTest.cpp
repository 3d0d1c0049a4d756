// The story tab of the career review: one chapter tab per plot after the
// prologue, the chosen chapter's map from its Coordinate row, unlocked and
// locked section nodes, the marker on the current section (stopped when the
// review closes), a locked node that does not replay, an open one that
// replays in review mode and leaves the story position where it was.
#include <gtest/gtest.h>

#include "game/data/StoryRows.h"
#include "game/story/AVGProfile.h"
#include "game/story/AVGUIModule.h"
#include "game/story/BaseBodyCell.h"
#include "game/story/BaseSecCell.h"
#include "game/story/StoryInterface.h"
#include "game/shell/TaskComponent.h"
#include "tests/integration/review/ReviewSession.h"

namespace {

using namespace reviewtest;

class StoryMap : public ReviewFixture {};

game::SecCell* NodeOf(game::BaseBodyCell& map, int sec) {
  for (game::SecCell* s : map.AllSecCells()) {
    if (s->SecondId == sec) return s;
  }
  return nullptr;
}

TEST_F(StoryMap, ChaptersShowTheirMapsAndOnlyAnOpenSectionReplays) {
  auto g = BootReview();
  auto* avg = g->Record<game::AVGProfile>(game::UserDataType::AVGProfile);
  ASSERT_NE(avg, nullptr);
  // With nothing unlocked the map shows only its cover.
  avg->UnLockPlot.clear();
  ASSERT_TRUE(g->OpenReview());
  game::StoryInterface* story = g->Review()->Story();
  ASSERT_NE(story, nullptr);
  EXPECT_TRUE(story->CoverShown());
  EXPECT_TRUE(story->Maps().empty()) << "a map was built with no chapter unlocked";
  game::UIExtension::CloseUIForm(g->UI(), UIType::CareerReviewUI);
  ASSERT_TRUE(g->WaitGone(UIType::CareerReviewUI));

  // The player stands in the first chapter's first section.
  avg->UnLockPlot = {1, 2};
  avg->UnLockSec = {101, 201};
  avg->curPlotID = 2;
  avg->curSecID = 201;
  ASSERT_TRUE(g->OpenReview());
  story = g->Review()->Story();
  EXPECT_FALSE(story->CoverShown());
  const auto& plots = game::MainGame::Module()->GetModule<game::AVGUIModule>()->GetAllPlotPrototype();
  ASSERT_EQ(story->Tabs().size(), plots.size() - 1) << "every plot after the prologue has a tab";
  for (size_t i = 0; i < story->Tabs().size(); ++i) {
    game::BaseSecCell* tab = story->Tabs()[i];
    EXPECT_EQ(tab->Owner().Name(), "第" + std::to_string(i + 1) + "章");
    EXPECT_EQ(tab->LockShown(), tab->PlotId != 2) << "plot " << tab->PlotId;
  }
  EXPECT_EQ(story->NowPlotId(), 2) << "the first opening shows the first chapter";
  game::BaseBodyCell* map = story->ShownMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Owner().Name(), "第1章");
  EXPECT_EQ(g->TextIn(UIType::CareerReviewUI, "SafePanel/Panels/StoryPanel/ChapterTitle"), plots.at(2)->Name);
  game::SecCell* open = NodeOf(*map, 201);
  game::SecCell* locked = NodeOf(*map, 202);
  ASSERT_TRUE(open && locked);
  EXPECT_FALSE(open->Locked());
  EXPECT_TRUE(locked->Locked());
  EXPECT_TRUE(locked->Owner().Find("Lock")->ActiveSelf());
  EXPECT_TRUE(open->MarkerShown()) << "the marker stands on the current section";
  EXPECT_FALSE(open->Task().empty());
  EXPECT_FALSE(locked->MarkerShown());
  EXPECT_FALSE(map->AllReviewPoints().empty());
  for (auto* p : map->AllReviewPoints()) EXPECT_TRUE(p->bIsMainPlot);

  // The drop-down of chapters: choosing another builds its map and hides the first.
  ASSERT_TRUE(g->ClickIn(UIType::CareerReviewUI, "SafePanel/Panels/StoryPanel/ChangeSectionBtn"));
  EXPECT_TRUE(story->PanelState());
  game::BaseSecCell* second = story->Tabs().at(1);
  ASSERT_TRUE(g->driver->Click(second->NameObject()));
  g->Step(2);
  EXPECT_FALSE(story->PanelState()) << "choosing a chapter closes the drop-down";
  EXPECT_EQ(story->NowPlotId(), second->PlotId);
  EXPECT_EQ(story->Maps().size(), 2u);
  EXPECT_EQ(story->ShownMap()->Owner().Name(), "第2章");
  EXPECT_FALSE(map->Owner().ActiveSelf());
  story->RefreshData(2);
  EXPECT_EQ(story->ShownMap(), map) << "a chapter shown before keeps its map";
  EXPECT_EQ(story->Maps().size(), 2u);

  // A locked node does not replay, whatever covers it.
  locked->OnClick();
  g->Step(5);
  EXPECT_EQ(g->Form(UIType::AVGUI), nullptr) << "a locked section started a replay";
  // An open one replays in review mode; the story position stays.
  ASSERT_TRUE(g->driver->Click(open->Owner().Find("UnLock")));
  ASSERT_TRUE(g->StepUntil([&] { return g->Form(UIType::AVGUI) != nullptr; }, 600)) << "the replay did not start";
  EXPECT_TRUE(game::MainGame::Module()->GetModule<game::AVGUIModule>()->IsReview());
  game::UIExtension::CloseUIForm(g->UI(), UIType::AVGUI);
  g->Step(30);
  EXPECT_EQ(avg->curPlotID, 2);
  EXPECT_EQ(avg->curSecID, 201);

  // Closing the review stops the marker.
  g->BackTo(UIType::CareerReviewUI);
  const std::string task = open->Task();
  ASSERT_FALSE(task.empty());
  ASSERT_TRUE(game::MainGame::Task()->HasTask(task));
  game::UIExtension::CloseUIForm(g->UI(), UIType::CareerReviewUI);
  g->Step(3);
  EXPECT_FALSE(game::MainGame::Task()->HasTask(task)) << "the marker task outlived the review";
}

}  // namespace
