// The widget tree drawn off-screen: layouts parsed by the real layout loader,
// drawn by the renderer, and checked by a few pixels and regions (never a
// whole golden picture, which would break on any font change).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/UIInputSink.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/WidgetTypes.h"

namespace rendertest {
namespace {

using sl::GameObject;
using sl::Rect;
using sl::render::PixelBuffer;
using sl::render::Renderer;
using sl::text::Color;

// Both clocks read one hand-driven source, so the runtime's time moves only when a test calls
// Advance. The fixed delta equals the 1/60 second that Frame adds, which keeps one frame to one
// fixed step.
sl::RuntimeOptions ManualOptions(const std::shared_ptr<sl::ManualTimeSource>& time) {
  sl::RuntimeOptions o;
  o.monotonic = time;
  o.wall = time;
  o.fixedDelta = 1.0 / 60.0;
  return o;
}

// A 360 x 640 portrait screen drawn off-screen, with the UI input service.
class SceneRender : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessDrivers();
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    // Must come before any Load: the layouts name their components by strings such as "Canvas" or
    // "Image", which the loader can only turn into components once the types are registered.
    sl::RegisterWidgetTypes();
    sl::render::RendererOptions o;
    o.width = 360;
    o.height = 640;
    // Sprite paths in the layouts are looked up below this temporary folder, so a test sees only
    // the pictures it wrote itself.
    o.contentRoot = content.Str();
    renderer = Renderer::CreateOffscreen(o);
    ASSERT_NE(renderer, nullptr);
    renderer->ApplyToScreen(screen);
  }
  // Runs after the test body has returned, while the renderer and the runtime are still alive. The
  // test's own locals are gone by then, so a component that points at one must not touch it during
  // shutdown.
  void TearDown() override { scene.Shutdown(); }

  // Builds a layout (a JSON node tree) into the scene as a live root.
  GameObject* Load(const std::string& json) {
    std::string error;
    auto desc = sl::LayoutLoader::Parse(json, "test layout", error);
    EXPECT_NE(desc, nullptr) << error;
    // A function that returns a value cannot use ASSERT, so the failure is recorded above and null
    // goes back to the caller.
    if (!desc) return nullptr;
    std::vector<std::string> problems;
    GameObject* tmpl = sl::LayoutLoader::BuildTemplate(scene, *desc, &problems);
    // The message is evaluated only when the check fails, so front() is reached only with a
    // non-empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Callers get the instantiated copy; the template is only its source and is destroyed as soon
    // as the copy exists.
    GameObject* live = scene.Instantiate(tmpl);
    scene.Destroy(tmpl);
    return live;
  }
  PixelBuffer Frame() {
    // The order matters: the clock moves first so that the step has time to consume, the step
    // applies updates and queued input, and only then is the scene drawn and read back. Drawing
    // before the step would show the previous state.
    time->Advance(1.0 / 60.0);
    runtime.Step();
    renderer->RenderFrame(scene);
    return renderer->CaptureFrame();
  }

  TempDir content;
  // Declared above the runtime because members are built in order and the runtime's options take
  // this source. The services below are references to objects emplaced in the runtime, and the
  // input service needs the scene to exist first.
  std::shared_ptr<sl::ManualTimeSource> time = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime runtime{ManualOptions(time)};
  sl::Screen& screen = runtime.Emplace<sl::Screen>();
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
  sl::UIInput& input = runtime.Emplace<sl::UIInput>(runtime, scene);
  std::unique_ptr<Renderer> renderer;
};

// A node placed by its bottom-left corner inside its parent.
std::string Rect_(float x, float y, float w, float h) {
  // With both anchors and the pivot at the lower left, anchoredPosition is the offset of the
  // node's own corner and sizeDelta its full size: Rect_(100, 100, 200, 200) covers 100 to 300 on
  // both axes of its parent.
  return R"("rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
         std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + "," +
         std::to_string(h) + "]}";
}
// Anchors on opposite corners with a zero sizeDelta make the node exactly as large as its parent.
const char* kFull = R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";

std::string Canvas(const std::string& name, int order, const std::string& children) {
  // The children are pasted in as raw JSON. An empty string gives an empty array, and several
  // nodes must already be joined with commas by the caller.
  return R"({"name": ")" + name + R"(", )" + kFull + R"(, "components": [{"type": "Canvas", "sortingOrder": )" +
         std::to_string(order) + R"(}], "children": [)" + children + "]}";
}
std::string ImageNode(const std::string& name, const std::string& rect, const std::string& color,
                      const std::string& more = "", const std::string& children = "") {
  // The extra text lands inside the Image object, right after the colour. Starting it with a comma
  // adds fields to the Image; starting it with "}, {" closes the Image and opens a second
  // component, whose closing brace is supplied here. A Mask or Button is added to the same node
  // that way.
  return R"({"name": ")" + name + R"(", )" + rect + R"(, "components": [{"type": "Image", "color": ")" + color +
         R"(")" + more + R"(}], "children": [)" + children + "]}";
}

TEST_F(SceneRender, HigherCanvasWinsWhereCanvasesOverlapWhateverTheirCreationOrder) {
  // "Top" is created first but sorts above "Below".
  Load(Canvas("Top", 10, ImageNode("Red", Rect_(0, 0, 200, 200), "#FF0000")));
  Load(Canvas("Below", 0, ImageNode("Blue", Rect_(100, 100, 200, 200), "#0000FF")));
  PixelBuffer frame = Frame();
  // Red covers 0 to 200 and blue 100 to 300 on both axes, so (150, 150) lies in both, (50, 50)
  // only in red, (250, 250) only in blue, and (250, 50) in neither, where the black background
  // shows.
  EXPECT_TRUE(Near(frame.AtScreen(150, 150), kRed)) << "overlap: " << Describe(frame.AtScreen(150, 150));
  EXPECT_TRUE(Near(frame.AtScreen(50, 50), kRed));
  EXPECT_TRUE(Near(frame.AtScreen(250, 250), kBlue)) << "only the lower canvas there";
  EXPECT_TRUE(Near(frame.AtScreen(250, 50), kBlack));

  // Swap the orders: now the blue canvas is on top in the overlap.
  scene.Find("Top")->GetComponent<sl::Canvas>()->SetSortingOrder(-5);
  frame = Frame();
  EXPECT_TRUE(Near(frame.AtScreen(150, 150), kBlue));
  EXPECT_TRUE(Near(frame.AtScreen(50, 50), kRed));
}

TEST_F(SceneRender, CanvasGroupAlphaMultipliesDownTheTree) {
  Load(Canvas("Root", 0,
              R"({"name": "Group", )" + std::string(kFull) +
                  R"(, "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [)" +
                  ImageNode("Half", Rect_(0, 0, 100, 100), "#FFFFFF") + "," +
                  R"({"name": "Inner", )" + kFull +
                  R"(, "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [)" +
                  ImageNode("Quarter", Rect_(200, 0, 100, 100), "#FFFFFF") + "]}]}," +
                  ImageNode("Opaque", Rect_(0, 300, 100, 100), "#FFFFFF80")));
  PixelBuffer frame = Frame();
  // White over black makes the red channel a direct reading of alpha: one group gives 255 x 0.5,
  // about 128, and two nested groups give 255 x 0.25, about 64. The tolerance of 4 absorbs
  // rounding.
  EXPECT_NEAR(frame.AtScreen(50, 50).r, 128, 4);
  EXPECT_NEAR(frame.AtScreen(250, 50).r, 64, 4);
  EXPECT_NEAR(frame.AtScreen(50, 350).r, 128, 4) << "the node's own alpha counts the same way";
  // A group faded out entirely draws nothing at all.
  scene.Find("Root/Group")->GetComponent<sl::CanvasGroup>()->SetAlpha(0.0f);
  frame = Frame();
  // Zero tolerance over the lowest 200 rows, which hold both of the group's images; the ungrouped
  // one starts at y 300 and stays out of the count.
  EXPECT_EQ(CountNear(frame, Rect(0, 0, 360, 200), kBlack, 0), 360 * 200);
}

TEST_F(SceneRender, MaskClipsItsChildrenAndMayHideItsOwnGraphic) {
  // A green 100 x 100 mask at (50, 50) with a red child twice its size that
  // hangs out to the right and the top; the child covers the mask's top-right.
  Load(Canvas("Root", 0,
              ImageNode("Masked", Rect_(50, 50, 100, 100), "#00FF00", R"(}, {"type": "Mask")",
                        ImageNode("Big", Rect_(50, 50, 200, 200), "#FF0000"))));
  // The child's offset is relative to the mask, so it spans 100 to 300 on screen while the mask
  // spans 50 to 150. Red may therefore show only from 100 to 150, which puts (120, 120) in the
  // child and (70, 70) in the uncovered part of the mask.
  PixelBuffer frame = Frame();
  EXPECT_TRUE(Near(frame.AtScreen(120, 120), kRed)) << "the child inside the mask";
  EXPECT_TRUE(Near(frame.AtScreen(70, 70), kGreen)) << "the mask's own graphic";
  EXPECT_EQ(CountNearOutside(frame, Rect(50, 50, 100, 100), kRed), 0) << "nothing of the child leaks out";

  scene.Find("Root/Masked")->GetComponent<sl::Mask>()->SetShowMaskGraphic(false);
  frame = Frame();
  EXPECT_TRUE(Near(frame.AtScreen(70, 70), kBlack)) << "the hidden mask graphic still clips";
  EXPECT_TRUE(Near(frame.AtScreen(120, 120), kRed));
  EXPECT_EQ(CountNearOutside(frame, Rect(50, 50, 100, 100), kRed), 0);
}

TEST_F(SceneRender, ChineseTextDrawsInsideItsBoxInTheTextColour) {
  // Stops the test here when no font is available, instead of letting the pixel counts below fail
  // for an unclear reason.
  ASSERT_TRUE(renderer->Glyphs().HasFont());
  Load(Canvas("Root", 0,
              R"({"name": "Label", )" + Rect_(30, 300, 300, 100) +
                  R"(, "components": [{"type": "Text", "text": "正在加载游戏资源", "fontSize": 32,
                      "color": "#FFFF00", "alignment": "MiddleCenter"}]})"));
  PixelBuffer frame = Frame();
  Rect box(30, 300, 300, 100);
  int inside = CountNear(frame, box, kYellow);
  EXPECT_GT(inside, 500) << "the characters are drawn";
  EXPECT_EQ(CountNearOutside(frame, box, kYellow), 0);
  // Centred: the text's ink starts and ends the same distance from the sides.
  int minX = 360, maxX = -1, minY = 640, maxY = -1;
  // The looser tolerance of 60 takes in the softened edges of the strokes, so the measured extent
  // is that of the whole ink. The starting values lie outside the scanned box, so the first match
  // replaces all four.
  for (int y = 300; y < 400; ++y)
    for (int x = 30; x < 330; ++x)
      if (Near(frame.AtScreen(x, y), kYellow, 60)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // 8 characters x 32 = 256 wide, so 22 pixels of margin each side.
  EXPECT_NEAR(minX - 30, 329 - maxX, 6);
  // Equal margins alone would also fit text that fills the box from side to side; this shows that
  // real space is left.
  EXPECT_GT(minX - 30, 15);
  EXPECT_NEAR(minY - 300, 399 - maxY, 8) << "and vertically in the middle";
}

TEST_F(SceneRender, SlicedImageFromALayoutKeepsItsFrame) {
  // A 12 x 12 picture with a white frame 3 pixels thick around a 6 x 6 blue centre. It is written
  // before the layout is loaded, so the file is there when the sprite is needed.
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/panel.png", 12, 12, [](int x, int row) {
    bool border = x < 3 || x >= 9 || row < 3 || row >= 9;
    return border ? kWhite : kBlue;
  });
  Load(Canvas("Root", 0,
              ImageNode("Panel", Rect_(20, 20, 300, 150), "#FFFFFF",
                        R"(, "sprite": "Assets/GameResources/UIAtlas/panel.png", "imageType": "Sliced",
                           "border": [3, 3, 3, 3])") +
                  "," + ImageNode("NoPicture", Rect_(20, 400, 100, 100), "#00FF00",
                                  R"(, "sprite": "Assets/GameResources/UIAtlas/absent.png",
                                     "imageType": "Sliced", "border": [3, 3, 3, 3])")));
  PixelBuffer frame = Frame();
  // The panel spans x 20 to 320 and y 20 to 170, so the frame takes columns 20 to 22 and 317 to
  // 319 and, at the top, rows 167 to 169. Plain stretching would widen the left edge to 3 x 300 /
  // 12 = 75 pixels and turn x 24 white.
  EXPECT_TRUE(Near(frame.AtScreen(21, 100), kWhite));
  EXPECT_TRUE(Near(frame.AtScreen(24, 100), kBlue)) << "the frame stays 3 pixels thick";
  EXPECT_TRUE(Near(frame.AtScreen(318, 100), kWhite));
  EXPECT_TRUE(Near(frame.AtScreen(170, 168), kWhite));
  EXPECT_TRUE(Near(frame.AtScreen(170, 160), kBlue));
  EXPECT_EQ(CountNear(frame, Rect(20, 400, 100, 100), kGreen, 0), 10000) << "no picture: a flat fill";
}

// Takes window coordinates, with y counted down from the top. It only queues the event: nothing
// reaches the UI before PumpInput. A failed ASSERT leaves this helper but not the test that called
// it.
void PushButton(Uint32 type, sl::Vec2 window) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<Sint32>(window.x);
  e.button.y = static_cast<Sint32>(window.y);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(SceneRender, SdlMouseEventsClickTheButtonUnderThemThroughTheUiInput) {
  // Two buttons one above the other: a wrong flip of y would hit the other.
  Load(Canvas("Root", 0,
              ImageNode("Low", Rect_(0, 0, 360, 100), "#FF0000", R"(}, {"type": "Button")") + "," +
                  ImageNode("High", Rect_(0, 540, 360, 100), "#0000FF", R"(}, {"type": "Button")")));
  std::vector<std::string> clicks;
  for (const char* name : {"Low", "High"}) {
    // The name is captured by value because the loop variable changes with each pass; the list is
    // captured by reference so that both buttons write to the same one, in click order.
    scene.Find(std::string("Root/") + name)->GetComponent<sl::Button>()->onClick.AddListener([&clicks, name] {
      clicks.push_back(name);
    });
  }
  Frame();
  sl::render::UIInputSink sink(input, &runtime);
  // Press and release are pumped in separate frames, so the UI handles the press before the
  // release arrives. PumpInput must return true here, since no quit event is queued.
  auto clickAtWindow = [&](int x, int y) {
    PushButton(SDL_MOUSEBUTTONDOWN, {static_cast<float>(x), static_cast<float>(y)});
    ASSERT_TRUE(renderer->PumpInput(sink));
    Frame();
    PushButton(SDL_MOUSEBUTTONUP, {static_cast<float>(x), static_cast<float>(y)});
    ASSERT_TRUE(renderer->PumpInput(sink));
    Frame();
  };
  // Window row 620 becomes screen y 640 - 620 - 0.5 = 19.5, inside the low button's 0 to 100. Row
  // 20 becomes 619.5, inside the high one's 540 to 640, and row 320 becomes 319.5, between the
  // two.
  clickAtWindow(180, 620);  // near the bottom of the window: the low button
  EXPECT_EQ(clicks, (std::vector<std::string>{"Low"}));
  clickAtWindow(180, 20);  // near the top
  EXPECT_EQ(clicks, (std::vector<std::string>{"Low", "High"}));
  clickAtWindow(180, 320);  // the middle: nothing there
  EXPECT_EQ(clicks.size(), 2u);
  // What was clicked is what was drawn there.
  PixelBuffer frame = renderer->CaptureFrame();
  // At counts rows from the top like the window does, unlike AtScreen, so the clicked coordinates
  // can be used unchanged.
  EXPECT_TRUE(Near(frame.At(180, 620), kRed));
  EXPECT_TRUE(Near(frame.At(180, 20), kBlue));

  // Escape is the back key of the frame that handles it; a closed window asks
  // the runtime to quit.
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&esc);
  renderer->PumpInput(sink);
  // Pumping only hands the key over; the flag turns true in the next runtime step, so it must
  // still be false here.
  EXPECT_FALSE(input.BackKeyDown());
  time->Advance(1.0 / 60.0);
  runtime.Step();
  EXPECT_TRUE(input.BackKeyDown());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(renderer->PumpInput(sink));
  EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(SceneRender, TypedTextReachesTheFocusedFieldAndItsCaretIsDrawn) {
  ASSERT_TRUE(renderer->Glyphs().HasFont());
  Load(Canvas("Root", 0,
              ImageNode("Name", Rect_(20, 300, 320, 60), "#202020", R"(}, {"type": "InputField")",
                        R"({"name": "Text", )" + std::string(kFull) +
                            R"(, "components": [{"type": "Text", "fontSize": 30, "color": "#FFFFFF",
                                "alignment": "MiddleLeft"}]},
                           {"name": "Placeholder", )" +
                            kFull + R"(, "components": [{"type": "Text", "text": "请输入账号",
                                "fontSize": 30, "color": "#FF8000", "alignment": "MiddleLeft"}]})")));
  PixelBuffer frame = Frame();
  const Color orange = Color::Rgba(255, 128, 0);
  EXPECT_GT(CountNear(frame, Rect(20, 300, 320, 60), orange, 20), 50)
      << "the placeholder shows while the field is empty";

  sl::render::UIInputSink sink(input, &runtime);
  // Window row 310 is screen y 329.5, inside the field's 300 to 360. Both events go through one
  // pump, and the single frame after it must leave the field focused.
  PushButton(SDL_MOUSEBUTTONDOWN, {100, 640 - 330});
  PushButton(SDL_MOUSEBUTTONUP, {100, 640 - 330});
  renderer->PumpInput(sink);
  Frame();
  auto* field = scene.Find("Root/Name")->GetComponent<sl::InputField>();
  ASSERT_TRUE(field->IsFocused());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds a small fixed array of UTF-8 bytes, so test strings must stay short. SDL
  // copies the event when it is pushed, which is why the same variable can be refilled for the
  // next one.
  std::strcpy(text.text.text, "玩家");
  SDL_PushEvent(&text);
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.sym = SDLK_BACKSPACE;
  SDL_PushEvent(&back);
  std::strcpy(text.text.text, "甲");
  SDL_PushEvent(&text);
  // Text and key events share one pump and must keep their order: two characters go in, the
  // backspace removes the second, then the new one is added. Handling the keys ahead of the text
  // would delete nothing and leave three characters.
  renderer->PumpInput(sink);
  frame = Frame();
  EXPECT_EQ(field->GetText(), "玩甲");

  // The caret: a thin fill right after the last character, in the text colour.
  auto caret = field->CaretRect();
  ASSERT_TRUE(caret.has_value());
  bool caretListed = false;
  for (const auto& cmd : renderer->LastDrawList().Commands()) {
    // The comparison is exact, so the fill in the draw list must be the very rectangle the field
    // reports. Commands of other kinds yield null and are skipped.
    if (const auto* f = std::get_if<sl::render::FillCommand>(&cmd)) caretListed |= f->rect == *caret;
  }
  EXPECT_TRUE(caretListed);
  EXPECT_GE(caret->x, 20 + 60 - 1) << "after two 30-pixel characters";
  EXPECT_GT(CountNear(frame, Rect(caret->x, caret->y, caret->width, caret->height), kWhite, 10), 10);
  EXPECT_EQ(CountNear(frame, Rect(20, 300, 320, 60), orange, 20), 0)
      << "the placeholder is gone";
}

// Turns its image green once it has seen `frames` updates.
class GreenAfter : public sl::Cloneable<GreenAfter, sl::Behaviour> {
 public:
  explicit GreenAfter(int frames = 0) : frames_(frames) {}
  void Update() override {
    // Counts before comparing, so a value of 5 changes the colour during the fifth update, and
    // each later update sets it again.
    if (++seen_ >= frames_) Owner().GetComponent<sl::Image>()->SetColor(sl::Color(0, 1, 0));
  }

 private:
  int frames_;
  int seen_ = 0;
};

TEST_F(SceneRender, HeadlessRunDrawsTheFrameAfterNStepsIntoItsScreenshot) {
  Load(Canvas("Root", 0, ImageNode("Lamp", Rect_(0, 0, 360, 640), "#FF0000")));
  scene.Find("Root/Lamp")->AddComponent<GreenAfter>(5);
  std::string early = (content.Path() / "early.png").string();
  std::string late = (content.Path() / "out" / "late.png").string();
  // Both runs share the runtime, the scene and the component's counter, so the steps add up: four,
  // then one more makes five. The second path lies in a folder that does not exist yet, so the run
  // has to create it.
  ASSERT_TRUE(sl::render::FrameLoop::RunHeadless(runtime, scene, *renderer, 4, early));
  ASSERT_TRUE(sl::render::FrameLoop::RunHeadless(runtime, scene, *renderer, 1, late));
  auto a = sl::render::LoadImageFile(early);
  auto b = sl::render::LoadImageFile(late);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(Near(a->AtScreen(180, 320), kRed)) << "four steps: not yet";
  EXPECT_TRUE(Near(b->AtScreen(180, 320), kGreen)) << "the fifth step's result is drawn";
  EXPECT_EQ(runtime.clock().FrameCount(), 5);
}

TEST_F(SceneRender, ACaptureRequestIsAnsweredByTheNextFrameDrawn) {
  Load(Canvas("Root", 0, ImageNode("Lamp", Rect_(0, 0, 360, 640), "#FF0000")));
  Frame();
  std::vector<Color> seen;
  renderer->RequestCapture([&](const PixelBuffer& f) { seen.push_back(f.AtScreen(10, 10)); });
  // The throwing callback sits between two good ones, so the size check below shows that those
  // before and after it both ran.
  renderer->RequestCapture([&](const PixelBuffer&) { throw std::runtime_error("broken share callback"); });
  renderer->RequestCapture([&](const PixelBuffer& f) { seen.push_back(f.AtScreen(10, 10)); });
  EXPECT_TRUE(seen.empty()) << "nothing is captured inside the request";
  // The form changes during the step; the capture holds the changed screen.
  scene.Find("Root/Lamp")->GetComponent<sl::Image>()->SetColor(sl::Color(0, 0, 1));
  Frame();
  ASSERT_EQ(seen.size(), 2u) << "one broken callback does not stop the others";
  EXPECT_TRUE(Near(seen[0], kBlue));
  EXPECT_TRUE(sl::Log::CapturedContains("broken share callback", sl::LogLevel::Error));
  EXPECT_EQ(renderer->PendingCaptures(), 0u);
  Frame();
  EXPECT_EQ(seen.size(), 2u) << "answered once";
}

// Records the drag calls it gets.
class DragProbe : public sl::Cloneable<DragProbe, sl::Behaviour>,
                  public sl::IBeginDragHandler,
                  public sl::IDragHandler,
                  public sl::IEndDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnBeginDrag(sl::PointerEventData& e) override { Note("begin", e); }
  void OnDrag(sl::PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(sl::PointerEventData& e) override { Note("end", e); }

 private:
  void Note(const char* what, const sl::PointerEventData& e) {
    // The cast drops the fraction, so a y of 389.5 is noted as 389. The log stays null until the
    // test sets it after AddComponent, and calls before that are ignored.
    if (log) log->push_back(std::string(what) + "@" + std::to_string(static_cast<int>(e.position.y)));
  }
};

TEST_F(SceneRender, AMouseDragWithTheButtonHeldDragsAndHoveringDoesNot) {
  Load(Canvas("Root", 0, ImageNode("List", Rect_(0, 0, 360, 640), "#303030")));
  std::vector<std::string> log;
  scene.Find("Root/List")->AddComponent<DragProbe>()->log = &log;
  Frame();
  sl::render::UIInputSink sink(input, &runtime);
  auto motion = [&](int x, int y, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    SDL_PushEvent(&e);
  };
  motion(100, 300, false);  // hovering: nothing
  PushButton(SDL_MOUSEBUTTONDOWN, {100, 300});
  motion(100, 250, true);  // 50 pixels up the window: y grows on screen
  motion(100, 200, true);
  PushButton(SDL_MOUSEBUTTONUP, {100, 200});
  motion(100, 100, false);
  // All six events are handled in one frame. The press alone notes nothing; the first held move,
  // to row 250, gives both begin and drag at 389.5, the move to row 200 gives drag at 439.5, and
  // the release there ends it. The moves without the button add nothing.
  renderer->PumpInput(sink);
  Frame();
  // Window row r is screen y = 640 - r - 0.5.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@389", "drag@389", "drag@439", "end@439"}));
}

}  // namespace
}  // namespace rendertest
