// Pictures, figures and render textures drawn off-screen: SVG pictures read
// from a content folder (and refused when they are unsafe), a skeleton
// figure whose animation and skin change its pixels, a camera's texture shown
// in a raw image, and a turned image.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/ResourceManager.h"
#include "platform/json/Json.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/WidgetTypes.h"

namespace rendertest {
namespace {

using sl::GameObject;
using sl::Rect;
using sl::render::PixelBuffer;
using sl::render::Renderer;
using sl::text::Color;

// Both clocks read the same manual source, so time in a test moves only when the source is
// advanced. The fixed step of 1/60 s equals the default advance of Frame().
sl::RuntimeOptions ManualOptions(const std::shared_ptr<sl::ManualTimeSource>& time) {
  sl::RuntimeOptions o;
  o.monotonic = time;
  o.wall = time;
  o.fixedDelta = 1.0 / 60.0;
  return o;
}

// The blue square covers 10 to 30 on both axes of the 40-unit picture, leaving a red frame 10
// wide. The slicing borders and the pixels sampled below depend on these sizes.
const char* kRedWithBlueCentre = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
<rect x="0" y="0" width="40" height="40" fill="#FF0000"/><rect x="10" y="10" width="20" height="20" fill="#0000FF"/></svg>)";

// Fixture holding a runtime on a manual clock, one scene and an off-screen renderer. Tests add
// objects under `canvas`, call Frame() and look at single pixels of the result, with y counted
// upwards from the bottom.
class PictureRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // The drivers are chosen through environment variables that SDL reads when it starts, so this
    // has to come before the renderer is created.
    UseHeadlessDrivers();
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    // Captured messages are shared by the whole process. Clearing them here makes the exact counts
    // in a test start from zero.
    sl::Log::ClearCaptured();
    sl::RegisterWidgetTypes();
    sl::render::RendererOptions o;
    o.width = 360;
    o.height = 640;
    o.contentRoot = content.Str();
    o.clearColor = Color::Rgba(255, 255, 255, 255);
    renderer = Renderer::CreateOffscreen(o);
    ASSERT_NE(renderer, nullptr);
    renderer->ApplyToScreen(screen);
    canvas = scene.CreateObject("Root");
    // The root is as large as the frame, 360 by 640, so a position given to Place() is also the
    // pixel it lands on.
    Place(canvas, 0, 0, 360, 640);
    canvas->AddComponent<sl::Canvas>();
  }
  void TearDown() override {
    // The scene is shut down while the renderer, the runtime and the content folder still exist,
    // since members are destroyed only after TearDown(). The log switches are global and are put
    // back for the tests that follow.
    scene.Shutdown();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  // Writes a file below the content root, creating its folders first and replacing a file of that
  // name. Binary mode keeps the bytes as given.
  void Write(const std::string& rel, const std::string& text) {
    auto path = content.Path() / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // With anchors and pivot all at (0, 0), the position is the lower-left corner measured from the
  // parent's lower-left corner. Place(o, 100, 0, 200, 80) covers x 100 to 300 and y 0 to 80.
  static void Place(GameObject* o, float x, float y, float w, float h) {
    auto& t = o->Transform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition({x, y});
    t.SetSizeDelta({w, h});
  }
  // An empty `sprite` gives a plain rectangle in `color`. Images made later under the same parent
  // are drawn over earlier ones, which the tests use to lay one over another.
  sl::Image* MakeImage(GameObject* parent, const std::string& name, Rect r, const std::string& sprite,
                       sl::Color color = sl::Color::White()) {
    GameObject* o = parent->CreateChild(name);
    Place(o, r.x, r.y, r.width, r.height);
    auto* image = o->AddComponent<sl::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
  }
  // The clock is advanced before the step so that the step sees the new time, and the scene is
  // drawn only after it has been updated. Passing 0.0 still steps and draws, but leaves the clock
  // where it was.
  PixelBuffer Frame(double seconds = 1.0 / 60.0) {
    time->Advance(seconds);
    runtime.Step();
    renderer->RenderFrame(scene);
    return renderer->CaptureFrame();
  }
  // Counts captured messages that contain `text`, whatever their level. A message counts once even
  // if the text occurs in it twice.
  int WarningsContaining(const std::string& text) {
    int n = 0;
    for (const auto& m : sl::Log::Captured()) n += m.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  TempDir content;
  // Members are initialised in the order they stand here: the runtime needs `time`, and the screen
  // and scene are made inside the runtime. Moving one above what it uses would read an object not
  // yet built.
  std::shared_ptr<sl::ManualTimeSource> time = std::make_shared<sl::ManualTimeSource>();
  sl::Runtime runtime{ManualOptions(time)};
  sl::Screen& screen = runtime.Emplace<sl::Screen>();
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
  std::unique_ptr<Renderer> renderer;
  GameObject* canvas = nullptr;
};

// These hide the constants of the same names in the support header for the rest of this namespace.
const Color kRed = Color::Rgba(255, 0, 0, 255);
const Color kBlue = Color::Rgba(0, 0, 255, 255);
// What a flat image tinted 0.5 comes out as: 0.5 * 255 = 127.5, well within Near()'s default
// tolerance of 8.
const Color kGrey = Color::Rgba(128, 128, 128, 255);

TEST_F(PictureRender, AnSvgNamedAsPngIsDrawnSimpleSlicedAndTinted) {
  Write("Assets/GameResources/UIAtlas/Box.svg", kRedWithBlueCentre);
  const std::string sprite = "Assets/GameResources/UIAtlas/Box.png";
  // Drawn simple, the whole picture doubles in size, so blue covers 20 to 60 and the red frame is
  // 20 wide.
  MakeImage(canvas, "Simple", Rect(0, 0, 80, 80), sprite);
  sl::Image* sliced = MakeImage(canvas, "Sliced", Rect(100, 0, 200, 80), sprite);
  sliced->SetType(sl::ImageType::Sliced);
  // Borders of 10 match the picture's red frame, so blue should fill x 110 to 290. Plain
  // stretching to 200 would widen the red to 50 on each side, so the samples at x 120 and 285 tell
  // the two apart.
  sliced->SetBorder({10, 10, 10, 10});
  // Tinted half-grey: red becomes dark red.
  MakeImage(canvas, "Tinted", Rect(0, 100, 80, 80), sprite, sl::Color(0.5f, 0.5f, 0.5f, 1.0f));
  // Half see-through, stretched and sliced, over black: half as bright.
  MakeImage(canvas, "Under", Rect(100, 100, 200, 80), "", sl::Color(0, 0, 0, 1));
  sl::Image* faded = MakeImage(canvas, "Faded", Rect(100, 100, 200, 80), sprite, sl::Color(1, 1, 1, 0.5f));
  faded->SetType(sl::ImageType::Sliced);
  faded->SetBorder({10, 10, 10, 10});
  // Nothing lies under this one but the white clear colour, so half-clear red gives (255, 128,
  // 128) rather than the dark red seen over black.
  MakeImage(canvas, "FadedSimple", Rect(100, 200, 200, 80), sprite, sl::Color(1, 1, 1, 0.5f));
  PixelBuffer f = Frame();
  // x 104 is 4 pixels into the left border, so it shows red at half strength over black; x 200 is
  // in the blue middle.
  EXPECT_TRUE(Near(f.AtScreen(104, 140), Color::Rgba(128, 0, 0, 255), 12)) << Describe(f.AtScreen(104, 140));
  EXPECT_TRUE(Near(f.AtScreen(200, 140), Color::Rgba(0, 0, 128, 255), 12)) << Describe(f.AtScreen(200, 140));
  EXPECT_TRUE(Near(f.AtScreen(105, 205), Color::Rgba(255, 128, 128, 255), 12)) << Describe(f.AtScreen(105, 205));
  EXPECT_TRUE(Near(f.AtScreen(5, 5), kRed)) << Describe(f.AtScreen(5, 5));
  EXPECT_TRUE(Near(f.AtScreen(40, 40), kBlue)) << Describe(f.AtScreen(40, 40));
  // Sliced: the red frame keeps 10 pixels on the long sides, blue fills the rest.
  EXPECT_TRUE(Near(f.AtScreen(104, 40), kRed));
  EXPECT_TRUE(Near(f.AtScreen(120, 40), kBlue)) << Describe(f.AtScreen(120, 40));
  EXPECT_TRUE(Near(f.AtScreen(285, 40), kBlue));
  EXPECT_TRUE(Near(f.AtScreen(296, 40), kRed));
  EXPECT_TRUE(Near(f.AtScreen(5, 105), Color::Rgba(128, 0, 0, 255), 12)) << Describe(f.AtScreen(5, 105));
}

// Each picture here is unusable for a different reason: a link to an outside file, a style that
// fetches an address, a declared entity, an enormous size, text that is no picture, too many
// bytes, no such file, or a path leaving the content root. An image without its picture must still
// fill its rectangle with its own colour, so all are tinted grey and checked for grey.
TEST_F(PictureRender, MissingBrokenAndUnsafePicturesStayFlatAndAreLoggedOnce) {
  Write("Assets/Bad/Outside.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
      width="40" height="40"><image xlink:href="file:///etc/hostname" width="40" height="40"/></svg>)");
  Write("Assets/Bad/Styled.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
      <rect width="40" height="40" style="fill: url(http://example.invalid/x.svg#p)"/></svg>)svg");
  Write("Assets/Bad/Entity.svg", R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY x SYSTEM "file:///etc/passwd">]>
      <svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><text>&x;</text></svg>)");
  Write("Assets/Bad/Huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000">
      <rect width="100000" height="100000" fill="#FF0000"/></svg>)");
  Write("Assets/Bad/Garbage.svg", "this is not a picture at all");
  // The padding alone is as long as the limit, so the tags around it push the text over. The
  // picture itself is only 4 by 4, which leaves length as the reason for refusal.
  Write("Assets/Bad/Long.svg", std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">") +
                                   std::string(sl::render::SpriteCache::kMaxSvgBytes, ' ') + "</svg>");
  Write("Assets/Bad/Garbage.png", "not a png either");
  const char* names[] = {"Outside", "Styled", "Entity", "Huge", "Garbage", "Long"};
  float x = 0;
  for (const char* n : names) {
    // Squares 50 wide stand 55 apart, so x + 25 is the middle of each one when the same loop is
    // walked again below.
    MakeImage(canvas, n, Rect(x, 0, 50, 50), std::string("Assets/Bad/") + n + ".svg", sl::Color(0.5f, 0.5f, 0.5f, 1));
    x += 55;
  }
  MakeImage(canvas, "BadPng", Rect(0, 100, 50, 50), "Assets/Bad/Garbage.png", sl::Color(0.5f, 0.5f, 0.5f, 1));
  MakeImage(canvas, "Missing", Rect(100, 100, 50, 50), "Assets/Nowhere/Gone.png", sl::Color(0.5f, 0.5f, 0.5f, 1));
  MakeImage(canvas, "Escape", Rect(200, 100, 50, 50), "../outside.png", sl::Color(0.5f, 0.5f, 0.5f, 1));
  PixelBuffer f = Frame();
  f = Frame();  // a second frame logs nothing new
  x = 0;
  for (const char* n : names) {
    EXPECT_TRUE(Near(f.AtScreen(static_cast<int>(x) + 25, 25), kGrey)) << n << " " << Describe(f.AtScreen(x + 25, 25));
    // A refused SVG is logged with its full path on disk, whereas a picture that is not found is
    // logged under its asset name. The count must be exactly 1 after two frames.
    EXPECT_EQ(WarningsContaining(std::string("picture refused: ") + (content.Path() / "Assets/Bad").string() + "/" +
                                 n + ".svg"),
              1)
        << n;
    x += 55;
  }
  EXPECT_TRUE(Near(f.AtScreen(25, 125), kGrey));
  EXPECT_TRUE(Near(f.AtScreen(125, 125), kGrey));
  EXPECT_TRUE(Near(f.AtScreen(225, 125), kGrey));
  EXPECT_EQ(WarningsContaining("picture missing, drawn flat: Assets/Nowhere/Gone.png"), 1);
  EXPECT_EQ(WarningsContaining("Garbage.png"), 1);
  EXPECT_EQ(WarningsContaining("../outside.png"), 1);
}

TEST_F(PictureRender, SvgsAreRasterisedAtThePictureScale) {
  std::string why;
  // A 40-unit picture at scale 2 becomes 80 pixels a side. The caller owns the surface and has to
  // free it.
  SDL_Surface* s = sl::render::SpriteCache::RasteriseSvg(kRedWithBlueCentre, 2.0f, &why);
  ASSERT_NE(s, nullptr) << why;
  EXPECT_EQ(s->w, 80);
  EXPECT_EQ(s->h, 80);
  SDL_FreeSurface(s);
  float w = 0, h = 0;
  // With no width or height given, the size comes from the last two numbers of the viewBox. The
  // opening tag is enough; the document need not be complete.
  EXPECT_TRUE(sl::render::SpriteCache::SvgSize(R"(<svg viewBox="0 0 12 34">)", w, h));
  EXPECT_EQ(w, 12.0f);
  EXPECT_EQ(h, 34.0f);
}

// Adds a resource manager and a copy of the skeleton fixtures to the picture fixture, for tests
// that load a figure by asset path.
class FigureRender : public PictureRender {
 protected:
  void SetUp() override {
    PictureRender::SetUp();
    // The source path is relative, so the tests must run from the folder that contains `tests`.
    std::filesystem::copy("tests/fixtures/skeleton", content.Path() / "Figures",
                          std::filesystem::copy_options::recursive);
    sl::ResourceOptions ro;
    ro.contentRoot = content.Str();
    ro.mode = sl::ResourceMode::Editor;
    resources = &runtime.Emplace<sl::ResourceManager>(runtime, ro);
  }
  // The figure on a 300-wide object at the bottom middle of the screen, its
  // origin at the object's bottom-centre, drawn at twice its size.
  sl::SkeletonGraphic* MakeFigure(const std::string& asset) {
    GameObject* o = canvas->CreateChild("Figure");
    Place(o, 30, 100, 300, 400);
    // Moving the pivot to the bottom centre and the position to x 180 leaves the rectangle where
    // it was: 180 - 150 = 30.
    o->Transform().SetPivot({0.5f, 0});
    o->Transform().SetAnchoredPosition({180, 100});
    auto* g = o->AddComponent<sl::SkeletonGraphic>();
    g->SetScale(2.0f);
    sl::json::Json settings = sl::json::Json::object();
    settings["skeletonData"] = asset;
    settings["animation"] = "idle";
    g->ReadSettings(settings);
    return g;
  }
  // Pixels that differ between two frames inside a region.
  static int Changed(const PixelBuffer& a, const PixelBuffer& b, Rect r) {
    // Inside this class this version hides the support header's Changed(). It is stricter: a pixel
    // counts once a single channel differs by more than 4.
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
        n += Near(a.AtScreen(x, y), b.AtScreen(x, y), 4) ? 0 : 1;
      }
    }
    return n;
  }
  // Held by the runtime; this pointer does not own it.
  sl::ResourceManager* resources = nullptr;
};

TEST_F(FigureRender, TheFigureStandsItsIdleMovesThePixelsAndASkinRecolours) {
  // Slot pictures are asset paths under the content root.
  std::string json;
  {
    std::ifstream in("tests/fixtures/skeleton/figure.json");
    json.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The search resumes at the replaced text, which cannot match again: `Figures` has a capital F,
  // and the inner `figure/` follows a slash instead of a quote. The 8 is the length of the text
  // replaced, quote included.
  for (size_t at = 0; (at = json.find("\"figure/", at)) != std::string::npos;) json.replace(at, 8, "\"Figures/figure/");
  Write("Figures/figure_here.json", json);
  auto* figure = MakeFigure("Figures/figure_here.json");
  // The figure may not be ready at once, so up to three frames are given for loading. Instance()
  // is used only after the assertion has confirmed there is a figure.
  for (int i = 0; i < 3 && !figure->HasFigure(); ++i) Frame(0.0);
  ASSERT_TRUE(figure->HasFigure());
  // Frames step the figure by the frame time (1/60 s): start the idle afresh.
  figure->Instance()->SetAnimation(0, "idle", true);
  PixelBuffer still = Frame();
  // At twice its size on the origin (180, 100): the blue body from 0 to 80
  // units up, the red shirt over its middle (30 to 70), the head above it
  // (80 to 120) with the eyes on it.
  const Color body = Color::Rgba(0x20, 0x60, 0xE0, 255), shirt = Color::Rgba(0xE0, 0x20, 0x20, 255);
  const Color skin = Color::Rgba(0xF0, 0xC0, 0xA0, 255), white = Color::Rgba(255, 255, 255, 255);
  // Screen height is 100 + 2 * units, so y 120 is 10 units up on the body, 200 is 50 on the shirt,
  // and 290 is 95 on the head.
  EXPECT_TRUE(Near(still.AtScreen(180, 120), body)) << Describe(still.AtScreen(180, 120));
  EXPECT_TRUE(Near(still.AtScreen(180, 200), shirt)) << Describe(still.AtScreen(180, 200));
  EXPECT_TRUE(Near(still.AtScreen(150, 290), skin)) << Describe(still.AtScreen(150, 290));
  EXPECT_TRUE(Near(still.AtScreen(180, 310), Color::Rgba(0x10, 0x10, 0x10, 255)));
  // x 235 is 27.5 units right of the origin, just beside the head, so it is background now and
  // skin once the head has moved.
  EXPECT_TRUE(Near(still.AtScreen(235, 290), white));
  // A quarter of a second into the idle the head has moved 15 units right.
  PixelBuffer moved;
  // 15 frames of 1/60 s make the quarter second; only the last one is kept.
  for (int i = 0; i < 15; ++i) moved = Frame();
  EXPECT_GT(Changed(still, moved, Rect(100, 250, 180, 100)), 1000);
  EXPECT_TRUE(Near(moved.AtScreen(235, 290), skin)) << Describe(moved.AtScreen(235, 290));
  EXPECT_TRUE(Near(moved.AtScreen(180, 200), shirt));  // the body stays
  // The skin swaps the shirt's picture: green where red was.
  figure->Instance()->SetSkin("Green");
  PixelBuffer green = Frame(0.0);
  EXPECT_TRUE(Near(green.AtScreen(180, 200), Color::Rgba(0x20, 0xC0, 0x40, 255))) << Describe(green.AtScreen(180, 200));
  // The square spans 30 to 70 units up, exactly the shirt's height, so each of its 6400 pixels
  // must change. The strip checked next ends at y 150, or 25 units, below the shirt, and must not
  // change at all.
  EXPECT_EQ(Changed(moved, green, Rect(140, 160, 80, 80)), 80 * 80);
  EXPECT_EQ(Changed(moved, green, Rect(140, 100, 80, 50)), 0);
}

TEST_F(FigureRender, ABrokenFigureFileIsRefusedAndTheRestIsDrawn) {
  // The slot refers to a bone the file never defines, so the JSON parses but the figure cannot be
  // built.
  Write("Figures/broken.json", R"({"slots": [{"name": "a", "bone": "missing", "attachment": "x"}]})");
  MakeImage(canvas, "Beside", Rect(0, 0, 50, 50), "", sl::Color(0, 0, 1, 1));
  auto* figure = MakeFigure("Figures/broken.json");
  PixelBuffer f;
  for (int i = 0; i < 3; ++i) f = Frame();
  EXPECT_FALSE(figure->HasFigure());
  // The log has to name both the file and the reason. The blue square shows that the failure does
  // not stop the rest of the frame.
  EXPECT_TRUE(sl::Log::CapturedContains("Figures/broken.json", sl::LogLevel::Error));
  EXPECT_TRUE(sl::Log::CapturedContains("bone \"missing\" names no bone", sl::LogLevel::Error));
  EXPECT_TRUE(Near(f.AtScreen(25, 25), kBlue));
}

TEST_F(PictureRender, ACamerasTextureInARawImageMatchesTheRegionItSaw) {
  // A world under "Stage": a red square with a blue corner, seen by a camera.
  GameObject* stage = canvas->CreateChild("Stage");
  stage->Transform().StretchToParent();
  MakeImage(stage, "Red", Rect(40, 300, 100, 100), "", sl::Color(1, 0, 0, 1));
  MakeImage(stage, "Blue", Rect(40, 350, 50, 50), "", sl::Color(0, 0, 1, 1));
  GameObject* camObject = stage->CreateChild("Camera");
  Place(camObject, 0, 0, 0, 0);
  auto* camera = camObject->AddComponent<sl::Camera>();
  // The size is half the view's height. With a square texture the view is 100 by 100 around (90,
  // 350), which is x 40 to 140 and y 300 to 400: exactly the red square, with blue in its upper
  // left quarter.
  camera->SetOrthographicSize(50);  // 100 pixels high
  camObject->Transform().SetWorldPosition({90, 350});
  auto texture = std::make_shared<sl::RenderTexture>(50, 50);
  camera->SetTargetTexture(texture);
  // A form above the world is not in the picture.
  GameObject* form = scene.CreateObject("Form");
  Place(form, 0, 0, 360, 640);
  form->AddComponent<sl::Canvas>()->SetSortingOrder(10);
  // Covers the red square's lower-left corner on screen, inside the region the camera sees, so a
  // form drawn into the texture by mistake would show up as green.
  MakeImage(form, "Over", Rect(40, 300, 20, 20), "", sl::Color(0, 1, 0, 1));
  GameObject* shown = form->CreateChild("Portrait");
  Place(shown, 200, 100, 100, 100);
  auto* raw = shown->AddComponent<sl::RawImage>();
  raw->SetTexture(texture);
  raw->SetColor(sl::Color(0.2f, 0.2f, 0.2f, 1));
  PixelBuffer before = Frame();
  // 0.2 * 255 = 51: until the camera has rendered, the raw image shows only its own colour.
  EXPECT_TRUE(Near(before.AtScreen(250, 150), Color::Rgba(51, 51, 51, 255)));  // no pixels yet: flat
  ASSERT_TRUE(camera->Render());
  // White leaves the texture's colours unchanged, which the comparison with the screen needs.
  raw->SetColor(sl::Color::White());
  PixelBuffer f = Frame();
  ASSERT_EQ(texture->Pixels().size(), 50u * 50u * 4u);
  // Texture pixel (col, row-from-top) covers screen (40 + 2 col, 400 - 2 row);
  // shown at twice its size, pixel k of the raw image matches it.
  int mismatches = 0;
  for (int row = 0; row < 50; row += 3) {
    for (int col = 0; col < 50; col += 3) {
      Color seen = f.AtScreen(40 + 2 * col, 399 - 2 * row);
      // On screen the green square hides the world here, so there is nothing to compare with; the
      // last check covers this corner.
      if (seen.g > 200 && seen.r < 50) continue;  // under the form's own square
      Color inRaw = f.AtScreen(200 + 2 * col, 199 - 2 * row);
      mismatches += Near(seen, inRaw, 12) ? 0 : 1;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(Near(f.AtScreen(210, 190), kBlue)) << Describe(f.AtScreen(210, 190));
  EXPECT_TRUE(Near(f.AtScreen(290, 110), kRed)) << Describe(f.AtScreen(290, 110));
  // The form's green square lies over the world but is not in the texture.
  EXPECT_TRUE(Near(f.AtScreen(45, 305), Color::Rgba(0, 255, 0, 255)));
  // 5 pixels in from the raw image's lower-left corner, matching screen (45, 305), where the form
  // shows green. Red here means the camera left the form out.
  EXPECT_TRUE(Near(f.AtScreen(205, 105), kRed)) << Describe(f.AtScreen(205, 105));
}

TEST_F(PictureRender, ATurnedImageIsDrawnTurnedAboutItsPivot) {
  sl::Image* bar = MakeImage(canvas, "Bar", Rect(130, 300, 100, 20), "", sl::Color(1, 0, 0, 1));
  // The new pivot and position keep the bar at x 130 to 230 and y 300 to 320, but make it turn
  // about its middle.
  bar->Transform().SetPivot({0.5f, 0.5f});
  bar->Transform().SetAnchoredPosition({180, 310});
  PixelBuffer flat = Frame();
  EXPECT_TRUE(Near(flat.AtScreen(140, 310), kRed));
  bar->Transform().SetLocalRotation(90);
  PixelBuffer turned = Frame();
  // After a quarter turn the bar spans x 170 to 190 and y 260 to 360. So (180, 350), outside it
  // before, is now red, and its old left end shows the clear colour.
  EXPECT_TRUE(Near(turned.AtScreen(180, 350), kRed)) << Describe(turned.AtScreen(180, 350));
  EXPECT_TRUE(Near(turned.AtScreen(140, 310), Color::Rgba(255, 255, 255, 255)));
}

}  // namespace
}  // namespace rendertest
