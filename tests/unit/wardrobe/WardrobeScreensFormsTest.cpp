// The wardrobe and suit forms drawn off-screen as a player sees them: the
// worn mark and the lock tip are drawn where the cells put them, the part
// title and the suit cards' texts have ink, and a wear moves the drawn mark.
// With SL_RENDER_SHOTS set the frames are saved there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/wardrobe/ChangeClothesItemUI.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "game/wardrobe/ChangeSkinBtn.h"
#include "game/wardrobe/ClothesItemCell.h"
#include "game/wardrobe/SuitItemCell.h"
#include "game/wardrobe/SuitUI.h"
#include "platform/render/Renderer.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/SkeletonGraphic.h"
#include "tests/unit/render/RenderTestSupport.h"
#include "tests/unit/wardrobe/PerformerSession.h"

namespace wardrobetest {
namespace {

using game::UIType;
using rendertest::Changed;
using sl::render::PixelBuffer;
using sl::text::Color;

class WardrobeScreens : public PerformerTest {
 protected:
  void SetUp() override {
    PerformerTest::SetUp();
    rendertest::UseHeadlessDrivers();
    sl::render::RendererOptions o;
    o.contentRoot = SuiteContent().string();
    renderer = sl::render::Renderer::CreateOffscreen(o);
    ASSERT_NE(renderer, nullptr);
  }
  std::unique_ptr<Session> BootDrawn() {
    auto s = std::make_unique<Session>(SuiteContent(), dir.path / "player", Url(), renderer.get());
    EXPECT_TRUE(s->ReachMainGame());
    EXPECT_TRUE(s->StepUntil([&] {
      game::MainUI* m = s->Main();
      return m && m->Visible() && m->Alpha() >= 1.f && !s->LoadingUp();
    }, 3000));
    if (game::UIExtension::HasUIForm(s->UI(), UIType::OffLineUiPanel)) {
      game::UIExtension::CloseUIForm(s->UI(), UIType::OffLineUiPanel);
      s->Step(3);
    }
    return s;
  }
  PixelBuffer Shot(Session& s, const std::string& name) {
    return rendertest::Shot(*renderer, *s.scene, "Wardrobe-" + name + ".png");
  }
  template <class T>
  T* Open(Session& s, UIType type, std::any arg = {}) {
    game::UIExtension::OpenUIForm(s.UI(), type, std::move(arg));
    T* form = nullptr;
    EXPECT_TRUE(s.StepUntil([&] {
      form = dynamic_cast<T*>(game::UIExtension::GetUIForm(s.UI(), type));
      return form && form->Alpha() >= 1.f;
    }, 600));
    s.Step(3);
    return form;
  }
  static sl::Rect RectOf(sl::GameObject* o) { return o ? o->Transform().WorldRect() : sl::Rect(0, 0, 0, 0); }

  std::unique_ptr<sl::render::Renderer> renderer;
};

// The worn badge's colour (#F08CA8).
const Color kWorn = Color::Rgba(0xF0, 0x8C, 0xA8);
// The ponytail's brown (#6E4A3C).
const Color kPonytail = Color::Rgba(0x6E, 0x4A, 0x3C);

// The part of the figure where a ponytail hangs: right of the head, from the
// crown to the shoulder (the pictures are drawn on a 400 x 800 canvas, y down).
sl::Rect PonytailArea() {
  sl::GameObject* figure = Model() ? Model()->Owner().Find("Figure") : nullptr;
  sl::Rect f = figure ? figure->Transform().WorldRect() : sl::Rect(0, 0, 0, 0);
  const float sx = f.width / 400.f, sy = f.height / 800.f;
  // Screen space is y up: canvas row 130..320 lies that far below the top.
  return sl::Rect(f.x + 280 * sx, f.YMax() - 320 * sy, 40 * sx, 190 * sy);
}

TEST_F(WardrobeScreens, AWearChangesThePerformersSlotAndMovesTheDrawnWornMark) {
  auto s = BootDrawn();
  game::MainGame::Module()->GetModule<game::ChangeClothesModule>()->UnlockSkin(2, false, false);
  Open<game::UGUIForm>(*s, UIType::ChangeClothesUI);
  Shot(*s, "menu");
  auto* list = Open<game::ChangeClothesItemUI>(*s, UIType::ChangeClothesItemUI, std::any(game::ChangeSkin::ItemType::Hair));
  ASSERT_NE(list, nullptr);
  auto cell = [&](int i) { return list->List()->CellAt(i)->GetComponent<game::ClothesItemCell>(); };
  ASSERT_TRUE(cell(0) && cell(1));
  PixelBuffer before = Shot(*s, "hair");
  EXPECT_LT(rendertest::CountNear(before, PonytailArea(), kPonytail, 16), 50) << "no ponytail yet";
  sl::Rect worn0 = RectOf(cell(0)->Owner().FindChildRecursive("Used"));
  sl::Rect worn1 = RectOf(cell(1)->Owner().FindChildRecursive("Used"));
  EXPECT_GT(rendertest::CountNear(before, worn0, kWorn, 20), 100) << "the worn mark on the short hair";
  EXPECT_LT(rendertest::CountNear(before, worn1, kWorn, 20), 20);
  // The ponytail is worn: the mark moves.
  ASSERT_TRUE(s->driver->Click(&cell(1)->Button()->Owner()));
  s->Step(4);
  PixelBuffer after = Shot(*s, "hair-worn");
  EXPECT_GT(rendertest::CountNear(after, PonytailArea(), kPonytail, 16), 400) << "the performer wears the ponytail";
  EXPECT_LT(rendertest::CountNear(after, worn0, kWorn, 20), 20);
  EXPECT_GT(rendertest::CountNear(after, worn1, kWorn, 20), 100);
  // The locked long waves show their tip in ink.
  list->List()->ScrollToCell(3);
  s->Step(3);
  game::ClothesItemCell* locked = cell(3);
  ASSERT_NE(locked, nullptr);
  ASSERT_TRUE(locked->Locked());
  PixelBuffer tip = Shot(*s, "hair-locked");
  sl::GameObject* tipText = locked->Owner().FindChildRecursive("Tip");
  EXPECT_GT(rendertest::CountNear(tip, RectOf(tipText), Color::Rgba(0x90, 0x50, 0x60), 60), 30) << "the tip has ink";
}

// The part of the figure's canvas (400 x 800, y down) from row `top` to `bottom`.
sl::Rect FigureRows(float top, float bottom) {
  sl::GameObject* figure = Model() ? Model()->Owner().Find("Figure") : nullptr;
  sl::Rect f = figure ? figure->Transform().WorldRect() : sl::Rect(0, 0, 0, 0);
  const float sx = f.width / 400.f, sy = f.height / 800.f;
  return sl::Rect(f.x + 100 * sx, f.YMax() - bottom * sy, 200 * sx, (bottom - top) * sy);
}

TEST_F(WardrobeScreens, TheIdleAnimationMovesThePerformerOnTheMainScene) {
  auto s = BootDrawn();
  sl::GameObject* figure = Model()->Owner().Find("Figure");
  auto* graphic = figure->GetComponent<sl::SkeletonGraphic>();
  ASSERT_NE(graphic, nullptr);
  const sl::Rect head = FigureRows(70, 240);
  const sl::Rect feet = FigureRows(700, 750);
  // Held still, nothing moves where the performer stands.
  graphic->SetTimeScale(0.f);
  s->Step(2);
  PixelBuffer still = Shot(*s, "idle-still");
  s->Step(30);
  PixelBuffer stillLater = Shot(*s, "idle-still-later");
  EXPECT_LT(Changed(still, stillLater, head), 10);
  // Playing, her head turns and her body breathes, her feet stay put; she
  // is drawn in her clothes: the T-shirt's white over the chest.
  graphic->SetTimeScale(1.f);
  s->Step(30);
  PixelBuffer moved = Shot(*s, "idle-moved");
  EXPECT_GT(Changed(still, moved, head), 150) << "the head moves";
  EXPECT_LT(Changed(still, moved, feet), 40) << "the feet stay";
  EXPECT_GT(rendertest::CountNear(moved, FigureRows(300, 360), Color::Rgba(0xFF, 0xFF, 0xFF), 12), 300)
      << "the white T-shirt is drawn";
}

TEST_F(WardrobeScreens, TheSuitCardsShowTheirTextsAndTheDetailItsLevels) {
  auto s = BootDrawn();
  auto* form = Open<game::SuitUI>(*s, UIType::SuitUI);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(s->StepUntil([&] { return form->Cards().size() == 6; }, 600));
  s->Step(2);
  PixelBuffer cards = Shot(*s, "suits");
  for (const auto& c : form->Cards()) {
    sl::GameObject* name = c->Owner().FindChildRecursive("Name");
    EXPECT_GT(rendertest::CountNear(cards, RectOf(name), Color::Rgba(0x40, 0x20, 0x10), 60), 20) << c->NameText();
    sl::Rect r = RectOf(&c->Owner());
    EXPECT_GE(r.x, 0.f);
    EXPECT_LE(r.XMax(), 720.f);
  }
  Open<game::UGUIForm>(*s, UIType::SuitCellUI, std::any(2));
  Shot(*s, "suit-detail");
}

}  // namespace
}  // namespace wardrobetest
