// The board drawn as a player sees it: chat lines in the list, a gift's
// button in the gift row and its banner slid in. Checked by pixels in the
// regions of the objects; with SL_RENDER_SHOTS set the frame is also written
// there as PNG.
#include <cstdlib>

#include "platform/render/GlyphCache.h"
#include "platform/render/PixelBuffer.h"
#include "tests/unit/messageboard/BoardRig.h"

namespace boardtest {
namespace {

int CountColour(const sl::render::PixelBuffer& frame, sl::Rect r, uint8_t cr, uint8_t cg, uint8_t cb, int tol) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      auto c = frame.AtScreen(x, y);
      if (std::abs(c.r - cr) <= tol && std::abs(c.g - cg) <= tol && std::abs(c.b - cb) <= tol) ++n;
    }
  }
  return n;
}

TEST(MessageBoardScreen, ChatLinesGiftButtonAndBannerAreDrawn) {
  RigOptions o;
  o.render = true;
  Rig rig(o);
  ASSERT_NE(rig.renderer, nullptr);
  if (!rig.renderer->Glyphs().HasFont()) GTEST_SKIP() << "no CJK font installed";
  rig.board->CreateGift(game::GiftType::smallGift2);
  rig.Run(8);  // some chat lines, and the banner slid in
  rig.renderer->RenderFrame(*rig.scene);
  sl::render::PixelBuffer frame = rig.renderer->CaptureFrame();
  if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
    std::filesystem::create_directories(shots);
    rig.renderer->SaveScreenshot((std::filesystem::path(shots) / "MessageBoard.png").string());
  }
  sl::GameObject* banner = rig.board->Banner(2);
  ASSERT_TRUE(banner->ActiveInHierarchy());
  const sl::Rect bannerRect = banner->Transform().WorldRect();
  EXPECT_GT(CountColour(frame, bannerRect, 0xFF, 0xEE, 0xDD, 6), bannerRect.width * bannerRect.height / 3)
      << "the banner stands in view";
  sl::GameObject* button = rig.board->Slot(game::ButtonType::smallBtn2)->button;
  const sl::Rect buttonRect = button->Transform().WorldRect();
  EXPECT_GT(CountColour(frame, buttonRect, 0xFF, 0xFF, 0xFF, 6), buttonRect.width * buttonRect.height / 2);
  // Chat text is dark brown ink in the list's view.
  const sl::Rect view = rig.board->Owner().Find("Viewport")->Transform().WorldRect();
  EXPECT_GT(CountColour(frame, view, 0x40, 0x20, 0x10, 60), 50) << "chat lines are drawn";
}

}  // namespace
}  // namespace boardtest
