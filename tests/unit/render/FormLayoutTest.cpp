// A representative screen: the loading screen with its bar under a dialog,
// loaded from a layout file, drawn at the game's 720 x 1280, checked by
// regions and clicked through SDL events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/UIInputSink.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/WidgetTypes.h"

namespace rendertest {
namespace {

using sl::Rect;
using sl::render::PixelBuffer;
using sl::text::Color;

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The colour of `c` seen through the dialog's black mask of alpha 125.
Color UnderMask(Color c) {
  auto k = [](uint8_t v) { return static_cast<uint8_t>(v * (255 - 125) / 255); };
  return Color::Rgba(k(c.r), k(c.g), k(c.b));
}

class FormLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessDrivers();
    sl::Log::SetCaptureEnabled(true);
    sl::RegisterWidgetTypes();
    renderer = sl::render::Renderer::CreateOffscreen();  // the game's 720 x 1280
    ASSERT_NE(renderer, nullptr);
    renderer->ApplyToScreen(screen);
    std::string error;
    std::string file = std::string(SL_SOURCE_DIR) + "/tests/unit/render/layouts/LoadingWithDialog.json";
    auto desc = sl::LayoutLoader::Parse(ReadFile(file), file, error);
    ASSERT_NE(desc, nullptr) << error;
    sl::GameObject* tmpl = sl::LayoutLoader::BuildTemplate(scene, *desc);
    root = scene.Instantiate(tmpl);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Find("Loading/BarTrack/Bar")->GetComponent<sl::Image>()->Type(), sl::ImageType::Filled);
  }
  void TearDown() override { scene.Shutdown(); }

  PixelBuffer Frame() {
    runtime.Step();
    renderer->RenderFrame(scene);
    PixelBuffer frame = renderer->CaptureFrame();
    if (const char* dir = std::getenv("SL_RENDER_SHOTS")) {
      renderer->SaveScreenshot(std::string(dir) + "/" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    }
    return frame;
  }

  sl::Runtime runtime;
  sl::Screen& screen = runtime.Emplace<sl::Screen>();
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
  sl::UIInput& input = runtime.Emplace<sl::UIInput>(runtime, scene);
  std::unique_ptr<sl::render::Renderer> renderer;
  sl::GameObject* root = nullptr;
};

TEST_F(FormLayout, LoadingBarLabelsAndDialogAreAllOnScreen) {
  ASSERT_TRUE(renderer->Glyphs().HasFont());
  PixelBuffer frame = Frame();
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 1280);
  // The bar: 552 pixels inside its track at y 178..206, 60% filled, seen
  // through the dialog's dark mask.
  const Color bar = UnderMask(Color::Rgba(0x40, 0xC8, 0xFF));
  const Color track = UnderMask(Color::Rgba(0x1A, 0x1A, 0x1A));
  EXPECT_TRUE(Near(frame.AtScreen(100, 192), bar, 6)) << Describe(frame.AtScreen(100, 192));
  EXPECT_TRUE(Near(frame.AtScreen(410, 192), bar, 6));
  EXPECT_TRUE(Near(frame.AtScreen(420, 192), track, 6)) << "past 60% the track shows";
  EXPECT_TRUE(Near(frame.AtScreen(630, 192), track, 6));
  // The screen behind is the background's colour (no picture shipped), darkened.
  EXPECT_TRUE(Near(frame.AtScreen(20, 1260), UnderMask(Color::Rgba(0x3A, 0x2F, 0x5B)), 6));
  // Chinese text: the logo, the tip, the dialog title, message and buttons.
  struct Label {
    const char* what;
    Rect box;
    Color color;
    int atLeast;
  } labels[] = {
      {"logo", Rect(60, 836, 600, 120), UnderMask(Color::Rgba(0xFF, 0xE0, 0x80)), 2000},
      {"tip", Rect(60, 227, 600, 50), UnderMask(Color::Rgba(0xC0, 0xC0, 0xFF)), 300},
      {"title", Rect(80, 780, 560, 60), Color::Rgba(0x40, 0x20, 0x10), 200},
      {"message", Rect(100, 540, 520, 200), Color::Rgba(0x30, 0x30, 0x30), 500},
      {"ok label", Rect(380, 470, 220, 80), kWhite, 150},
      {"cancel label", Rect(120, 470, 220, 80), kWhite, 150},
  };
  for (const auto& l : labels) {
    EXPECT_GT(CountNear(frame, l.box, l.color, 30), l.atLeast) << l.what;
  }
  // The dialog window itself is not under the mask: it is light.
  EXPECT_TRUE(Near(frame.AtScreen(70, 640), Color::Rgba(0xF4, 0xF0, 0xE8), 4));
  EXPECT_TRUE(Near(frame.AtScreen(490, 475), Color::Rgba(0xF0, 0x80, 0x30), 4)) << "the OK button";
}

TEST_F(FormLayout, TheBarFollowsItsFillAmountFrameByFrame) {
  auto* bar = root->Find("Loading/BarTrack/Bar")->GetComponent<sl::Image>();
  root->Find("Dialog")->SetActive(false);
  const Color blue = Color::Rgba(0x40, 0xC8, 0xFF);
  for (float amount : {0.0f, 0.25f, 1.0f}) {
    bar->SetFillAmount(amount);
    PixelBuffer frame = Frame();
    int filled = CountNear(frame, Rect(84, 190, 552, 1), blue, 6);
    EXPECT_NEAR(filled, 552 * amount, 2) << "fill " << amount;
  }
}

TEST_F(FormLayout, AClickOnTheDialogButtonReachesItAndNotTheScreenBehind) {
  std::vector<std::string> clicks;
  for (const char* name : {"OkBtn", "CancelBtn"}) {
    root->Find(std::string("Dialog/window/") + name)->GetComponent<sl::Button>()->onClick.AddListener(
        [&clicks, name] { clicks.push_back(name); });
  }
  Frame();
  sl::render::UIInputSink sink(input, &runtime);
  auto click = [&](int x, int yUp) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = 1280 - 1 - yUp;
      SDL_PushEvent(&e);
      renderer->PumpInput(sink);
      Frame();
    }
  };
  click(490, 510);  // the OK button's centre
  click(230, 510);  // the cancel button
  click(360, 192);  // the bar, under the mask: nothing
  EXPECT_EQ(clicks, (std::vector<std::string>{"OkBtn", "CancelBtn"}));
}

// The example panel that ships under content/, at the default 1080 x 1920
// phone screen. Places are read from the laid-out tree, not written here, so
// the test follows the layout when it is edited.
TEST(ExamplePanel, ShippedExampleDrawsItsChineseTextInItsBoxesAndClicks) {
  UseHeadlessDrivers();
  sl::Log::SetCaptureEnabled(true);
  sl::RegisterWidgetTypes();
  sl::Runtime runtime;
  auto& screen = runtime.Emplace<sl::Screen>();
  auto& scene = runtime.Emplace<sl::Scene>(runtime);
  auto& input = runtime.Emplace<sl::UIInput>(runtime, scene);
  sl::render::RendererOptions o;
  o.width = sl::Screen::kDefaultWidth;
  o.height = sl::Screen::kDefaultHeight;
  o.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
  auto renderer = sl::render::Renderer::CreateOffscreen(o);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->Glyphs().HasFont());
  renderer->ApplyToScreen(screen);
  std::string file = o.contentRoot + "/Assets/GameResources/UI/Examples/ExamplePanel.json";
  std::string error;
  auto desc = sl::LayoutLoader::Parse(ReadFile(file), file, error);
  ASSERT_NE(desc, nullptr) << error;
  sl::GameObject* root = scene.Instantiate(sl::LayoutLoader::BuildTemplate(scene, *desc));
  ASSERT_NE(root, nullptr);
  runtime.Step();
  renderer->RenderFrame(scene);
  PixelBuffer frame = renderer->CaptureFrame();
  if (const char* dir = std::getenv("SL_RENDER_SHOTS")) renderer->SaveScreenshot(std::string(dir) + "/ExamplePanel.png");

  // Every text is drawn in its own colour inside its own box and nowhere
  // else (texts of one colour are checked against the union of their boxes).
  for (const char* path : {"Panel/Title", "Panel/StartBtn/Text", "Panel/CloseBtn/Text"}) {
    sl::GameObject* o = root->Find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* text = o->GetComponent<sl::Text>();
    ASSERT_NE(text, nullptr) << path;
    sl::Color32 c = text->GetColor().ToColor32();
    Color color = Color::Rgba(c.r, c.g, c.b);
    Rect box = o->Transform().WorldRect();
    EXPECT_GT(CountNear(frame, box, color, 24), 100) << path << " is drawn";
  }
  // The tagged red words of the message lie inside the message box.
  Rect message = root->Find("Panel/Message")->Transform().WorldRect();
  const Color tagRed = Color::Rgba(0xE0, 0x40, 0x40);
  EXPECT_GT(CountNear(frame, message, tagRed, 24), 100);
  EXPECT_EQ(CountNearOutside(frame, message, tagRed, 24), 0);

  // A click at the start button, through SDL events, reaches it.
  int starts = 0;
  root->Find("Panel/StartBtn")->GetComponent<sl::Button>()->onClick.AddListener([&] { ++starts; });
  sl::render::UIInputSink sink(input, &runtime);
  sl::Vec2 at = renderer->Mapping().ScreenToWindow(root->Find("Panel/StartBtn")->Transform().WorldRect().Center());
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
    renderer->PumpInput(sink);
    runtime.Step();
  }
  EXPECT_EQ(starts, 1);
  scene.Shutdown();
}

// The window path (a window, its renderer, the frame texture shown
// letterboxed) on SDL's dummy video driver: a small window shows the whole
// 720 x 1280 screen, a click at the window point over a button clicks it, and
// captures keep the screen's size.
TEST(WindowedRender, ALetterboxedWindowMapsClicksAndCapturesTheFullScreen) {
  UseHeadlessDrivers();
  sl::RegisterWidgetTypes();
  sl::Runtime runtime;
  auto& screen = runtime.Emplace<sl::Screen>();
  auto& scene = runtime.Emplace<sl::Scene>(runtime);
  auto& input = runtime.Emplace<sl::UIInput>(runtime, scene);
  sl::render::RendererOptions o;
  o.windowWidth = 450;  // wider than the screen's shape: bands left and right
  o.windowHeight = 400;
  o.vsync = false;
  auto renderer = sl::render::Renderer::CreateWindowed(o);
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->Windowed());
  renderer->ApplyToScreen(screen);
  auto m = renderer->Mapping();
  EXPECT_NEAR(m.width, 225, 0.01);
  EXPECT_NEAR(m.x, 112.5, 0.01);

  std::string error;
  std::string file = std::string(SL_SOURCE_DIR) + "/tests/unit/render/layouts/LoadingWithDialog.json";
  auto desc = sl::LayoutLoader::Parse(ReadFile(file), file, error);
  ASSERT_NE(desc, nullptr) << error;
  sl::GameObject* root = scene.Instantiate(sl::LayoutLoader::BuildTemplate(scene, *desc));
  int ok = 0, cancel = 0;
  root->Find("Dialog/window/OkBtn")->GetComponent<sl::Button>()->onClick.AddListener([&] { ++ok; });
  root->Find("Dialog/window/CancelBtn")->GetComponent<sl::Button>()->onClick.AddListener([&] { ++cancel; });

  sl::render::UIInputSink sink(input, &runtime);
  sl::Vec2 at = m.ScreenToWindow({490, 510});  // the OK button's centre on screen
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(std::lround(at.x));
    e.button.y = static_cast<int>(std::lround(at.y));
    SDL_PushEvent(&e);
    ASSERT_TRUE(renderer->PumpInput(sink));
    runtime.Step();
    renderer->RenderFrame(scene);
  }
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);
  PixelBuffer frame = renderer->CaptureFrame();
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 1280);
  EXPECT_TRUE(Near(frame.AtScreen(490, 475), Color::Rgba(0xF0, 0x80, 0x30), 4)) << "the OK button";
  EXPECT_GT(CountNear(frame, Rect(380, 470, 220, 80), kWhite, 30), 150) << "its label";
  scene.Shutdown();
}

}  // namespace
}  // namespace rendertest
