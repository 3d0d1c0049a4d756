// The suit collection and a suit's detail played from the main form's suit
// button, in the whole game on the shipped content: cards with their levels
// and fragments, a level-up refused for want of fragments, a level-up that
// spends them once, grants the bonus and unlocks clothes, and the cards
// redrawn when the detail closes.
#include <gtest/gtest.h>

#include "game/data/WardrobeRows.h"
#include "game/ui/UGUIForm.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "game/wardrobe/SuitCellUI.h"
#include "game/wardrobe/SuitCellUICell.h"
#include "game/wardrobe/SuitItemCell.h"
#include "game/wardrobe/SuitProfile.h"
#include "game/wardrobe/SuitUI.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "tests/unit/wardrobe/PerformerSession.h"

namespace wardrobetest {
namespace {

using game::IdType;
using game::UIType;

class SuitForms : public PerformerTest {
 protected:
  game::SuitUIModule* Suits() { return game::MainGame::Module()->GetModule<game::SuitUIModule>(); }
  game::SuitProfile* Record() {
    return game::MainGame::GetSvrData()->Get<game::SuitProfile>(game::UserDataType::SuitProfile);
  }
  template <class T>
  T* Form(Session& s, UIType type) {
    return dynamic_cast<T*>(game::UIExtension::GetUIForm(s.UI(), type));
  }
  static std::string TextIn(game::UGUIForm* form, const char* name) {
    sl::GameObject* go = form ? form->Owner().FindChildRecursive(name) : nullptr;
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : std::string("<none>");
  }
  // The message of the dialog on screen, confirmed; empty when none is up.
  std::string ConfirmDialog(Session& s) {
    auto* dialog = Form<game::UGUIForm>(s, UIType::DialogForm);
    if (!dialog) return {};
    std::string message = TextIn(dialog, "Message");
    EXPECT_TRUE(s.driver->Click(dialog->Owner().Find("Modes/Mode1/Confirm")));
    EXPECT_TRUE(s.StepUntil([&] { return !game::UIExtension::HasUIForm(s.UI(), UIType::DialogForm); }, 600));
    return message;
  }
  game::SuitItemCell* Card(game::SuitUI* form, int type) {
    for (const auto& c : form->Cards()) {
      if (c.Get() && c->SuitType() == type) return c.Get();
    }
    return nullptr;
  }
  game::SuitCellUI* OpenDetail(Session& s, game::SuitUI* form, int type) {
    EXPECT_TRUE(s.driver->Click(&Card(form, type)->Owner()));
    game::SuitCellUI* detail = nullptr;
    EXPECT_TRUE(s.StepUntil([&] {
      detail = Form<game::SuitCellUI>(s, UIType::SuitCellUI);
      return detail && detail->Alpha() >= 1.f;
    }, 600));
    s.Step(2);
    return detail;
  }
  std::vector<bool> Reached(Session& s, game::SuitCellUI* detail) {
    std::vector<bool> out;
    s.Step(2);
    for (const auto& [idx, go] : detail->List()->BoundCells()) {
      auto* cell = go->GetComponent<game::SuitCellUICell>();
      out.push_back(cell && cell->Reached());
    }
    return out;
  }
};

TEST_F(SuitForms, CardsAndDetailShowLevelsAndFragmentsAndLevelUpSpendsThemOnce) {
  auto s = Boot();
  game::SuitUIModule* suits = Suits();
  game::SuitProfile* record = Record();
  ASSERT_TRUE(suits && record);
  // Suit 3 at its top level, suit 1 at level 1, four fragments of suit 2.
  for (int i = 0; i < 3; ++i) record->AddSuitLevelByType(3);
  record->AddSuitLevelByType(1);
  ASSERT_TRUE(suits->AddSuitDebrisCount(2, 4));

  if (game::UIExtension::HasUIForm(s->UI(), UIType::OffLineUiPanel)) {
    game::UIExtension::CloseUIForm(s->UI(), UIType::OffLineUiPanel);
    s->Step(3);
  }
  ASSERT_TRUE(s->driver->Click(s->Main()->Owner().Find("SafePanel/BottomBar/SuitBtn")));
  game::SuitUI* form = nullptr;
  ASSERT_TRUE(s->StepUntil([&] {
    form = Form<game::SuitUI>(*s, UIType::SuitUI);
    return form && form->Cards().size() == 6 && form->Alpha() >= 1.f;
  }, 600));
  EXPECT_EQ(Card(form, 1)->Owner().Name(), "套装1");
  EXPECT_EQ(Card(form, 2)->NameText(), "甜心学院");
  EXPECT_EQ(Card(form, 2)->LevelText(), "等级0");
  EXPECT_EQ(Card(form, 2)->CountText(), "4/10");
  EXPECT_FLOAT_EQ(Card(form, 2)->Slider()->MaxValue(), 10.f);
  EXPECT_FLOAT_EQ(Card(form, 2)->Slider()->Value(), 4.f);
  EXPECT_EQ(Card(form, 2)->NextLevelText(), "下一级：解锁甜心蝴蝶结");
  EXPECT_EQ(Card(form, 3)->CountText(), "max/max");
  EXPECT_EQ(Card(form, 3)->NextLevelText(), "已升到最高级");

  // Suit 1's next level brings a bonus; the unlock it heads for is level 3's.
  game::SuitCellUI* detail = OpenDetail(*s, form, 1);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->TextOf("Title"), "星光少女");
  EXPECT_EQ(detail->TextOf("Message"), "升至等级3可解锁：解锁星光发饰，发型收益+25%");
  EXPECT_EQ(Reached(*s, detail), (std::vector<bool>{true, false, false}));
  ASSERT_TRUE(s->driver->Click(detail->Owner().FindChildRecursive("CloseBtn")));
  ASSERT_TRUE(s->StepUntil([&] { return !game::UIExtension::HasUIForm(s->UI(), UIType::SuitCellUI); }, 600));

  // Suit 2 without enough fragments: the dialog, nothing spent.
  detail = OpenDetail(*s, form, 2);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->TextOf("Level"), "等级0");
  EXPECT_EQ(detail->TextOf("Count"), "4/10");
  EXPECT_EQ(detail->TextOf("Message"), "升至等级1可解锁：解锁甜心蝴蝶结");
  ASSERT_TRUE(s->driver->Click(detail->Owner().FindChildRecursive("LevelUpBtn")));
  s->Step(20);
  auto* dialog = Form<game::UGUIForm>(*s, UIType::DialogForm);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextIn(dialog, "Message"), "碎片不足");
  ASSERT_TRUE(s->driver->Click(dialog->Owner().Find("Back")) || s->driver->Click(dialog->Owner().Find("mask")));
  ASSERT_TRUE(s->StepUntil([&] { return !game::UIExtension::HasUIForm(s->UI(), UIType::DialogForm); }, 600));
  EXPECT_EQ(record->GetSuitLevelByType(2), 0);
  EXPECT_EQ(suits->GetSuitDebrisCountByType(2), 4);

  // With enough: one level, the fragments spent once, the clothes unlocked.
  ASSERT_TRUE(suits->AddSuitDebrisCount(2, 26));
  ASSERT_TRUE(s->driver->Click(detail->Owner().FindChildRecursive("LevelUpBtn")));
  s->Step(20);
  EXPECT_EQ(ConfirmDialog(*s), "套装等级升级");
  EXPECT_EQ(record->GetSuitLevelByType(2), 1);
  EXPECT_EQ(suits->GetSuitDebrisCountByType(2), 20);
  auto* clothes = game::MainGame::Module()->GetModule<game::ChangeClothesModule>();
  EXPECT_TRUE(clothes->CheckUnlockSkin(72)) << "甜心蝴蝶结 unlocks at suit 2 level 1";
  EXPECT_EQ(detail->TextOf("Level"), "等级1");
  EXPECT_EQ(detail->TextOf("Count"), "20/20");
  EXPECT_EQ(detail->TextOf("Message"), "") << "no level above carries an icon";
  EXPECT_EQ(Reached(*s, detail), (std::vector<bool>{true, false, false}));

  // The next level carries the clothes item's income bonus.
  ASSERT_TRUE(s->driver->Click(detail->Owner().FindChildRecursive("LevelUpBtn")));
  s->Step(20);
  EXPECT_EQ(ConfirmDialog(*s), "套装等级升级");
  EXPECT_EQ(record->GetSuitLevelByType(2), 2);
  EXPECT_EQ(suits->GetSuitDebrisCountByType(2), 0);
  EXPECT_FLOAT_EQ(record->GetSuitItemAddCoinByType(IdType::ClothesLevel), 0.10f);
  EXPECT_EQ(Reached(*s, detail), (std::vector<bool>{true, true, false}));

  // Closing the detail redraws the cards.
  ASSERT_TRUE(s->driver->Click(detail->Owner().FindChildRecursive("CloseBtn")));
  ASSERT_TRUE(s->StepUntil([&] { return !game::UIExtension::HasUIForm(s->UI(), UIType::SuitCellUI); }, 600));
  s->Step(3);
  EXPECT_EQ(Card(form, 2)->LevelText(), "等级2");
  EXPECT_EQ(Card(form, 2)->CountText(), "0/40");
}

}  // namespace
}  // namespace wardrobetest
