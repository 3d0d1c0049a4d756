// The step form as the renderer draws it: the screen darkened around the
// element pointed at, the element itself left bright.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "game/data/IdType.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "tests/unit/guide/GuideTestSupport.h"

namespace guidetest {
namespace {

int Brightness(const sl::render::PixelBuffer& frame, sl::Vec2 p) {
  auto c = frame.AtScreen(static_cast<int>(p.x), static_cast<int>(p.y));
  return (c.r + c.g + c.b) / 3;
}

TEST_F(GuideTest, TheDrawnMaskDarkensAroundTheTargetAndLeavesItBright) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto renderer = sl::render::Renderer::CreateOffscreen();
  ASSERT_NE(renderer, nullptr);
  renderer->ApplyToScreen(rig.runtime->Get<sl::Screen>());
  for (auto [current, step] : {std::pair{0, 1}, std::pair{1, 2}}) {  // round hole, then square hole
    SCOPED_TRACE(step);
    SetAttr(game::IdType::CurrentGuideId, current);
    auto* host = OpenHost("Host", {{"Backdrop", 0, 0, 0, 720, 1280}, {"T", step, 150, -300, 200, 120}});
    ASSERT_NE(host, nullptr);
    ASSERT_NE(WaitForStep(), nullptr);
    rig.StepFor(0.5);
    renderer->RenderFrame(*scene);
    auto frame = renderer->CaptureFrame();
    sl::Rect t = host->Owner().Find("T")->Transform().WorldRect();
    // Off the pointer in the middle and off the message bubble.
    int inside = Brightness(frame, {t.x + 12, t.y + 12});
    int outside = Brightness(frame, {t.Center().x, t.y - 120});
    int corner = Brightness(frame, {20, 20});
    EXPECT_GT(inside, 200) << "the element shows through the hole";
    EXPECT_LT(outside, 120) << "beside it the screen is dark";
    EXPECT_LT(corner, 120);
    guide->CloseGuide();
    host->Close(true);
    rig.Step();
  }
}

}  // namespace
}  // namespace guidetest
