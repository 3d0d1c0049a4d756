// A frame painted only where it changed must show exactly what the same list
// painted whole shows. Each step below changes the list the way a game
// frame does, and the frame is compared, pixel for pixel, with a renderer
// that paints every frame whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlyphCache.h"
#include "platform/scene/Camera.h"
#include "platform/text/TextLayout.h"

namespace rendertest {
namespace {

using sl::Rect;
using sl::render::DrawList;
using sl::render::MeshCommand;
using sl::render::PixelBuffer;
using sl::render::Renderer;
using sl::render::RendererOptions;
using sl::render::SpriteCommand;
using sl::render::TextCommand;
using sl::text::Color;

// What a frame is made of; each step edits it and the list is made anew.
struct Frame {
  float barX = 20;         // a small opaque bar that moves
  std::string counter = "1.20K";
  bool toast = false;      // a translucent toast inserted mid-list
  float figureX = 30;      // triangles over a stretched picture
  float clipW = 60;        // the width of a scroll view's clip
  float glowY = 150;       // a translucent fill that moves over others
  bool bigStretch = false;  // a stretched picture seen for the first time
};

Color Soft(int x, int row) {
  if (x == 0 || row == 0) return Color::Rgba(0, 0, 0, 0);
  return Color::Rgba(static_cast<uint8_t>(x * 20), static_cast<uint8_t>(255 - row * 20), 90,
                     static_cast<uint8_t>(40 + (x * 13 + row * 7) % 216));
}

class PartialPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessDrivers();
    WritePicture(content.Path() / "Assets/GameResources/UIAtlas/soft.png", 12, 12, Soft);
    WritePicture(content.Path() / "Assets/GameResources/UIAtlas/stage.png", 16, 16, [](int x, int row) {
      return Color::Rgba(static_cast<uint8_t>(x * 15), static_cast<uint8_t>(row * 15), 120, 255);
    });
    RendererOptions o;
    o.width = 200;
    o.height = 300;
    o.contentRoot = content.Str();
    o.clearColor = Color::Rgba(10, 20, 30, 255);
    o.paintChangesOnly = false;
    whole = Renderer::CreateOffscreen(o);
    o.paintChangesOnly = true;
    parts = Renderer::CreateOffscreen(o);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(parts, nullptr);
    ASSERT_TRUE(parts->Glyphs().HasFont()) << "a CJK font is needed (fonts-wqy-microhei)";
    texture = std::make_shared<sl::RenderTexture>(4, 4);
    SetTexture(Color::Rgba(200, 40, 40, 255));
  }

  void SetTexture(Color c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    texture->SetPixels(std::move(px));
  }

  DrawList Make(const Frame& f) const {
    DrawList list;
    SpriteCommand stage;
    stage.sprite = "Assets/GameResources/UIAtlas/stage.png";
    stage.rect = Rect(0, 0, 200, 300);  // stretched over the screen
    stage.color = kWhite;
    list.Sprite(stage);
    list.Fill(Rect(0, f.glowY, 200, 40), Color::Rgba(250, 200, 10, 120));
    SpriteCommand soft;
    soft.sprite = "Assets/GameResources/UIAtlas/soft.png";
    soft.rect = Rect(100, 40, 70, 53);
    soft.color = Color::Rgba(255, 255, 255, 200);
    list.Sprite(soft);
    if (f.bigStretch) {
      soft.rect = Rect(50, 20, 97, 131);
      list.Sprite(soft);
    }
    MeshCommand figure;
    figure.sprite = "Assets/GameResources/UIAtlas/soft.png";
    const float x = f.figureX;
    figure.vertices = {{{x, 60}, {0, 0}, kWhite},
                       {{x + 5, 160}, {0, 1}, kWhite},
                       {{x + 70, 150}, {1, 1}, kWhite},
                       {{x + 60, 50}, {1, 0}, kWhite},
                       {{x + 10, 70}, {0, 0}, kWhite},
                       {{x + 10, 120}, {0, 1}, kWhite},
                       {{x + 50, 120}, {1, 1}, kWhite},
                       {{x + 50, 70}, {1, 0}, kWhite}};
    figure.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};  // a tilted quad and an upright one
    list.Mesh(figure);
    // A still mesh the bar passes over, and a run-time picture stretched
    // beside the counter: neither may be painted cut off.
    MeshCommand still;
    still.sprite = "Assets/GameResources/UIAtlas/soft.png";
    still.vertices = {{{60, 2}, {0, 0}, kWhite}, {{75, 30}, {0.5f, 1}, kWhite}, {{125, 4}, {1, 0}, kWhite}};
    still.indices = {0, 1, 2};
    list.Mesh(still);
    SpriteCommand portrait;
    portrait.texture = texture;
    portrait.rect = Rect(40, 262, 30, 30);
    portrait.color = kWhite;
    list.Sprite(portrait);
    list.Fill(Rect(f.barX, 10, 30, 8), kRed);
    list.PushClip(Rect(10, 200, f.clipW, 40));
    list.Fill(Rect(0, 190, 200, 60), Color::Rgba(0, 0, 200, 160));
    SpriteCommand rowPicture = soft;
    rowPicture.rect = Rect(20, 205, 90, 30);  // stretched, cut by the clip
    list.Sprite(rowPicture);
    list.PopClip();
    if (f.toast) {
      list.Fill(Rect(30, 120, 140, 40), Color::Rgba(0, 0, 0, 150));
      TextCommand t;
      t.layout = sl::text::LayoutText("获得金币", 140, sl::text::TextStyle{});
      t.topLeft = {40, 155};
      list.Text(t);
    }
    sl::text::TextStyle style;
    style.fontSize = 22;
    style.color = kYellow;
    TextCommand counter;
    counter.layout = sl::text::LayoutText(f.counter, 200, style);
    counter.topLeft = {5, 295};
    list.Text(counter);
    return list;
  }

  // Paints the frame on both renderers; the two must agree.
  void Step(const Frame& f, const std::string& what) {
    DrawList list = Make(f);
    whole->Draw(list);
    parts->Draw(list);
    PixelBuffer a = parts->CaptureFrame(), b = whole->CaptureFrame();
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    int differ = 0, firstX = -1, firstRow = -1;
    for (int row = 0; row < a.height; ++row) {
      for (int x = 0; x < a.width; ++x) {
        if (a.At(x, row) == b.At(x, row)) continue;
        if (differ++ == 0) {
          firstX = x;
          firstRow = row;
        }
      }
    }
    EXPECT_EQ(differ, 0) << what << ": first at (" << firstX << ", row " << firstRow << "): "
                         << (differ ? Describe(a.At(firstX, firstRow)) + " instead of " + Describe(b.At(firstX, firstRow))
                                    : std::string());
    shares.push_back(parts->LastPaintedShare());
  }

  TempDir content;
  std::unique_ptr<Renderer> whole, parts;
  std::shared_ptr<sl::RenderTexture> texture;
  std::vector<double> shares;
};

TEST_F(PartialPaint, EveryFramePaintedInPartsMatchesThatFramePaintedWhole) {
  Frame f;
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"the first frame", [] {}},
      {"the same frame again", [] {}},
      {"a bar moved", [&] { f.barX = 90; }},
      {"the counter's text changed", [&] { f.counter = "1.21K"; }},
      {"a toast came up mid-list", [&] { f.toast = true; }},
      {"the toast went", [&] { f.toast = false; }},
      {"the figure moved over stretched pictures", [&] { f.figureX = 37.5f; }},
      {"the figure moved again", [&] { f.figureX = 41.25f; }},
      {"a clip widened", [&] { f.clipW = 95; }},
      {"the texture's pixels changed", [&] { SetTexture(Color::Rgba(40, 200, 40, 255)); }},
      {"a glow moved over the clip and the figure", [&] { f.glowY = 175; }},
      {"a stretch seen the first time where the figure moves", [&] {
         f.bigStretch = true;
         f.figureX = 44;
       }},
      {"the figure moved under that stretch", [&] { f.figureX = 47; }},
      {"two changes far apart", [&] {
         f.barX = 150;
         f.counter = "1.30K";
       }},
      {"the counter underlined and struck through", [&] { f.counter = "<u><s>1   30K</s></u>"; }},
      {"the lines under and through it gone", [&] { f.counter = "1.30K"; }},
  };
  for (const auto& [what, change] : steps) {
    change();
    Step(f, what);
    if (HasFatalFailure()) return;
  }
  // Most steps touch a small part of the screen: they are painted in parts.
  EXPECT_EQ(shares[0], 1.0) << "the first frame is painted whole";
  EXPECT_EQ(shares[1], 0.0) << "an unchanged frame paints nothing";
  EXPECT_LT(shares[2], 0.1) << "a moved bar repaints the whole frame";
  EXPECT_LT(shares[3], 0.1) << "a changed counter repaints the whole frame";
}

TEST_F(PartialPaint, AFrameWhosePixelsWereLostIsPaintedWhole) {
  Frame f;
  Step(f, "the first frame");
  Step(f, "the same frame");
  EXPECT_EQ(shares.back(), 0.0);
  parts->RepaintWhole();
  Step(f, "after the pixels were lost");
  EXPECT_EQ(shares.back(), 1.0);
  // Pictures reloaded under the same names look different now.
  WritePicture(content.Path() / "Assets/GameResources/UIAtlas/stage.png", 16, 16,
               [](int x, int row) { return Color::Rgba(static_cast<uint8_t>(255 - x * 15), 40, static_cast<uint8_t>(row * 15), 255); });
  parts->Sprites().Clear();
  whole->Sprites().Clear();
  Step(f, "after the pictures were reloaded");
  EXPECT_EQ(shares.back(), 1.0);
}

}  // namespace
}  // namespace rendertest
