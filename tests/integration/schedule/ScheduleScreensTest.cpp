// The board and the play form drawn off-screen and checked by regions: the
// four slots lie apart on the screen, each with the ink of its name, and the
// play form's line and options are drawn apart and legible.
// With SL_RENDER_SHOTS set the frames are also written there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/GlyphCache.h"
#include "platform/render/Renderer.h"
#include "tests/integration/schedule/ScheduleSession.h"
#include "tests/unit/render/RenderTestSupport.h"

namespace {

using namespace scheduletest;
using game::IdType;
using game::UIType;
using rendertest::CountNear;
using rendertest::Inside;
using rendertest::Overlap;
using sl::Rect;
using sl::text::Color;

class ScheduleScreens : public Fixture {};

// Geometry and pixels are checked together: the rects show that the blocks lie apart, and the ink
// counts show that something was really drawn inside them. Each form is captured once, and its
// pixel checks read that one frame.
TEST_F(ScheduleScreens, TheBoardsSlotsAndThePlayFormsLineAndOptionsAreDrawnApart) {
  // Called before the renderer is created, so that the choice of drivers is in force by then.
  rendertest::UseHeadlessDrivers();
  sl::render::RendererOptions options;
  // The same content folder that Boot gives the game, so both work from one set of files.
  options.contentRoot = (suiteDir->path / "content").string();
  auto renderer = sl::render::Renderer::CreateOffscreen(options);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->Glyphs().HasFont()) << "a CJK font is needed (fonts-wqy-microhei)";
  // The game gets a plain pointer and the test keeps ownership. As renderer is declared before g,
  // it is destroyed after it and outlives the game that draws with it.
  auto g = Boot(renderer.get());
  g->Profile()->ChangeIntValue(IdType::PhysicalStrength, 60, true, false);
  g->Profile()->ChangeIntValue(IdType::FANSNum, 100000, true, false);
  g->Profile()->ChangeIntValue(IdType::ActingSkills, 20, true, false);
  // All four slots are filled, because the loop below expects a name and a start button in every
  // cell.
  g->Schedules()->schedulePool = {90113000, 90135001, 90124000, 90160000};
  g->Schedules()->curScheduleId = -1;
  ASSERT_TRUE(g->driver->Click(g->Main()->Owner().Find("SafePanel/BottomBar/ScheduleBtn")));
  ASSERT_TRUE(g->WaitUp(UIType::ScheduleUIPanel));
  g->Step(10);
  auto capture = [&](const char* name) { return rendertest::Shot(*renderer, *g->scene, name); };
  sl::render::PixelBuffer board = capture("ScheduleBoard.png");
  // Portrait screen of 720 by 1280. The world rects checked against it also serve as the pixel
  // regions for the ink counts.
  const Rect screen(0, 0, 720, 1280);
  std::vector<Rect> slots;
  for (int i = 1; i <= 4; ++i) {
    const std::string cell = "SafePanel/WorkSchedulePanel/ScheduleCell" + std::to_string(i);
    sl::GameObject* go = g->In(UIType::ScheduleUIPanel, cell);
    ASSERT_NE(go, nullptr);
    const Rect r = go->Transform().WorldRect();
    EXPECT_TRUE(Inside(r, screen)) << cell << " leaves the screen";
    // Each slot is compared only with those before it, which covers every pair once: 0 + 1 + 2 + 3
    // = 6 comparisons for four slots.
    for (const Rect& other : slots) EXPECT_FALSE(Overlap(r, other)) << cell << " overlaps another slot";
    slots.push_back(r);
    for (const char* part : {"RefScheduleName", "codition", "award", "StartBtn"}) {
      EXPECT_TRUE(Inside(go->Find(part)->Transform().WorldRect(), r)) << cell << "/" << part << " overflows its slot";
    }
    const Rect name = go->Find("RefScheduleName")->Transform().WorldRect();
    // Counts pixels close to the dark text colour inside the name's rect. More than 60 shows that
    // text was drawn there, not that it is the right text. A change of the label's colour has to
    // be followed here.
    EXPECT_GT(CountNear(board, name, Color::Rgba(0x40, 0x20, 0x10), 40), 60) << "no ink for the name of " << cell;
    const Rect start = go->Find("StartBtn")->Transform().WorldRect();
    EXPECT_GT(CountNear(board, start, Color::Rgba(0x60, 0x30, 0x10), 40), 30) << "the start button of " << cell << " has no label";
  }
  // These blocks are compared with the screen and the four slots, but not with one another.
  for (const char* block : {"SafePanel/Top", "SafePanel/workBtn", "SafePanel/npcBtn", "SafePanel/WorkSchedulePanel/MainPlotCell",
                            "SafePanel/WorkSchedulePanel/refBtn"}) {
    const Rect r = g->In(UIType::ScheduleUIPanel, block)->Transform().WorldRect();
    EXPECT_TRUE(Inside(r, screen)) << block << " leaves the screen";
    for (const Rect& slot : slots) EXPECT_FALSE(Overlap(r, slot)) << block << " overlaps a slot";
  }

  // The play form at its first choice.
  ASSERT_TRUE(g->ClickIn(UIType::ScheduleUIPanel, "SafePanel/WorkSchedulePanel/ScheduleCell1/StartBtn"));
  ASSERT_TRUE(g->WaitUp(UIType::SchedulePlayUIPanel));
  // The predicate also drives the form: on each pass it closes a dialog or taps the continue
  // button, until the options are reached.
  ASSERT_TRUE(g->StepUntil([&] {
    g->ConfirmDialogs();
    sl::GameObject* next = g->In(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/NextBtn");
    sl::GameObject* wgt = g->In(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/choicWgt");
    // The options count as reached only when their container is showing and the continue button is
    // switched off, so no line is still waiting for a tap.
    if (wgt && wgt->ActiveInHierarchy() && !next->ActiveSelf()) return true;
    if (next && next->ActiveInHierarchy()) {
      g->driver->Click(next);
      g->Step(3);
    }
    return false;
  }, 600));
  // Gives the options some frames to settle before the picture is taken.
  g->Step(20);
  sl::render::PixelBuffer play = capture("SchedulePlay.png");
  const Rect talk = g->In(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/TalkBox/TalkAbout")->Transform().WorldRect();
  EXPECT_TRUE(Inside(talk, screen));
  EXPECT_GT(CountNear(play, talk, Color::Rgba(0x40, 0x20, 0x10), 40), 100) << "the line is not drawn";
  std::vector<Rect> shown;
  // The first choice of this schedule has two options, and the button names count from 1.
  for (int k = 1; k <= 2; ++k) {
    sl::GameObject* b = g->In(UIType::SchedulePlayUIPanel, "SafePanel/SchedulePanel/choicWgt/ChoicBtn" + std::to_string(k));
    ASSERT_TRUE(b && b->ActiveInHierarchy()) << "option " << k;
    const Rect r = b->Transform().WorldRect();
    EXPECT_TRUE(Inside(r, screen));
    EXPECT_FALSE(Overlap(r, talk)) << "option " << k << " covers the line";
    // As with the slots, each option is compared with those already accepted; the line's rect is
    // checked separately above.
    for (const Rect& other : shown) EXPECT_FALSE(Overlap(r, other)) << "two options overlap";
    shown.push_back(r);
    EXPECT_GT(CountNear(play, r, Color::Rgba(0x60, 0x30, 0x10), 40), 60) << "option " << k << " has no label";
  }
}

}  // namespace
