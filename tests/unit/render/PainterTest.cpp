// The painter on hand-made draw lists, off-screen: where things land on
// screen (y up), in what order, clipped how, and how pictures and text look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlyphCache.h"
#include "platform/text/TextLayout.h"

namespace rendertest {
namespace {

using sl::Rect;
using sl::render::DrawList;
using sl::render::PixelBuffer;
using sl::render::Renderer;
using sl::render::RendererOptions;
using sl::render::SpriteCommand;
using sl::render::TextCommand;
using sl::text::Color;

class Painter : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessDrivers();
    RendererOptions o;
    o.width = 200;
    o.height = 300;
    o.contentRoot = content.Str();
    renderer = Renderer::CreateOffscreen(o);
    ASSERT_NE(renderer, nullptr);
  }
  PixelBuffer Paint(const DrawList& list) {
    renderer->Draw(list);
    return renderer->CaptureFrame();
  }

  TempDir content;
  std::unique_ptr<Renderer> renderer;
};

struct Probe {
  int x, y;  // screen pixel, y up
  Color expected;
};

void ExpectProbes(const PixelBuffer& frame, const std::vector<Probe>& probes) {
  for (const auto& p : probes) {
    EXPECT_TRUE(Near(frame.AtScreen(p.x, p.y), p.expected))
        << "pixel (" << p.x << "," << p.y << ") is " << Describe(frame.AtScreen(p.x, p.y)) << ", expected "
        << Describe(p.expected);
  }
}

TEST_F(Painter, FillsLandWhereScreenSpaceSaysWithYUp) {
  DrawList list;
  list.Fill(Rect(10, 20, 30, 40), kRed);     // x 10..39, y 20..59 from the bottom
  list.Fill(Rect(0, 280, 200, 20), kGreen);  // the top band
  PixelBuffer frame = Paint(list);
  ASSERT_EQ(frame.width, 200);
  ASSERT_EQ(frame.height, 300);
  ExpectProbes(frame, {
                          {10, 20, kRed},    // bottom-left corner belongs to the rect
                          {39, 59, kRed},    // last pixel inside
                          {40, 30, kBlack},  // right edge excluded
                          {20, 60, kBlack},  // top edge excluded
                          {9, 30, kBlack},
                          {20, 19, kBlack},
                          {100, 299, kGreen},  // the top row of the picture is the top of the screen
                          {100, 280, kGreen},
                          {100, 279, kBlack},
                      });
  // In rows counted from the top the red rect is near the bottom of the picture.
  EXPECT_TRUE(Near(frame.At(15, 300 - 1 - 25), kRed));
  EXPECT_TRUE(Near(frame.At(15, 25), kBlack));
}

TEST_F(Painter, LaterCommandsCoverEarlierOnesAndAlphaBlends) {
  DrawList list;
  list.Fill(Rect(0, 0, 100, 100), kRed);
  list.Fill(Rect(50, 0, 100, 100), kBlue);
  list.Fill(Rect(0, 150, 100, 50), Color::Rgba(255, 255, 255, 128));  // half white over black
  list.Fill(Rect(0, 250, 50, 50), Color::Rgba(0, 255, 0, 0));          // invisible
  list.Fill(Rect(150, 150, 50, 50), kRed);
  list.Fill(Rect(150, 150, 50, 50), Color::Rgba(255, 255, 255, 128));   // over the red just drawn
  list.PushClip(Rect(150, 250, 10, 10));
  list.Fill(Rect(100, 200, 100, 100), Color::Rgba(255, 255, 255, 128));  // only inside the clip
  list.PopClip();
  PixelBuffer frame = Paint(list);
  ExpectProbes(frame, {{25, 50, kRed}, {75, 50, kBlue}, {125, 50, kBlue}, {25, 260, kBlack}});
  Color pink = frame.AtScreen(175, 175);
  EXPECT_TRUE(Near(pink, Color::Rgba(255, 128, 128), 3)) << "blended over what came before: " << Describe(pink);
  EXPECT_EQ(CountNear(frame, Rect(100, 200, 100, 100), Color::Rgba(128, 128, 128), 3), 100);
  Color half = frame.AtScreen(20, 170);
  EXPECT_NEAR(half.r, 128, 3) << Describe(half);
  EXPECT_NEAR(half.g, 128, 3);
}

TEST_F(Painter, ClipsNestByIntersectionAndAStrayPopIsHarmless) {
  DrawList list;
  list.PushClip(Rect(20, 20, 100, 100));
  list.PushClip(Rect(60, 60, 100, 100));  // together: 60..119
  list.Fill(Rect(0, 0, 200, 300), kRed);
  list.PopClip();
  list.Fill(Rect(0, 0, 40, 40), kGreen);  // only 20..39 shows
  list.PopClip();
  list.PopClip();                           // one pop too many
  list.Fill(Rect(180, 280, 20, 20), kBlue);  // unclipped again
  list.PushClip(Rect(0, 0, 0, 0));         // an empty clip hides everything
  list.Fill(Rect(0, 0, 200, 300), kYellow);
  list.PopClip();
  PixelBuffer frame = Paint(list);
  ExpectProbes(frame, {
                          {60, 60, kRed},
                          {119, 119, kRed},
                          {59, 80, kBlack},
                          {120, 80, kBlack},
                          {80, 120, kBlack},
                          {25, 25, kGreen},
                          {10, 10, kBlack},
                          {190, 290, kBlue},
                      });
  EXPECT_EQ(CountNear(frame, Rect(0, 0, 200, 300), kYellow, 10), 0);
}

TEST_F(Painter, MissingPictureIsAFlatFillAndAPictureIsTinted) {
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/white.png", 4, 4,
               [](int, int) { return kWhite; });
  DrawList list;
  SpriteCommand missing;
  missing.rect = Rect(0, 0, 50, 50);
  missing.sprite = "Assets/GameResources/UIAtlas/none.png";
  missing.color = kGreen;
  list.Sprite(missing);
  SpriteCommand tinted;
  tinted.rect = Rect(100, 0, 50, 50);
  tinted.sprite = "Assets/GameResources/UIAtlas/white";  // found with ".png" added
  tinted.color = kBlue;
  list.Sprite(tinted);
  SpriteCommand escaping;
  escaping.rect = Rect(0, 100, 50, 50);
  escaping.sprite = "../outside.png";
  escaping.color = kYellow;
  list.Sprite(escaping);
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  PixelBuffer frame = Paint(list);
  ExpectProbes(frame, {{25, 25, kGreen}, {125, 25, kBlue}, {149, 49, kBlue}, {150, 25, kBlack}, {25, 125, kYellow}});
  EXPECT_TRUE(sl::Log::CapturedContains("../outside.png", sl::LogLevel::Warning));
  EXPECT_GE(renderer->LastStats().sprites, 1);
}

TEST_F(Painter, SlicedPictureKeepsItsBordersWhereStretchingScalesThem) {
  // 10 x 10: a 2-pixel red frame around a green centre.
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/frame.png", 10, 10, [](int x, int row) {
    bool border = x < 2 || x >= 8 || row < 2 || row >= 8;
    return border ? kRed : kGreen;
  });
  DrawList list;
  SpriteCommand stretched;
  stretched.rect = Rect(0, 0, 100, 100);
  stretched.sprite = "Assets/GameResources/UIAtlas/frame.png";
  stretched.color = kWhite;
  list.Sprite(stretched);
  SpriteCommand sliced = stretched;
  sliced.rect = Rect(100, 150, 100, 100);
  sliced.sliced = true;
  sliced.borders = {2, 2, 2, 2};
  list.Sprite(sliced);
  SpriteCommand tiny = sliced;  // smaller than its borders: they shrink, nothing spills
  tiny.rect = Rect(20, 200, 3, 3);
  list.Sprite(tiny);
  PixelBuffer frame = Paint(list);
  ExpectProbes(frame, {
                          // stretched: the frame is 20 pixels thick
                          {10, 50, kRed},
                          {50, 90, kRed},
                          {50, 50, kGreen},
                          // sliced: the frame stays 2 pixels thick on every side
                          {100, 200, kRed},
                          {101, 200, kRed},
                          {199, 200, kRed},
                          {150, 150, kRed},
                          {150, 249, kRed},
                          {103, 200, kGreen},
                          {110, 200, kGreen},
                          {150, 160, kGreen},
                          {196, 246, kGreen},
                          {23, 200, kBlack},
                          {20, 203, kBlack},
                      });
}

TEST_F(Painter, ChineseTextFillsEachCharacterCellAndStaysInItsBox) {
  ASSERT_TRUE(renderer->Glyphs().HasFont()) << "a CJK font is needed (fonts-wqy-microhei)";
  sl::text::TextStyle style;
  style.fontSize = 30;
  style.color = kYellow;
  const std::string text = "你好世界";
  TextCommand cmd;
  cmd.layout = sl::text::LayoutText(text, 200, style);
  ASSERT_EQ(cmd.layout.LineCount(), 1u);
  cmd.topLeft = {20, 200};
  cmd.scale = {1.0f, 1.0f};
  DrawList list;
  list.Text(cmd);
  PixelBuffer frame = Paint(list);
  const auto& line = cmd.layout.lines[0];
  ASSERT_EQ(line.glyphs.size(), 4u);
  Rect box(20, 200 - line.height, line.width, line.height);
  for (const auto& g : line.glyphs) {
    Rect cell(20 + g.x, box.y, g.advance, line.height);
    EXPECT_GT(CountNear(frame, cell, kYellow), 20) << "character at x " << g.x << " is not drawn";
  }
  EXPECT_EQ(CountNearOutside(frame, box, kYellow), 0);
  EXPECT_EQ(renderer->LastStats().glyphs, 4);
}

// Latin capitals are drawn at their own size even where the glyph is wider
// than the advance the layout measured: "W" stands as tall as "I".
TEST_F(Painter, LatinCapitalsAreDrawnAtTheirOwnSize) {
  ASSERT_TRUE(renderer->Glyphs().HasFont());
  sl::text::TextStyle style;
  style.fontSize = 40;
  style.color = kYellow;
  auto inkRows = [&](const std::string& letter) {
    TextCommand cmd;
    cmd.layout = sl::text::LayoutText(letter, 200, style);
    cmd.topLeft = {40, 260};
    cmd.scale = {1.0f, 1.0f};
    DrawList list;
    list.Text(cmd);
    PixelBuffer frame = Paint(list);
    int top = -1, bottom = -1;
    for (int y = 150; y < 280; ++y) {
      for (int x = 0; x < 200; ++x) {
        Color c = frame.AtScreen(x, y);
        if (c.r > 120 && c.g > 120 && c.b < 100) {
          if (bottom < 0) bottom = y;
          top = y;
          break;
        }
      }
    }
    return bottom < 0 ? 0 : top - bottom + 1;
  };
  const int reference = inkRows("I");
  ASSERT_GT(reference, 15);
  for (const char* letter : {"A", "G", "H", "M", "W"}) {
    EXPECT_NEAR(inkRows(letter), reference, 2) << letter << " is drawn shrunk";
  }
}

TEST_F(Painter, TextColourTagsInlineSpritesAndGroupAlpha) {
  ASSERT_TRUE(renderer->Glyphs().HasFont());
  sl::text::TextStyle style;
  style.fontSize = 40;
  style.color = kWhite;
  TextCommand cmd;
  cmd.layout = sl::text::LayoutText("<color=#FF0000>红</color><sprite=3>", 300, style);
  cmd.topLeft = {0, 300};
  cmd.lineOrigins = {{10, 0}};  // moved right, as a centred or right alignment does
  DrawList list;
  list.Text(cmd);
  TextCommand faded = cmd;
  faded.topLeft = {0, 150};
  faded.multiply.a = 0.0f;  // a fully faded group draws nothing
  list.Text(faded);
  PixelBuffer frame = Paint(list);
  float h = cmd.layout.lines[0].height;
  EXPECT_GT(CountNear(frame, Rect(10, 300 - h, 40, h), kRed), 30) << "the tagged character is red";
  EXPECT_EQ(CountNear(frame, Rect(0, 300 - h, 10, h), kRed), 0) << "nothing left of the offset";
  // The inline sprite has no picture: a square in the current (white) colour.
  EXPECT_GT(CountNear(frame, Rect(50, 300 - h, 40, h), kWhite, 10), 400);
  EXPECT_EQ(CountNear(frame, Rect(0, 100, 200, 60), kRed), 0);
  EXPECT_EQ(CountNear(frame, Rect(0, 100, 200, 60), kWhite), 0);
}

TEST_F(Painter, TextLinesFollowTheirOriginsScaleAndTruncation) {
  ASSERT_TRUE(renderer->Glyphs().HasFont());
  sl::text::TextStyle style;
  style.fontSize = 20;
  style.color = kWhite;
  TextCommand cmd;
  cmd.layout = sl::text::LayoutText("一\n二\n三", 300, style);
  ASSERT_EQ(cmd.layout.LineCount(), 3u);
  cmd.topLeft = {0, 300};
  cmd.scale = {2.0f, 2.0f};  // an object scaled twice: 40-pixel glyphs
  cmd.lineOrigins = {{0, 0}, {50, 24}, {0, 48}};
  cmd.visibleLines = 2;  // the third line does not fit its box
  cmd.multiply = {0.0f, 1.0f, 0.0f, 1.0f};  // a green tint on white text
  DrawList list;
  list.Text(cmd);
  PixelBuffer frame = Paint(list);
  // Line 1 at x 0..40, y 252..300; line 2 at x 100..140, y 204..252.
  EXPECT_GT(CountNear(frame, Rect(0, 252, 40, 48), kGreen), 40);
  EXPECT_EQ(CountNear(frame, Rect(40, 252, 160, 48), kGreen), 0);
  EXPECT_GT(CountNear(frame, Rect(100, 204, 40, 48), kGreen), 40);
  EXPECT_EQ(CountNear(frame, Rect(0, 204, 100, 48), kGreen), 0);
  EXPECT_EQ(CountNear(frame, Rect(0, 0, 200, 204), kGreen), 0) << "the cut line is not drawn";
  EXPECT_EQ(CountNear(frame, Rect(0, 0, 200, 300), kWhite, 20), 0) << "the tint reaches every glyph";
}

TEST_F(Painter, PartOfAPictureByUvAndSlicedBordersAsAShareOfTheSpriteSize) {
  // 20 x 10: left half red, right half blue.
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/pair.png", 20, 10,
               [](int x, int) { return x < 10 ? kRed : kBlue; });
  // 40 x 40 picture with an 8-pixel yellow frame around green.
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/big.png", 40, 40, [](int x, int row) {
    bool border = x < 8 || x >= 32 || row < 8 || row >= 32;
    return border ? kYellow : kGreen;
  });
  DrawList list;
  SpriteCommand right;
  right.rect = Rect(0, 0, 50, 50);
  right.sprite = "Assets/GameResources/UIAtlas/pair.png";
  right.uv = Rect(0.5f, 0.0f, 0.5f, 1.0f);  // the right half only
  right.color = kWhite;
  list.Sprite(right);
  // The layout says the sprite is 20 x 20 with 4-unit borders: in the
  // 40-pixel picture that is 8 pixels, on screen 4 units x scale 3 = 12.
  SpriteCommand sliced;
  sliced.rect = Rect(100, 100, 90, 90);
  sliced.sprite = "Assets/GameResources/UIAtlas/big.png";
  sliced.color = kWhite;
  sliced.sliced = true;
  sliced.borders = {4, 4, 4, 4};
  sliced.spriteSize = {20, 20};
  sliced.borderScale = {3, 3};
  list.Sprite(sliced);
  PixelBuffer frame = Paint(list);
  EXPECT_EQ(CountNear(frame, Rect(0, 0, 50, 50), kBlue, 10), 2500);
  ExpectProbes(frame, {{100, 150, kYellow}, {111, 150, kYellow}, {112, 150, kGreen}, {177, 150, kGreen},
                       {178, 150, kYellow}, {150, 111, kYellow}, {150, 112, kGreen}, {150, 178, kYellow}});
}

TEST_F(Painter, MeshTrianglesAreFilledWithVertexColours) {
  sl::render::MeshCommand mesh;
  // A right triangle with its right angle at the bottom-left.
  mesh.vertices = {{{0, 0}, {0, 0}, kRed}, {{0, 100}, {0, 1}, kRed}, {{100, 0}, {1, 0}, kRed}};
  mesh.indices = {0, 1, 2, 0, 1, 7};  // the second triangle is broken and dropped
  DrawList list;
  list.Mesh(mesh);
  PixelBuffer frame = Paint(list);
  ExpectProbes(frame, {{5, 5, kRed}, {5, 90, kRed}, {90, 5, kRed}, {80, 80, kBlack}, {60, 60, kBlack}});
  EXPECT_EQ(renderer->LastStats().meshes, 1);
}

TEST_F(Painter, InlineSpriteUsesItsPictureWhenShipped) {
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/sprite_3.png", 8, 8, [](int, int) { return kGreen; });
  sl::text::TextStyle style;
  style.fontSize = 40;
  // In dark text the picture keeps its own colour.
  style.color = sl::text::Color::Rgba(20, 20, 20, 255);
  TextCommand cmd;
  cmd.layout = sl::text::LayoutText("<sprite=3>", 300, style);
  cmd.topLeft = {0, 300};
  DrawList list;
  list.Text(cmd);
  PixelBuffer frame = Paint(list);
  EXPECT_GT(CountNear(frame, Rect(0, 250, 40, 50), kGreen, 10), 400);
  EXPECT_EQ(CountNear(frame, Rect(0, 250, 40, 50), kWhite, 10), 0);
}

// A picture whose alpha and colour change across it, with a fully
// transparent rim: what stretching and blending can get subtly wrong.
Color Translucent(int x, int row) {
  if (x == 0 || row == 0) return Color::Rgba(0, 0, 0, 0);
  return Color::Rgba(static_cast<uint8_t>(x * 20), static_cast<uint8_t>(255 - row * 20), 90,
                     static_cast<uint8_t>(40 + (x * 13 + row * 7) % 216));
}

TEST_F(Painter, PicturesDrawnAgainLookExactlyAsTheFirstTime) {
  // Later frames copy the stretches they kept; the pixels must not change,
  // for any picture, tint, fade, slice or clip.
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/soft.png", 12, 12, Translucent);
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/solid.png", 8, 8, [](int x, int row) {
    return Color::Rgba(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(row * 30), 200, 255);
  });
  DrawList list;
  list.Fill(Rect(0, 0, 200, 300), Color::Rgba(30, 60, 90, 255));
  list.Fill(Rect(0, 100, 200, 120), Color::Rgba(250, 200, 10, 130));
  SpriteCommand soft;
  soft.sprite = "Assets/GameResources/UIAtlas/soft.png";
  soft.rect = Rect(5, 5, 70, 53);
  soft.color = kWhite;
  list.Sprite(soft);
  SpriteCommand tinted = soft;
  tinted.rect = Rect(80, 5, 37, 90);
  tinted.color = Color::Rgba(200, 120, 255, 170);
  list.Sprite(tinted);
  SpriteCommand sliced = soft;
  sliced.rect = Rect(10, 110, 150, 100);
  sliced.sliced = true;
  sliced.borders = {3, 3, 3, 3};
  list.Sprite(sliced);
  SpriteCommand solid = soft;
  solid.sprite = "Assets/GameResources/UIAtlas/solid.png";
  solid.rect = Rect(120, 220, 8, 8);  // its own size
  list.Sprite(solid);
  solid.rect = Rect(130, 220, 60, 70);
  list.Sprite(solid);
  SpriteCommand tintedSolid = solid;  // an opaque picture tinted
  tintedSolid.color = Color::Rgba(200, 150, 90, 255);
  tintedSolid.rect = Rect(60, 150, 45, 55);
  list.Sprite(tintedSolid);
  SpriteCommand faded = solid;
  faded.color = Color::Rgba(255, 255, 255, 100);
  faded.rect = Rect(10, 220, 50, 40);
  list.Sprite(faded);
  list.PushClip(Rect(60, 215, 50, 30));  // cuts the next one
  SpriteCommand cut = soft;
  cut.rect = Rect(40, 210, 60, 60);
  list.Sprite(cut);
  list.PopClip();
  SpriteCommand offScreen = sliced;  // partly off the screen
  offScreen.rect = Rect(170, 250, 60, 80);
  list.Sprite(offScreen);

  const PixelBuffer first = Paint(list);
  for (int frame = 2; frame <= 4; ++frame) {
    const PixelBuffer again = Paint(list);
    ASSERT_EQ(again.rgba, first.rgba) << "frame " << frame << " differs from the first";
  }

  // New pictures under the same names, after the cache of pictures was
  // dropped: the stretches kept of the old ones are not used.
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/soft.png", 12, 12,
               [](int x, int row) { return Translucent(11 - x, 11 - row); });
  renderer->Sprites().Clear();
  const PixelBuffer changed = Paint(list);
  auto fresh = Renderer::CreateOffscreen(renderer->Options());
  ASSERT_NE(fresh, nullptr);
  fresh->Draw(list);
  EXPECT_NE(changed.rgba, first.rgba);
  EXPECT_EQ(changed.rgba, fresh->CaptureFrame().rgba);
  EXPECT_EQ(Paint(list).rgba, changed.rgba);
}

}  // namespace
}  // namespace rendertest
