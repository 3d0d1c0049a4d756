// The career review drawn off-screen and checked by regions: the works
// tree's section, choice, end and final-ending nodes lie inside the tree and
// the screen, apart from each other, each with the ink of its label, the
// reached ones in their lit colour; the story map's nodes likewise.
// With SL_RENDER_SHOTS set the frames are also written there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/story/AVGProfile.h"
#include "game/story/BaseBodyCell.h"
#include "game/review/TongGaoInterface.h"
#include "game/story/BaseSecCell.h"
#include "game/story/StoryInterface.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/Renderer.h"
#include "tests/integration/review/ReviewSession.h"
#include "tests/unit/render/RenderTestSupport.h"

namespace {

using namespace reviewtest;
using rendertest::CountNear;
using rendertest::Inside;
using rendertest::Overlap;
using sl::Rect;
using sl::text::Color;

// The lit and dark ending colours are 232,154,108 and 200,190,180. Their reds lie 32 apart, so
// with a tolerance of 12 on each no pixel can count as both. The dark one is also 55 below white
// in red, which keeps a node's fill out of the label count made with a tolerance of 40.
const Color kInk = Color::Rgba(0x40, 0x20, 0x10);
const Color kWhite = Color::Rgba(0xFF, 0xFF, 0xFF);
const Color kEndLit = Color::Rgba(0xE8, 0x9A, 0x6C);
const Color kEndDark = Color::Rgba(0xC8, 0xBE, 0xB4);
const Color kChoiceLit = Color::Rgba(0xF9, 0xD7, 0x7A);

// Checks one tree's nodes on a frame; returns the number of nodes checked.
int CheckNodes(const sl::render::PixelBuffer& frame, const Rect& tree, const std::vector<game::SecCell*>& sections,
               const std::vector<game::SecCell*>& finals, const std::vector<game::ReviewPointCell*>& points) {
  const Rect screen(0, 0, 720, 1280);
  // Shared by all three groups, so a point is also held against the sections and final endings
  // placed before it, not only against other points.
  std::vector<std::pair<std::string, Rect>> placed;
  // Checks the geometry of one node and hands back its rectangle for the colour checks. The
  // expectations do not stop the test, so one run reports every misplaced node.
  auto place = [&](const std::string& what, sl::GameObject& go) {
    const Rect r = go.Transform().WorldRect();
    EXPECT_TRUE(Inside(r, tree)) << what << " leaves its tree";
    EXPECT_TRUE(Inside(r, screen)) << what << " leaves the screen";
    // The node is compared before it joins the list, or it would overlap itself. Each pair is met
    // once: four nodes make six comparisons.
    for (const auto& [other, o] : placed) EXPECT_FALSE(Overlap(r, o)) << what << " overlaps " << other;
    placed.emplace_back(what, r);
    return r;
  };
  for (game::SecCell* s : sections) {
    const Rect r = place(s->Owner().Name(), s->Owner());
    // An open node shows its name in ink; a locked one is covered by its lock mark.
    if (s->Locked()) {
      EXPECT_GT(CountNear(frame, r, kWhite, 40), 30) << s->Owner().Name() << " shows no lock mark";
    } else {
      // Counted in the title's own rectangle, so that dark pixels elsewhere in the node cannot
      // pass for its name.
      EXPECT_GT(CountNear(frame, s->Owner().Find("Title")->Transform().WorldRect(), kInk, 40), 40)
          << s->Owner().Name() << " has no name drawn";
    }
  }
  for (game::SecCell* s : finals) {
    const Rect r = place(s->Owner().Name(), s->Owner());
    // A final ending's label may be white or brown, so the two counts are added and either colour
    // can satisfy the check.
    EXPECT_GT(CountNear(frame, r, kWhite, 40) + CountNear(frame, r, Color::Rgba(0x60, 0x30, 0x10), 40), 30)
        << s->Owner().Name() << " has no label";
  }
  for (game::ReviewPointCell* p : points) {
    // The first id names the node in failure messages, as in "end 130205"; the id list must not be
    // empty.
    const std::string what = (p->bIsChoise ? "choice " : "end ") + std::to_string(p->pointId.front());
    const Rect r = place(what, p->Owner());
    if (p->bIsChoise) {
      EXPECT_GT(CountNear(frame, r, kInk, 40), 30) << what << " has no label";
      // Only a reached choice has its fill checked. Endings below are checked both ways, so one
      // that is lit without being reached fails too.
      if (p->Unlocked()) EXPECT_GT(CountNear(frame, r, kChoiceLit, 12), 200) << what << " is reached but not lit";
    } else {
      EXPECT_GT(CountNear(frame, r, kWhite, 40), 30) << what << " has no label";
      EXPECT_GT(CountNear(frame, r, p->Unlocked() ? kEndLit : kEndDark, 12), 200) << what << " has the wrong look";
    }
  }
  return static_cast<int>(placed.size());
}

class CareerReviewScreens : public ReviewFixture {};

// Takes the screens in the order a player could visit them, and after each change captures a new
// frame before measuring. Rectangles come from the live objects and pixels from the frame, so the
// two agree only while nothing moves between them.
TEST_F(CareerReviewScreens, TheWorksTreeAndTheStoryMapDrawTheirNodesApart) {
  rendertest::UseHeadlessDrivers();
  sl::render::RendererOptions options;
  options.contentRoot = (suiteDir->path / "content").string();
  // Declared before the game, which receives it as a raw pointer; locals are destroyed in reverse
  // order, so the renderer outlives the game that draws with it.
  auto renderer = sl::render::Renderer::CreateOffscreen(options);
  ASSERT_NE(renderer, nullptr);
  // Without glyphs every label would be blank, and the ink checks would blame the layout for a
  // missing font.
  ASSERT_TRUE(renderer->Glyphs().HasFont()) << "a CJK font is needed (fonts-wqy-microhei)";
  auto g = BootReview(renderer.get());
  Prepare(*g);
  // Plays the whole film, not just one section: FinishGig continues with first options after the
  // given one. This leaves 130205 as the final ending, which the change form part relies on.
  ASSERT_TRUE(g->FinishGig(1, {0}));
  // The ten steps let a tab switch or an opened form settle before the frame is taken.
  auto capture = [&](const char* name) {
    g->Step(10);
    return rendertest::Shot(*renderer, *g->scene, name);
  };

  ASSERT_TRUE(g->OpenReview());
  ASSERT_TRUE(g->Tab("MagnumOpusBtn"));
  game::MagnumOpusCell* row = g->WorksRow(kFilm);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(g->driver->Click(row->Owner().Find("treeBtn")));
  g->Step(3);
  // Unfolding changes the list, so the row is looked up again before its tree is read.
  row = g->WorksRow(kFilm);
  const auto* tree = row->Tree(kFilm);
  ASSERT_NE(tree, nullptr);
  sl::render::PixelBuffer works = capture("CareerReviewWorks.png");
  EXPECT_GT(CountNear(works, row->Owner().Find("TongGaoCellName")->Transform().WorldRect(), kInk, 40), 60);
  EXPECT_GT(CountNear(works, row->Owner().Find("grade")->Transform().WorldRect(), Color::Rgba(0xD0, 0x60, 0x3A), 40), 30);
  const Rect treeRect = tree->tree->Transform().WorldRect();
  EXPECT_EQ(CheckNodes(works, treeRect, tree->allSecCells, tree->finalEnds, tree->points),
            static_cast<int>(tree->allSecCells.size() + tree->finalEnds.size() + tree->points.size()));
  // Kept for the story map as well, which must stay clear of the same bar.
  const Rect tabs = g->In(UIType::CareerReviewUI, "SafePanel/Tabs")->Transform().WorldRect();
  EXPECT_FALSE(Overlap(treeRect, tabs)) << "the tree runs under the tab bar";

  // The announcements and the story map of the first chapter.
  ASSERT_TRUE(g->Tab("AnnunciateBtn"));
  capture("CareerReviewBands.png");
  auto* avg = g->Record<game::AVGProfile>(game::UserDataType::AVGProfile);
  // Written straight into the record instead of playing the story, and before the story tab is
  // chosen, so that the map is shown with this progress.
  avg->UnLockPlot = {1, 2};
  avg->UnLockSec = {101, 201};
  avg->curPlotID = 2;
  avg->curSecID = 201;
  ASSERT_TRUE(g->Tab("StoryBtn"));
  game::BaseBodyCell* map = g->Review()->Story()->ShownMap();
  ASSERT_NE(map, nullptr);
  sl::render::PixelBuffer story = capture("CareerReviewStoryMap.png");
  sl::GameObject* content = map->Owner().Find("Content");
  ASSERT_NE(content, nullptr);
  // The story map has no final-ending nodes to pass, hence the empty list.
  CheckNodes(story, content->Transform().WorldRect(), map->AllSecCells(), {}, map->AllReviewPoints());
  EXPECT_FALSE(Overlap(content->Transform().WorldRect(), tabs)) << "the map runs under the tab bar";
  ASSERT_TRUE(g->ClickIn(UIType::CareerReviewUI, "SafePanel/Panels/StoryPanel/ChangeSectionBtn"));
  sl::render::PixelBuffer chapters = capture("CareerReviewChapters.png");
  for (game::BaseSecCell* tab : g->Review()->Story()->Tabs()) {
    sl::GameObject* name = tab->NameObject()->Find("Text");
    const Rect r = name->Transform().WorldRect();
    EXPECT_GT(CountNear(chapters, r, kInk, 40), 60) << tab->Owner().Name() << " has no name drawn";
    // The overlap matters only while the lock is shown; a hidden one may share the name's space.
    if (tab->LockShown()) {
      EXPECT_FALSE(Overlap(r, tab->Owner().Find("Lock")->Transform().WorldRect())) << "a chapter name runs under its lock";
    }
  }
  // The same button is pressed a second time to leave the chapter list before moving on.
  ASSERT_TRUE(g->ClickIn(UIType::CareerReviewUI, "SafePanel/Panels/StoryPanel/ChangeSectionBtn"));

  // The ending change form over the works tree, and a band's list.
  ASSERT_TRUE(g->Tab("MagnumOpusBtn"));
  row = g->WorksRow(kFilm);
  // The row may still be unfolded from before the tab changes, and another click would then fold
  // it and hide the tree.
  if (!row->Unfolded()) {
    g->driver->Click(row->Owner().Find("treeBtn"));
    g->Step(3);
    row = g->WorksRow(kFilm);
  }
  game::SecCell* final205 = ReviewGame::Node(*row->Tree(kFilm), "最终结局130205");
  ASSERT_NE(final205, nullptr);
  // The chosen final ending's mark takes its clicks; the form is opened as
  // another reached ending's node opens it.
  EXPECT_FALSE(g->driver->Click(final205->Owner().Find("UnLock"))) << "the chosen final ending can be chosen again";
  game::SecCell::ChangeSchEndData data;
  // The form learns which schedule and ending it is about only from this data, so both ids are set
  // before it opens.
  data.SchId = kFilm;
  data.PointId = 130205;
  ASSERT_TRUE(game::UIExtension::OpenUIForm(g->UI(), UIType::ChangeSchEndUI, data).has_value());
  ASSERT_TRUE(g->WaitUp(UIType::ChangeSchEndUI));
  sl::render::PixelBuffer change = capture("ChangeSchEndUI.png");
  for (const char* part : {"Bg/YesBtn", "Bg/NoBtn", "Bg/Text"}) {
    const Rect r = g->In(UIType::ChangeSchEndUI, part)->Transform().WorldRect();
    EXPECT_TRUE(Inside(r, Rect(0, 0, 720, 1280)));
    // The buttons and the message may use different browns, so either one counts as text.
    EXPECT_GT(CountNear(change, r, Color::Rgba(0x60, 0x30, 0x10), 60) + CountNear(change, r, Color::Rgba(0x80, 0x60, 0x40), 40), 40)
        << part << " has no text";
  }
  // Answering no leaves the final ending alone. The form has to be gone before the tabs beneath it
  // are clicked.
  ASSERT_TRUE(g->ClickIn(UIType::ChangeSchEndUI, "Bg/NoBtn"));
  ASSERT_TRUE(g->WaitGone(UIType::ChangeSchEndUI));
  ASSERT_TRUE(g->Tab("AnnunciateBtn"));
  sl::GameObject* band1 = g->Review()->Announcements()->Scroll()->CellAt(0);
  ASSERT_TRUE(g->driver->Click(band1->FindChildRecursive("GoBtn")));
  ASSERT_TRUE(g->WaitUp(UIType::CareerReviewUI1));
  auto* list = g->In(UIType::CareerReviewUI1, "SafePanel/scroll")->GetComponent<sl::LoopScrollRect>();
  ASSERT_TRUE(g->driver->Click(list->CellAt(0)->FindChildRecursive("OpenBtn")));
  g->Step(3);
  sl::render::PixelBuffer bandList = capture("CareerReviewUI1.png");
  // Fetched after the capture, whose steps may still move or rebind cells, so that the rectangles
  // match the frame just taken.
  sl::GameObject* firstRow = list->CellAt(0);
  for (const char* part : {"Name", "level", "count"}) {
    const Rect r = firstRow->FindChildRecursive(part)->Transform().WorldRect();
    // Each part may be drawn in ink or in orange, so the two counts are added; a part with neither
    // colour is blank.
    EXPECT_GT(CountNear(bandList, r, kInk, 60) + CountNear(bandList, r, Color::Rgba(0xC0, 0x7A, 0x30), 40), 30) << part;
  }
}

}  // namespace
