// Captures written as PNG and read back, and desktop input turned into
// screen-space pointer calls through the real SDL event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/InputSink.h"
#include "platform/render/SdlInput.h"
#include "platform/scene/Screen.h"

namespace rendertest {
namespace {

using sl::Rect;
using sl::Vec2;
using sl::render::DrawList;
using sl::render::PixelBuffer;
using sl::render::Renderer;
using sl::render::RendererOptions;
using sl::render::ViewportMapping;

// Each caller gets its own renderer, and the headless drivers are chosen before it is created, so
// no display is needed. The result may be null, so every test asserts on it before use.
std::unique_ptr<Renderer> SmallOffscreen(int w = 64, int h = 128) {
  UseHeadlessDrivers();
  RendererOptions o;
  o.width = w;
  o.height = h;
  return Renderer::CreateOffscreen(o);
}

TEST(Capture, ScreenshotReadsBackPixelForPixel) {
  auto renderer = SmallOffscreen();
  ASSERT_NE(renderer, nullptr);
  DrawList list;
  // Screen y runs up, so this covers the lower half, y 0..63. The next fill covers only x 0..31 of
  // the upper half, which leaves the upper right at the clear colour for the probe at (50, 100).
  list.Fill(Rect(0, 0, 64, 64), kRed);
  list.Fill(Rect(0, 64, 32, 64), sl::text::Color::Rgba(10, 200, 30));
  renderer->Draw(list);
  TempDir dir;
  std::string path = (dir.Path() / "shots" / "frame.png").string();  // the folder is made
  ASSERT_TRUE(renderer->SaveScreenshot(path));
  auto back = sl::render::LoadImageFile(path);
  ASSERT_TRUE(back.has_value());
  // Nothing is drawn between the save and this capture, so file and buffer must hold the same
  // frame and can be compared byte for byte with no tolerance.
  PixelBuffer frame = renderer->CaptureFrame();
  ASSERT_EQ(back->width, 64);
  ASSERT_EQ(back->height, 128);
  EXPECT_EQ(back->rgba, frame.rgba);
  EXPECT_TRUE(Near(back->AtScreen(10, 10), kRed, 0));
  EXPECT_TRUE(Near(back->AtScreen(10, 100), sl::text::Color::Rgba(10, 200, 30), 0));
  EXPECT_TRUE(Near(back->AtScreen(50, 100), kBlack, 0));
  // No ".part" sibling may remain beside the picture once the save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(Capture, BeforeTheFirstFrameTheCaptureIsTheClearColour) {
  UseHeadlessDrivers();
  RendererOptions o;
  o.width = 8;
  o.height = 8;
  o.clearColor = kBlue;
  auto renderer = Renderer::CreateOffscreen(o);
  ASSERT_NE(renderer, nullptr);
  PixelBuffer frame = renderer->CaptureFrame();
  // 8 x 8 = 64, so every pixel must match exactly without a single Draw call.
  EXPECT_EQ(CountNear(frame, Rect(0, 0, 8, 8), kBlue, 0), 64);
}

TEST(Capture, EncodeRefusesAnEmptyPictureAndAFailedSaveKeepsTheOldFile) {
  sl::Log::SetCaptureEnabled(true);
  EXPECT_FALSE(sl::render::EncodePng(PixelBuffer{}).has_value());
  PixelBuffer torn(4, 4);
  // A 4 x 4 picture needs 4 x 4 x 4 = 64 bytes. With 10, the size fields promise more data than
  // the buffer holds, and the encoder has to refuse it.
  torn.rgba.resize(10);  // not width x height x 4
  EXPECT_FALSE(sl::render::EncodePng(torn).has_value());

  TempDir dir;
  std::string path = (dir.Path() / "keep.png").string();
  PixelBuffer first(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) first.Set(x, y, kGreen);
  // This save has to succeed first, otherwise the failed one below would have no earlier file to
  // preserve.
  ASSERT_TRUE(sl::render::SavePng(first, path));
  EXPECT_FALSE(sl::render::SavePng(PixelBuffer{}, path));
  auto back = sl::render::LoadImageFile(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(Near(back->At(1, 1), kGreen, 0)) << "the earlier picture is still there";

  // A target inside a file cannot be written: false, and nothing left behind.
  std::string blocked = (dir.Path() / "keep.png" / "x.png").string();
  // The parent of this path is keep.png, a regular file, so no folder can be made there.
  EXPECT_FALSE(sl::render::SavePng(first, blocked));
  EXPECT_TRUE(sl::render::DecodeImage("not a picture") == std::nullopt);
}

TEST(Capture, RendererSetsTheScreenToItsLogicalSizeWithTheWholeSafeArea) {
  auto renderer = SmallOffscreen(72, 128);
  ASSERT_NE(renderer, nullptr);
  sl::Screen screen(1080, 1920);
  // The safe area starts out smaller than the screen, so the final check proves that ApplyToScreen
  // replaces it and does not merely leave a full one alone.
  screen.SetSafeArea(Rect(0, 40, 1080, 1800));
  renderer->ApplyToScreen(screen);
  EXPECT_EQ(screen.Width(), 72);
  EXPECT_EQ(screen.Height(), 128);
  EXPECT_EQ(screen.SafeArea(), Rect(0, 0, 72, 128));
}

TEST(ViewportMappingTest, WindowPointsMapToScreenPointsThroughTheLetterbox) {
  // A 720 x 1280 screen shown in a 450 x 400 window: 225 wide, centred.
  ViewportMapping m;
  // Both axes share one scale: 720 / 225 = 1280 / 400 = 3.2 screen units per window pixel. The
  // left band is (450 - 225) / 2 = 112.5 wide.
  m.screenWidth = 720;
  m.screenHeight = 1280;
  m.width = 225;
  m.height = 400;
  m.x = 112.5f;
  m.y = 0;
  struct Case {
    float wx, wy;
    Vec2 expected;
  } cases[] = {
      {112.0f, 0.0f, {0.0f, 1278.4f}},      // top-left pixel: y near the top of the screen
      {224.5f, 199.5f, {360.0f, 640.0f}},   // the middle
      {336.0f, 399.0f, {716.8f, 1.6f}},     // bottom-right pixel
      {0.0f, 200.0f, {-358.4f, 638.4f}},    // in the black band: off the screen to the left
  };
  for (const auto& c : cases) {
    // The expected values take the centre of the window pixel and flip y. For (112, 0), x is (112
    // - 112.5 + 0.5) x 3.2 = 0 and y is 1280 - 0.5 x 3.2 = 1278.4. Points in the band are not
    // clamped, hence the negative x of the last case.
    Vec2 p = m.WindowToScreen(c.wx, c.wy);
    EXPECT_NEAR(p.x, c.expected.x, 0.01) << c.wx << "," << c.wy;
    EXPECT_NEAR(p.y, c.expected.y, 0.01) << c.wx << "," << c.wy;
    // The inverse has to take the half pixel off again, or a click aimed through ScreenToWindow
    // would drift.
    Vec2 back = m.ScreenToWindow(p);
    EXPECT_NEAR(back.x, c.wx, 0.01);
    EXPECT_NEAR(back.y, c.wy, 0.01);
  }
}

// One flat record serves all callbacks, so a whole run can be compared in order. Only moves fill
// in `pressed`, and events without a position keep a zero point.
struct Recorded {
  std::string what;
  Vec2 at;
  bool pressed = false;
};

class RecordingSink : public sl::render::InputSink {
 public:
  std::vector<Recorded> events;
  void PointerDown(Vec2 p, int) override { events.push_back({"down", p}); }
  void PointerUp(Vec2 p, int) override { events.push_back({"up", p}); }
  void PointerMove(Vec2 p, int, bool pressed) override { events.push_back({"move", p, pressed}); }
  void BackKey() override { events.push_back({"back", {}}); }
  void TextInput(std::string_view t) override { events.push_back({"text:" + std::string(t), {}}); }
  // The key is stored as its enum number, so reordering EditKey changes the strings the input test
  // expects.
  void Edit(sl::render::EditKey k) override { events.push_back({"edit:" + std::to_string(static_cast<int>(k)), {}}); }
  void QuitRequested() override { events.push_back({"quit", {}}); }
};

void PushMouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  // SDL copies the event into its queue, so a local is enough. A result of 1 means queued, 0
  // filtered out and negative an error. A failed ASSERT here leaves only this helper; the calling
  // test carries on.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushMotion(int x, int y, bool held) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  // For motion, `state` is a mask of held buttons, not the SDL_PRESSED flag used by button events.
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST(Input, MouseKeysAndTextReachTheSinkInScreenSpace) {
  auto renderer = SmallOffscreen(100, 200);
  ASSERT_NE(renderer, nullptr);
  RecordingSink drain;
  // The SDL queue is shared by the whole process, so leftovers from another test would upset the
  // exact count below.
  renderer->PumpInput(drain);  // anything left from before
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 0);   // top row
  PushMotion(20, 50, true);
  PushMouseButton(SDL_MOUSEBUTTONUP, 30, 199);   // bottom row
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT);  // not forwarded
  PushMotion(40, 60, false);
  PushKey(SDLK_ESCAPE);
  PushKey(SDLK_BACKSPACE);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::string typed = "登录";
  // The two characters take 6 bytes in UTF-8. The extra byte copies the terminator, and all 7 fit
  // SDL's fixed text array.
  std::memcpy(text.text.text, typed.c_str(), typed.size() + 1);
  ASSERT_EQ(SDL_PushEvent(&text), 1);
  RecordingSink sink;
  EXPECT_TRUE(renderer->PumpInput(sink));
  // Eight events were pushed and the right button is dropped, leaving seven. The ASSERT also keeps
  // the indexing below in range.
  ASSERT_EQ(sink.events.size(), 7u);
  // Positions are pixel centres with y flipped in a 200-high screen: the move at (20, 50) arrives
  // as (20.5, 200 - 50.5) = (20.5, 149.5).
  struct Want {
    const char* what;
    float x, y;
    bool pressed;
  } want[] = {{"down", 10.5f, 199.5f, false}, {"move", 20.5f, 149.5f, true}, {"up", 30.5f, 0.5f, false},
              {"move", 40.5f, 139.5f, false}, {"back", 0, 0, false},        {"edit:0", 0, 0, false},
              {"text:登录", 0, 0, false}};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(sink.events[i].what, want[i].what) << i;
    EXPECT_FLOAT_EQ(sink.events[i].at.x, want[i].x) << i;
    EXPECT_FLOAT_EQ(sink.events[i].at.y, want[i].y) << i;
    EXPECT_EQ(sink.events[i].pressed, want[i].pressed) << i;
  }

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quit goes through a pump of its own, so the false result can only come from it. The sink is
  // still told before the pump returns.
  SDL_PushEvent(&quit);
  RecordingSink last;
  EXPECT_FALSE(renderer->PumpInput(last)) << "a closed window ends the loop";
  ASSERT_EQ(last.events.size(), 1u);
  EXPECT_EQ(last.events[0].what, "quit");
}

}  // namespace
}  // namespace rendertest
