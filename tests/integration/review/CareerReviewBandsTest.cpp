// The announcements tab and a band's list over gigs finished on the board:
// the band counts follow the finished-schedule index and count only good
// endings; a locked band shows its tip and still opens; the band list puts
// finished gigs first, unfolds their sections with stars, and a section
// replays uncounted without touching the gig in progress.
#include <gtest/gtest.h>

#include <set>

#include "game/data/ScheduleRows.h"
#include "game/economy/RenQiModule.h"
#include "game/review/ACEndCell.h"
#include "game/review/AnnunciateCellData.h"
#include "game/review/AnnunciateReviewCell.h"
#include "game/review/CareerReviewUI1.h"
#include "game/review/CareerReviewUI1Cell.h"
#include "game/review/CareerReviewUI1CellData.h"
#include "game/review/ReviewCounts.h"
#include "game/review/TongGaoInterface.h"
#include "game/uikit/LoopCellModule.h"
#include "tests/integration/review/ReviewSession.h"

namespace {

using namespace reviewtest;

// Good endings reached over all good endings of a band's A and C gigs,
// worked out from the index and the record.
std::pair<int, int> Expected(ReviewGame& g, int band) {
  // S-class gigs such as the film add nothing here, because only kinds 6002 and 6003 are walked.
  int reached = 0, all = 0;
  for (int kind : {6002, 6003}) {
    for (int id : g.Module()->GetAllScheduleByType(kind, band)) {
      // A set, so an ending that two sections of one gig both list counts once in both numbers.
      std::set<int> good;
      const auto* row = g.Module()->GetScheduleConfigByScheduleId(id);
      for (int sec : row->SectionList) {
        for (int e : g.Module()->GetScheduleChapConfigByScheduleChapId(sec)->GoodEndingList) good.insert(e);
      }
      all += static_cast<int>(good.size());
      // An unfinished gig still adds its endings to the total but none to the reached count, even
      // if the record already holds one. With three good endings it adds 0 of 3; once finished
      // with one of them reached, it adds 1 of 3.
      const auto finished = g.Module()->GetReviewScheduleByIdtype(kind, band);
      if (std::find(finished.begin(), finished.end(), id) == finished.end()) continue;
      for (int e : good) reached += g.Schedules()->GetEndPointIdIsEnd(id, e);
    }
  }
  return {reached, all};
}

class CareerReviewBands : public ReviewFixture {};

// Finishes the advert and leaves the film half done, so that one band has a finished gig and the
// board has a gig to disturb. The band rows, band 1's list and the advert's unfolded sections are
// then compared with the record, and one section is replayed against values saved beforehand.
TEST_F(CareerReviewBands, BandCountsFollowTheIndexAndABandListReplaysASectionUncounted) {
  auto g = BootReview();
  Prepare(*g);
  // Slot 2 holds the advert because Prepare puts it second in the pool. The zeros take the first
  // option at each choice, and the replay at the end depends on having taken the same ones.
  ASSERT_TRUE(g->FinishGig(2, {0, 0, 0, 0})) << "the advert";
  g->BackTo(UIType::MainUI);
  // The film's first section leaves it in progress.
  g->StepUntil([&] { return g->Main()->Visible() && g->Main()->Alpha() >= 1.f; }, 600);
  ASSERT_TRUE(g->driver->Click(g->Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn")));
  // The lambda after the stream runs only when the wait fails, and then names the forms that were
  // open instead.
  ASSERT_TRUE(g->WaitUp(UIType::ScheduleUIPanel)) << [&] {
    std::string open;
    for (sl::UIForm* f : g->UI().GetAllLoadedUIForms()) open += f->UIFormAssetName() + " ";
    return open;
  }();
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/ScheduleCell1/StartBtn"));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  // FinishGig would press "next" until the film was done. Here one section is played by hand and
  // left by the return button, which keeps the film as the current gig.
  ASSERT_TRUE(g->PlayUntilEnd({0}));
  ASSERT_TRUE(g->EndButtonsUp());
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleEndUI, "panel/returnBtn"));
  g->BackTo(UIType::MainUI);
  ASSERT_EQ(g->Schedules()->curScheduleId, kFilm) << "the film is in progress after its first section";
  game::ScheduleProfile* s = g->Schedules();
  const int inProgress = s->curScheduleId;
  const int inProgressSec = s->curScheduleSecId;
  // The pool is copied, while s points at the live record, so the comparison after the replay sees
  // any change to the board.
  const std::vector<int> pool = s->schedulePool;
  ASSERT_NE(s->GetFinshScheduleByScheduleId(kAdvert), -1);

  ASSERT_TRUE(g->OpenReview());
  ASSERT_TRUE(g->Tab("AnnunciateBtn"));
  game::TongGaoInterface* bands = g->Review()->Announcements();
  ASSERT_NE(bands, nullptr);
  ASSERT_GE(bands->Bands().size(), 2u);
  auto* cells = game::MainGame::Module()->GetModule<game::LoopCellModule>();
  const int rank = game::MainGame::Module()->GetModule<game::RenQiModule>()->GetPopularityRankLv();
  int total = 0;
  // The row data is addressed by position, so k must advance once for each band in the order
  // Bands() gives them.
  int k = 0;
  for (const auto& [level, name] : bands->Bands()) {
    auto row = cells->GetAnnunciateCellData(k++);
    ASSERT_NE(row, nullptr);
    auto [reached, all] = Expected(*g, level);
    EXPECT_EQ(row->UnLockEndsCount, reached) << "band " << level;
    EXPECT_EQ(row->AllEndsCount, all) << "band " << level;
    EXPECT_LE(row->UnLockEndsCount, row->AllEndsCount) << "band " << level << " counts past its total";
    // A band is open once the rank reaches its level: rank 1 opens level 1 and leaves level 2
    // locked.
    EXPECT_EQ(row->Lock, rank < level);
    total += reached;
  }
  EXPECT_EQ(bands->StarNumText(), std::to_string(total));
  // Without a reached ending the comparisons above could pass as 0 against 0; the finished advert
  // rules that out.
  EXPECT_GT(total, 0);
  // The cells show their rows; a locked band shows its tip.
  sl::LoopScrollRect* list = bands->Scroll();
  ASSERT_NE(list, nullptr);
  bool sawLocked = false;
  // Only the cells bound at this moment have texts to read; the loop above has already covered the
  // data of every band.
  for (auto [idx, cell] : list->BoundCells()) {
    auto* c = cell->GetComponent<game::AnnunciateReviewCell>();
    ASSERT_TRUE(c && c->Data());
    auto text = [&](const char* n) { return cell->FindChildRecursive(n)->GetComponent<sl::Text>()->GetText(); };
    EXPECT_EQ(text("Name"), c->Data()->Name);
    EXPECT_EQ(text("Count"), std::to_string(c->Data()->UnLockEndsCount) + "/" + std::to_string(c->Data()->AllEndsCount));
    EXPECT_EQ(cell->Find("Lock")->ActiveSelf(), c->Data()->Lock);
    if (c->Data()->Lock) {
      sawLocked = true;
      EXPECT_EQ(text("Tip"), "提升至" + c->Data()->Name + "段位后解锁");
    }
  }
  EXPECT_TRUE(sawLocked) << "a new career has bands above its rank";

  // Band 1's list.
  sl::GameObject* band1 = list->CellAt(0);
  ASSERT_NE(band1, nullptr);
  ASSERT_TRUE(g->driver->Click(band1->FindChildRecursive("GoBtn")));
  ASSERT_TRUE(g->WaitUp(UIType::CareerReviewUI1));
  auto* form = g->FormAs<game::CareerReviewUI1>(UIType::CareerReviewUI1);
  // Confirms that the first cell really was band 1, which the counts and the row order below take
  // for granted.
  EXPECT_EQ(form->CellLevel, 1);
  auto [reached1, all1] = Expected(*g, 1);
  EXPECT_EQ(g->TextIn(UIType::CareerReviewUI1, "SafePanel/Count"), std::to_string(reached1) + "/" + std::to_string(all1));
  std::vector<int> order;
  std::vector<bool> locks;
  // The list gives no length here, so rows are read until the first null one.
  for (int i = 0;; ++i) {
    auto row = cells->GetCareerReviewUI1CellData(i);
    if (!row) break;
    order.push_back(row->id);
    locks.push_back(row->isLock);
  }
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), kAdvert) << "the finished gig comes first";
  EXPECT_FALSE(locks.front());
  // The advert is the only finished gig in this band, so exactly the first row is open. With three
  // rows the locks read false, true, true.
  for (size_t i = 1; i < locks.size(); ++i) EXPECT_TRUE(locks[i]) << "finished before unfinished";

  // Unfold the advert's row: its sections with their stars.
  sl::GameObject* advertRow = form->Scroll()->CellAt(0);
  ASSERT_NE(advertRow, nullptr);
  auto* rowCell = advertRow->GetComponent<game::CareerReviewUI1Cell>();
  ASSERT_TRUE(g->driver->Click(advertRow->FindChildRecursive("OpenBtn")));
  g->Step(3);
  // The click changes the list's layout, and a cell held from before may no longer stand for row
  // 0, so both the cell and its component are fetched again.
  advertRow = form->Scroll()->CellAt(0);
  rowCell = advertRow->GetComponent<game::CareerReviewUI1Cell>();
  ASSERT_TRUE(rowCell->Data()->isClick);
  auto sections = rowCell->ShownSections();
  const auto* advert = g->Module()->GetScheduleConfigByScheduleId(kAdvert);
  ASSERT_EQ(sections.size(), advert->SectionList.size());
  game::ACEndCell* first = sections.front();
  EXPECT_EQ(first->Owner().FindChildRecursive("Title")->GetComponent<sl::Text>()->GetText(), "第1节");
  // Full and blank stars together make up the section's good endings: one reached out of three
  // shows one full and two blank.
  EXPECT_EQ(first->FullStars() + first->BlankStars(),
            static_cast<int>(g->Module()->GetScheduleChapConfigByScheduleChapId(advert->SectionList[0])->GoodEndingList.size()));
  // A gig with no recorded endings has no entry in the map, so the lookup falls back to an empty
  // list instead of following a null pointer.
  EXPECT_EQ(first->FullStars(), game::ReviewCounts::ReachedGood(
                                    g->Module()->GetScheduleChapConfigByScheduleChapId(advert->SectionList[0])->GoodEndingList,
                                    s->scheduleFinshEnd.Find(kAdvert) ? *s->scheduleFinshEnd.Find(kAdvert) : std::vector<int>{}));
  EXPECT_EQ(first->DragScroll(), form->Scroll()) << "drags go to the nearest list above the section";

  // A replay of the section: stamina only, no section award again, the gig
  // in progress and the board untouched.
  const int stamina = g->Attr(IdType::PhysicalStrength);
  const int praise = g->Attr(IdType::PublicPraise);
  const int stars = g->Attr(IdType::StarNum);
  first->OnClick();
  ASSERT_TRUE(g->PlayReplay({0, 0, 0, 0}));
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - advert->PSConsume);
  // The replay takes the first options again and so arrives at an ending already recorded; another
  // choice could reach a new one and rightly earn a star.
  EXPECT_EQ(g->Attr(IdType::StarNum), stars) << "an ending reached before gave a star again";
  EXPECT_LE(g->Attr(IdType::PublicPraise), praise + 0) << "the section award was paid again";
  // The film must still be current with the same section pending, although the section just played
  // belongs to the advert.
  EXPECT_EQ(s->curScheduleId, inProgress);
  EXPECT_EQ(s->curScheduleSecId, inProgressSec);
  EXPECT_EQ(s->schedulePool, pool);
  g->BackTo(UIType::CareerReviewUI1);
}

}  // namespace
