// The main screen drawn with the shipped picture set: its upgrade items, coin
// counter, bars, buttons and stage come from pictures (what is drawn differs
// from the flat colours the same screen falls back to without them), and the
// texts over them stay legible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/mainscreen/MainUI.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/unit/mainscreen/MainScreenSession.h"
#include "tests/unit/render/RenderTestSupport.h"

namespace mainscreentest {
namespace {

using sl::Rect;
using sl::render::PixelBuffer;
using sl::text::Color;

double Luminance(Color c) {
  auto lin = [](int v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels that differ between two frames inside a region.
int Changed(const PixelBuffer& a, const PixelBuffer& b, Rect r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
      n += rendertest::Near(a.AtScreen(x, y), b.AtScreen(x, y), 6) ? 0 : 1;
    }
  }
  return n;
}

// The commonest colour in a region, text pixels left out.
Color Behind(const PixelBuffer& f, Rect r, Color text) {
  std::map<uint32_t, int> counts;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
      Color c = f.AtScreen(x, y);
      if (rendertest::Near(c, text, 60)) continue;
      ++counts[(uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b];
    }
  }
  uint32_t best = 0;
  int most = -1;
  for (const auto& [k, n] : counts) {
    if (n > most) {
      most = n;
      best = k;
    }
  }
  return Color::Rgba((best >> 16) & 0xFF, (best >> 8) & 0xFF, best & 0xFF, 255);
}

TEST_F(MainScreenTest, TheMainScreenIsDrawnFromItsPicturesAndItsTextsStayLegible) {
  auto s = Boot();
  ASSERT_NE(s->Main(), nullptr);
  game::UIExtension::CloseUIForm(s->UI(), game::UIType::OffLineUiPanel);
  s->Seconds(0.5);
  sl::render::RendererOptions options;
  options.contentRoot = SuiteContent().string();
  auto renderer = sl::render::Renderer::CreateOffscreen(options);
  ASSERT_NE(renderer, nullptr);
  renderer->RenderFrame(*s->scene);
  PixelBuffer withPictures = renderer->CaptureFrame();
  if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
    renderer->SaveScreenshot((fs::path(shots) / "MainScreen-Pictures.png").string());
  }

  sl::GameObject& main = s->Main()->Owner();
  struct Part {
    std::string what;
    sl::Image* image;
  };
  std::vector<Part> parts;
  auto add = [&](const std::string& what, sl::GameObject* o) {
    ASSERT_NE(o, nullptr) << what;
    auto* image = o->GetComponent<sl::Image>();
    ASSERT_NE(image, nullptr) << what;
    ASSERT_TRUE(image->HasSprite()) << what;
    // The picture is shipped and reads.
    EXPECT_NE(renderer->Sprites().Get(image->Sprite()).texture, nullptr) << what << ": " << image->Sprite();
    parts.push_back({what, image});
  };
  add("coin counter", main.Find("SafePanel/Top/CoinBar"));
  add("stamina bar", main.Find("SafePanel/Top/StaminaBar"));
  add("live-room bar", main.Find("SafePanel/LiveRoom/levelSlider"));
  for (const char* b : {"SuitBtn", "ClothesBtn", "ScheduleBtn", "Career"}) {
    add(std::string("button ") + b, main.Find(std::string("SafePanel/BottomBar/") + b));
  }
  // The upgrade items in view show their item's icon.
  int items = 0;
  for (sl::Image* image : main.GetComponentsInChildren<sl::Image>()) {
    if (image->Sprite().find("UIAtlas/ChangeClothesUI/") != std::string::npos) {
      add("upgrade item " + image->Owner().Parent()->Parent()->Name(), &image->Owner());
      ++items;
    }
  }
  EXPECT_GE(items, 1);
  sl::GameObject* stage = s->scene->Find("RenWuChangJing/Canvas/MainGameBg");
  if (stage) add("stage", stage);

  // The same frame with every picture taken away falls back to flat colours;
  // each part must look different with its picture.
  std::vector<std::string> sprites;
  for (const Part& p : parts) {
    sprites.push_back(p.image->Sprite());
    p.image->SetSprite("");
  }
  renderer->RenderFrame(*s->scene);
  PixelBuffer flat = renderer->CaptureFrame();
  for (size_t i = 0; i < parts.size(); ++i) parts[i].image->SetSprite(sprites[i]);
  for (const Part& p : parts) {
    Rect r = p.image->Transform().WorldRect();
    r = Rect(std::max(0.f, r.x), std::max(0.f, r.y), std::min(r.width, 720.f - std::max(0.f, r.x)),
             std::min(r.height, 1280.f - std::max(0.f, r.y)));
    EXPECT_GT(Changed(withPictures, flat, r), static_cast<int>(r.width * r.height / 20)) << p.what << " looks flat";
  }

  // Texts over pictures: enough ink, and their colour stands out from what
  // is behind them.
  for (const char* path : {"SafePanel/BottomBar/SuitBtn/Text", "SafePanel/BottomBar/ClothesBtn/Text",
                           "SafePanel/BottomBar/ScheduleBtn/Text", "SafePanel/BottomBar/Career/Text",
                           "SafePanel/Top/CoinBar/Coin", "SafePanel/Top/StaminaBar/TiLi",
                           "SafePanel/Top/ChengHaoBg/ChengHao"}) {
    sl::GameObject* o = main.Find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* text = o->GetComponent<sl::Text>();
    sl::Color32 k = text->GetColor().ToColor32();
    Color ink = Color::Rgba(k.r, k.g, k.b, 255);
    Rect r = o->Transform().WorldRect();
    int inked = rendertest::CountNear(withPictures, r, ink, 30);
    EXPECT_GT(inked, 60) << path << " \"" << text->GetText() << "\"";
    Color behind = Behind(withPictures, r, ink);
    EXPECT_GE(Contrast(ink, behind), 3.0) << path << ": " << rendertest::Describe(ink) << " over "
                                           << rendertest::Describe(behind);
  }
}

}  // namespace
}  // namespace mainscreentest
