// A returning player finishes the film on the board, then looks back in the
// career review: the works row's grade and stars, its ending tree unfolded
// once with the reached nodes lit, a replay of a section from the tree that
// leaves the final ending and the board alone, and the final ending changed
// for one stamina (refused without it) and kept over a restart.
#include <gtest/gtest.h>

#include "game/data/ScheduleRows.h"
#include "game/review/ChangeSchEndUI.h"
#include "tests/integration/review/ReviewSession.h"

namespace {

using namespace reviewtest;

class CareerReviewWorks : public ReviewFixture {};

TEST_F(CareerReviewWorks, FinishedFilmUnfoldsItsTreeAndItsFinalEndingChangesForOneStamina) {
  auto g = BootReview();
  Prepare(*g);
  // The first section: the wrong choice (a rollback ending), its retry, the
  // right one; the second section's first option.
  ASSERT_TRUE(g->FinishGig(1, {1}));
  game::ScheduleProfile* s = g->Schedules();
  ASSERT_EQ(s->GetFinshScheduleByScheduleId(kFilm), 130205);
  // The film taken again from the board: after its first section it is the
  // gig in progress.
  g->BackTo(UIType::MainUI);
  s->schedulePool[0] = kFilm;
  g->StepUntil([&] { return g->Main()->Visible() && g->Main()->Alpha() >= 1.f; }, 600);
  ASSERT_TRUE(g->driver->Click(g->Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn")));
  ASSERT_TRUE(g->WaitUp(UIType::ScheduleUIPanel));
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/ScheduleCell1/StartBtn"));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  ASSERT_TRUE(g->EndButtonsUp());
  g->CloseExchange();
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
  ASSERT_EQ(s->curScheduleId, kFilm);
  ASSERT_EQ(s->curScheduleSecId, 1302);
  const std::vector<int> pool = s->schedulePool;
  const int stars = g->Attr(IdType::StarNum);

  ASSERT_TRUE(g->OpenReview());
  game::CareerReviewUI* review = g->Review();
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->ActiveTab(), game::CareerReviewUI::Tab::Story) << "the review opens on the story map";
  ASSERT_TRUE(g->Tab("MagnumOpusBtn"));
  EXPECT_EQ(review->ActiveTab(), game::CareerReviewUI::Tab::MagnumOpus);
  EXPECT_FALSE(g->In(UIType::CareerReviewUI, "SafePanel/Panels/StoryPanel")->ActiveSelf());
  ASSERT_EQ(game::MagnumOpusInterface::magnumOpusCells().size(), 1u) << "one finished S-class gig";
  game::MagnumOpusCell* row = g->WorksRow(kFilm);
  ASSERT_NE(row, nullptr);
  const auto* grade130205 = g->Module()->GetSchedulePointConfig(130205);
  ASSERT_NE(grade130205, nullptr);
  EXPECT_EQ(row->GradeText(), "评分" + std::to_string(grade130205->EndGrade));
  const auto* film = g->Module()->GetScheduleConfigByScheduleId(kFilm);
  int goodReached = 0;
  for (int e : film->GoodEndingList) goodReached += s->GetEndPointIdIsEnd(kFilm, e);
  EXPECT_EQ(row->StarText(), std::to_string(goodReached) + "/" + std::to_string(film->GoodEndingList.size()));
  EXPECT_LE(goodReached, static_cast<int>(film->GoodEndingList.size()));

  // Unfold: the tree is built once, with the reached nodes lit.
  ASSERT_TRUE(g->driver->Click(row->Owner().Find("treeBtn")));
  g->Step(3);
  row = g->WorksRow(kFilm);
  ASSERT_TRUE(row->Unfolded());
  const auto* tree = row->Tree(kFilm);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->allSecCells.size(), 2u);
  game::SecCell* sec1 = ReviewGame::Node(*tree, "通告小节1301");
  game::SecCell* sec2 = ReviewGame::Node(*tree, "通告小节1302");
  ASSERT_TRUE(sec1 && sec2);
  EXPECT_FALSE(sec1->Locked());
  EXPECT_FALSE(sec2->Locked());
  EXPECT_EQ(sec1->MessageText(), "1/1");
  for (int lit : {130103, 130105, 130203, 130205}) {
    ASSERT_NE(ReviewGame::Point(*tree, lit), nullptr) << lit;
    EXPECT_TRUE(ReviewGame::Point(*tree, lit)->Unlocked()) << "point " << lit << " was played";
  }
  for (int dark : {130204, 130206}) EXPECT_FALSE(ReviewGame::Point(*tree, dark)->Unlocked()) << "point " << dark;
  ASSERT_EQ(tree->finalEnds.size(), 2u) << "a final-ending node under each ending of the last section";
  game::SecCell* final205 = ReviewGame::Node(*tree, "最终结局130205");
  game::SecCell* final206 = ReviewGame::Node(*tree, "最终结局130206");
  ASSERT_TRUE(final205 && final206);
  EXPECT_TRUE(final205->Owner().Find("ChooseFinalEnd")->ActiveSelf());
  EXPECT_FALSE(final206->Owner().Find("ChooseFinalEnd")->ActiveSelf());
  // An ending never reached cannot become the final one.
  EXPECT_TRUE(final206->Locked());
  final206->OnClick();
  g->Step(3);
  EXPECT_EQ(g->Form(UIType::ChangeSchEndUI), nullptr) << "a locked ending opened the change form";
  // Fold and unfold: the same tree is shown again, not built twice.
  g->driver->Click(row->Owner().Find("treeBtn"));
  g->Step(3);
  EXPECT_FALSE(g->WorksRow(kFilm)->Unfolded());
  g->driver->Click(g->WorksRow(kFilm)->Owner().Find("treeBtn"));
  g->Step(3);
  row = g->WorksRow(kFilm);
  EXPECT_EQ(row->TreesBuilt(), 1);
  EXPECT_EQ(row->Tree(kFilm), tree);

  // Replay the last section from the tree, the other way: a new good ending,
  // one stamina cost of the gig, but the final ending, the board and the
  // schedule in progress stay as they were.
  const int stamina = g->Attr(IdType::PhysicalStrength);
  {
    const sl::Rect r = sec2->Owner().Find("UnLock")->Transform().WorldRect();
    ASSERT_TRUE(g->driver->Click(sec2->Owner().Find("UnLock"))) << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  ASSERT_TRUE(g->PlayReplay({1}));
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - film->PSConsume);
  EXPECT_TRUE(s->GetEndPointIdIsEnd(kFilm, 130206));
  EXPECT_EQ(s->GetFinshScheduleByScheduleId(kFilm), 130205) << "a replay moved the final ending";
  EXPECT_EQ(s->curScheduleId, kFilm) << "a replay of its last section ended the gig in progress";
  EXPECT_EQ(s->curScheduleSecId, 1302);
  EXPECT_EQ(s->schedulePool, pool) << "a replay redrew the board";
  EXPECT_EQ(g->Attr(IdType::StarNum), stars + 1) << "the first reach of a good ending gives its star";
  EXPECT_EQ(s->GetFinshSecCount(kFilm), 2);
  g->BackTo(UIType::CareerReviewUI);

  // The tree shown again tells the truth: the new ending is reached.
  ASSERT_TRUE(g->Tab("AnnunciateBtn"));
  ASSERT_TRUE(g->Tab("MagnumOpusBtn"));
  row = g->WorksRow(kFilm);
  ASSERT_NE(row, nullptr);
  if (!row->Unfolded()) {
    g->driver->Click(row->Owner().Find("treeBtn"));
    g->Step(3);
    row = g->WorksRow(kFilm);
  }
  tree = row->Tree(kFilm);
  ASSERT_NE(tree, nullptr);
  final206 = ReviewGame::Node(*tree, "最终结局130206");
  EXPECT_FALSE(final206->Locked());
  EXPECT_TRUE(ReviewGame::Point(*tree, 130206)->Unlocked());

  // Without stamina the change is refused and nothing changes.
  g->Profile()->ChangeIntValue(IdType::PhysicalStrength, 0, true, false);
  ASSERT_TRUE(g->driver->Click(final206->Owner().Find("UnLock")));
  ASSERT_TRUE(g->WaitUp(UIType::ChangeSchEndUI));
  ASSERT_TRUE(g->ClickIn(UIType::ChangeSchEndUI, "Bg/YesBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ChangeSchEndUI));
  ASSERT_TRUE(g->StepUntil([&] { return g->ConfirmDialogs(); }, 300));
  EXPECT_NE(g->lastDialog.find("体力不足，无法更新"), std::string::npos) << g->lastDialog;
  EXPECT_EQ(s->GetFinshScheduleByScheduleId(kFilm), 130205);

  // With stamina: one point, the mark moves, the grade follows, the form
  // closes by itself.
  g->Profile()->ChangeIntValue(IdType::PhysicalStrength, 5, true, false);
  ASSERT_TRUE(g->driver->Click(final206->Owner().Find("UnLock")));
  ASSERT_TRUE(g->WaitUp(UIType::ChangeSchEndUI));
  ASSERT_TRUE(g->ClickIn(UIType::ChangeSchEndUI, "Bg/YesBtn"));
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), 4);
  EXPECT_EQ(s->GetFinshScheduleByScheduleId(kFilm), 130206);
  EXPECT_TRUE(g->In(UIType::ChangeSchEndUI, "Message")->ActiveSelf());
  EXPECT_FALSE(g->In(UIType::ChangeSchEndUI, "Bg")->ActiveSelf());
  EXPECT_TRUE(final206->Owner().Find("ChooseFinalEnd")->ActiveSelf());
  EXPECT_FALSE(final205->Owner().Find("ChooseFinalEnd")->ActiveSelf());
  const auto* grade130206 = g->Module()->GetSchedulePointConfig(130206);
  EXPECT_EQ(g->WorksRow(kFilm)->GradeText(), "评分" + std::to_string(grade130206->EndGrade));
  ASSERT_TRUE(g->WaitGone(UIType::ChangeSchEndUI, 400)) << "the form did not close after its message";
  EXPECT_TRUE(g->Up(UIType::CareerReviewUI));

  const std::string changedGrade = "评分" + std::to_string(grade130206->EndGrade);
  g->Flush();
  g.reset();
  auto again = BootReview();
  EXPECT_EQ(again->Schedules()->GetFinshScheduleByScheduleId(kFilm), 130206) << "the changed ending is kept";
  ASSERT_TRUE(again->OpenReview());
  ASSERT_TRUE(again->Tab("MagnumOpusBtn"));
  ASSERT_NE(again->WorksRow(kFilm), nullptr);
  EXPECT_EQ(again->WorksRow(kFilm)->GradeText(), changedGrade);
}

// The change form refuses what must not become a final ending, before any
// stamina is spent: an unfinished schedule or an ending never reached.
TEST_F(CareerReviewWorks, OnlyAReachedEndingOfAFinishedScheduleCanBecomeFinal) {
  auto g = BootReview();
  game::ScheduleProfile* s = g->Schedules();
  s->scheduleFinshEnd.Set(kDrama, {240105});
  EXPECT_FALSE(game::ChangeSchEndUI::MayBecomeFinal(*s, kDrama, 240105)) << "the schedule was never finished";
  s->finshSchedule.Set(kDrama, 240105);
  EXPECT_TRUE(game::ChangeSchEndUI::MayBecomeFinal(*s, kDrama, 240105));
  EXPECT_FALSE(game::ChangeSchEndUI::MayBecomeFinal(*s, kDrama, 240106)) << "the ending was never reached";

  g->Profile()->ChangeIntValue(IdType::PhysicalStrength, 5, true, false);
  game::SecCell::ChangeSchEndData data;
  data.SchId = kAdvert;
  data.PointId = 351105;
  ASSERT_TRUE(game::UIExtension::OpenUIForm(g->UI(), UIType::ChangeSchEndUI, data).has_value());
  ASSERT_TRUE(g->WaitUp(UIType::ChangeSchEndUI));
  ASSERT_TRUE(g->ClickIn(UIType::ChangeSchEndUI, "Bg/YesBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ChangeSchEndUI));
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), 5) << "stamina spent on a refused change";
  EXPECT_EQ(s->GetFinshScheduleByScheduleId(kAdvert), -1) << "an unfinished schedule was marked finished";
}

}  // namespace
