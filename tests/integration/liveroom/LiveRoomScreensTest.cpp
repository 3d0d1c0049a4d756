// The live room drawn off-screen as a player sees it: 穆青禾's figure stands
// in her dress and smile and moves with her idle animation, and a highlight
// clip's decoded pictures are what the video widget shows. With
// SL_RENDER_SHOTS set the frames are saved there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/liveroom/MQHMainUI.h"
#include "game/liveroom/MQHHighlightsCell.h"
#include "game/liveroom/MQHHighlightsUI.h"
#include "game/liveroom/VideoUI.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/SkeletonGraphic.h"
#include "tests/integration/liveroom/LiveRoomSession.h"
#include "tests/unit/render/RenderTestSupport.h"

namespace liveroomtest {
namespace {

using game::UIType;
using rendertest::Changed;
using rendertest::CountNear;
using sl::render::PixelBuffer;
using sl::text::Color;

// Shots come from an off-screen renderer that SetUp makes before a test boots its session, so
// pixels can be read without a window.
class LiveRoomScreens : public mainscreentest::MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    // SDL looks at its driver names when a subsystem starts, so both are set before the renderer
    // is made; the dummy drivers need neither a display nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sl::render::RendererOptions o;
    o.contentRoot = SuiteContent().string();
    renderer = sl::render::Renderer::CreateOffscreen(o);
    ASSERT_NE(renderer, nullptr);
  }
  PixelBuffer Shot(Session& s, const std::string& name) {
    return rendertest::Shot(*renderer, *s.scene, "LiveRoom-" + name + ".png");
  }
  void EnterRoom(Session& s) {
    // The panel may not come at all, so running out the 120 steps is no failure; if it does come,
    // it has to be gone before the room's button is clicked.
    if (s.StepUntil([] { return Up(UIType::OffLineUiPanel); }, 120)) {
      ASSERT_TRUE(s.driver->Click(At(UIType::OffLineUiPanel, "GetBtn")));
      ASSERT_TRUE(s.StepUntil([] { return Form(UIType::OffLineUiPanel) == nullptr; }, 600));
    }
    ASSERT_TRUE(s.driver->Click(s.Main()->Owner().Find("SafePanel/RightBar/GoToMQH")));
    // A form still fading in would blend its colours with what lies behind it and upset the pixel
    // counts, hence the wait for full alpha.
    ASSERT_TRUE(s.StepUntil([] { return Up(UIType::MQHMainUI) && Form(UIType::MQHMainUI)->Alpha() >= 1.f; }, 600));
    ASSERT_TRUE(s.StepUntil([] { return FormAs<game::MQHMainUI>(UIType::MQHMainUI)->Figure() != nullptr; }, 600));
  }

  std::unique_ptr<sl::render::Renderer> renderer;
};

// Rows `top`..`bottom` (y down) of her 420 x 620 body, on screen (y up).
sl::Rect BodyRows(sl::GameObject& figure, float top, float bottom) {
  // Rows scale with the drawn height: at 310 high, sy is 0.5, so rows 80 to 220 become a strip 70
  // high whose lower edge is 110 below the figure's top. `bottom` sets y because the rect starts
  // at its lower edge.
  sl::Rect f = figure.Transform().WorldRect();
  const float sy = f.height / 620.f;
  return sl::Rect(f.x, f.YMax() - bottom * sy, f.width, (bottom - top) * sy);
}

TEST_F(LiveRoomScreens, HerFigureStandsInHerDressAndMovesWithHerIdle) {
  auto s = Boot();
  EnterRoom(*s);
  auto* room = FormAs<game::MQHMainUI>(UIType::MQHMainUI);
  sl::GameObject* figure = room->Owner().FindChildRecursive("Figure");
  ASSERT_NE(figure, nullptr);
  auto* graphic = figure->GetComponent<sl::SkeletonGraphic>();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->Instance(), room->Figure());
  EXPECT_EQ(room->Figure()->GetCurrent(0)->animation, "idle");

  // With her time stopped, the later shot at rest shows how much the picture changes without the
  // animation, which is what the movement check is measured against.
  graphic->SetTimeScale(0.f);
  s->Step(2);
  PixelBuffer still = Shot(*s, "figure");
  // Her pastel dress (#E9C6E6) fills the lower body, her skin (#FBE3D6) the face.
  EXPECT_GT(CountNear(still, BodyRows(*figure, 330, 560), Color::Rgba(0xE9, 0xC6, 0xE6), 10), 4000) << "the dress";
  EXPECT_GT(CountNear(still, BodyRows(*figure, 80, 220), Color::Rgba(0xFB, 0xE3, 0xD6), 10), 2000) << "the face";
  s->Step(30);
  EXPECT_LT(Changed(still, Shot(*s, "figure-still"), BodyRows(*figure, 40, 260)), 10) << "held still, nothing moves";
  graphic->SetTimeScale(1.f);
  s->Step(45);
  PixelBuffer moved = Shot(*s, "figure-moved");
  EXPECT_GT(Changed(still, moved, BodyRows(*figure, 40, 260)), 150) << "her head turns";
}

TEST_F(LiveRoomScreens, AHighlightClipsPicturesAreWhatTheVideoWidgetShows) {
  if (!sl::VideoDecoder::HasFfmpeg()) GTEST_SKIP() << "built without FFmpeg: videos play without pictures";
  auto s = Boot();
  Celebrity()->LoveCountId = 2;
  EnterRoom(*s);
  ASSERT_TRUE(s->driver->Click(At(UIType::MQHMainUI, "HighlightsBtn")));
  ASSERT_TRUE(s->StepUntil([] { return Up(UIType::MQHHighlightsUI) && Form(UIType::MQHHighlightsUI)->Alpha() >= 1.f; }, 600));
  auto* list = FormAs<game::MQHHighlightsUI>(UIType::MQHHighlightsUI)->List();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(s->driver->Click(list->CellAt(0)->FindChildRecursive("StartBtn")));
  ASSERT_TRUE(s->StepUntil([] { return Up(UIType::VideoUI) && Form(UIType::VideoUI)->Alpha() >= 1.f; }, 600));
  auto* video = FormAs<game::VideoUI>(UIType::VideoUI);
  sl::VideoImage* image = video->Image();
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(s->StepUntil([image] { return image->HasFrame(); }, 60));

  // Each spot of the widget shows the decoded picture's pixel there.
  auto matches = [&](const PixelBuffer& shot) {
    // The frame is read when the check runs, not when the shot was taken, so a shot has to be
    // checked before the session steps on.
    const sl::VideoFrame& frame = image->Frame();
    const sl::Rect r = image->Owner().Transform().WorldRect();
    int good = 0, total = 0;
    for (float fy : {0.2f, 0.4f, 0.5f, 0.6f, 0.8f}) {
      for (float fx : {0.2f, 0.5f, 0.8f}) {
        const int px = static_cast<int>(fx * frame.width), py = static_cast<int>(fy * frame.height);
        // Pixels take four bytes, rows from the top: in a frame 100 wide, px 20 and py 10 start at
        // byte (10 * 100 + 20) * 4 = 4080. Screen y goes up, so the shot is sampled down from
        // YMax.
        const uint8_t* want = &frame.rgba[(static_cast<size_t>(py) * frame.width + px) * 4];
        Color got = shot.AtScreen(static_cast<int>(r.x + fx * r.width), static_cast<int>(r.YMax() - fy * r.height));
        ++total;
        // The three channel differences are summed: 15 in each makes 45 and passes, 20 in each
        // makes 60 and does not.
        if (std::abs(got.r - want[0]) + std::abs(got.g - want[1]) + std::abs(got.b - want[2]) < 60) ++good;
      }
    }
    // Of the 15 spots at least 12 must agree: 12 * 10 reaches 15 * 8 = 120, 11 * 10 does not.
    return good * 10 >= total * 8;
  };
  PixelBuffer first = Shot(*s, "video");
  EXPECT_TRUE(matches(first)) << "the widget shows the picture decoded";
  s->Seconds(1.5);
  PixelBuffer later = Shot(*s, "video-later");
  EXPECT_TRUE(matches(later));
  // A frozen picture would still match its own decoded frame, so the two shots must also differ
  // from each other.
  EXPECT_GT(Changed(first, later, image->Owner().Transform().WorldRect()), 500) << "the clip moves on";
  // Closed, the widget is gone from the screen with its pictures.
  ASSERT_TRUE(s->driver->Click(At(UIType::VideoUI, "CloseBtn")));
  ASSERT_TRUE(s->StepUntil([] { return Gone(UIType::VideoUI); }, 600));
}

}  // namespace
}  // namespace liveroomtest
