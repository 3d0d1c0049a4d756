// The wardrobe played as a player plays it, from the main form's button, in
// the whole game on the shipped content: parts, wearing, lock tips of every
// condition kind, sets, the light effect's toggle, backgrounds, a drag that
// scrolls without wearing, and the choice back after a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/mainscreen/AddEffect.h"
#include "game/wardrobe/ChangeClothesItemUI.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "game/wardrobe/ChangeClothesUI.h"
#include "game/wardrobe/ChangeSkinBtn.h"
#include "game/wardrobe/ChangeSkinEvents.h"
#include "game/wardrobe/ClothesItemCell.h"
#include "game/wardrobe/NewClothesTipsUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopScrollRect.h"
#include "tests/unit/wardrobe/PerformerSession.h"

namespace wardrobetest {
namespace {

using game::IdType;
using game::UIType;

// Helpers that reach the lists by clicking as a player would. They wait for forms to finish
// opening or closing, so the steps of a test can follow each other directly.
class WardrobeForms : public PerformerTest {
 protected:
  game::ChangeClothesModule* Clothes() { return game::MainGame::Module()->GetModule<game::ChangeClothesModule>(); }

  // Opens the wardrobe from the main form (once) and one part's list.
  game::ChangeClothesItemUI* OpenPart(Session& s, const char* partButton) {
    // The wardrobe stays open behind the part lists, so only the first call goes through the main
    // form.
    auto* menu = dynamic_cast<game::ChangeClothesUI*>(game::UIExtension::GetUIForm(s.UI(), UIType::ChangeClothesUI));
    if (!menu) {
      // The offline income comes up first for a returning player; it is not what this is about.
      if (game::UIExtension::HasUIForm(s.UI(), UIType::OffLineUiPanel)) {
        game::UIExtension::CloseUIForm(s.UI(), UIType::OffLineUiPanel);
        s.Step(3);
      }
      EXPECT_TRUE(s.driver->Click(s.Main()->Owner().Find("SafePanel/BottomBar/ClothesBtn")));
      EXPECT_TRUE(s.StepUntil([&] {
        menu = dynamic_cast<game::ChangeClothesUI*>(game::UIExtension::GetUIForm(s.UI(), UIType::ChangeClothesUI));
        // The form exists before it has faded in. Waiting for full alpha keeps the next click from
        // coming too early.
        return menu && menu->Alpha() >= 1.f;
      }, 600)) << "the wardrobe did not open";
      // EXPECT does not stop the helper and ASSERT cannot be used in one that returns a value, so
      // a failed opening ends in nullptr and the caller has to check.
      if (!menu) return nullptr;
    }
    game::ChangeClothesItemUI* list = nullptr;
    EXPECT_TRUE(s.driver->Click(menu->Owner().FindChildRecursive(partButton)));
    EXPECT_TRUE(s.StepUntil([&] {
      list = dynamic_cast<game::ChangeClothesItemUI*>(game::UIExtension::GetUIForm(s.UI(), UIType::ChangeClothesItemUI));
      return list && list->Alpha() >= 1.f;
    }, 600)) << partButton << " opened no list";
    s.Step(2);
    return list;
  }
  void CloseList(Session& s, game::ChangeClothesItemUI* list) {
    ASSERT_TRUE(s.driver->Click(list->Owner().FindChildRecursive("CloseBtn")));
    // The next OpenPart looks the list up by its form type, so the closing one must be gone or it
    // would be taken for the new list.
    ASSERT_TRUE(s.StepUntil([&] { return !game::UIExtension::HasUIForm(s.UI(), UIType::ChangeClothesItemUI); }, 600));
  }
  // The cell of entry idx, scrolled into view.
  game::ClothesItemCell* Cell(Session& s, game::ChangeClothesItemUI* list, int idx) {
    // The list is scrolled first because an entry out of view may have no cell. The scroll
    // position stays changed afterwards.
    list->List()->ScrollToCell(idx);
    s.Step(2);
    sl::GameObject* go = list->List()->CellAt(idx);
    // Null if there is still no cell for the entry after the scroll; Titles and Wear check for it.
    return go ? go->GetComponent<game::ClothesItemCell>() : nullptr;
  }
  std::vector<std::string> Titles(Session& s, game::ChangeClothesItemUI* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->EntryCount(); ++i) {
      game::ClothesItemCell* c = Cell(s, list, i);
      // A missing cell still takes its place in the result, so the indices match the entries and
      // the comparison shows where the gap is.
      out.push_back(c ? c->Title() : "<none>");
    }
    return out;
  }
  bool Wear(Session& s, game::ChangeClothesItemUI* list, int idx) {
    game::ClothesItemCell* c = Cell(s, list, idx);
    // False also covers an entry without a button, so a test that asserts on Wear fails here
    // instead of crashing.
    if (!c || !c->Button()) return false;
    bool ok = s.driver->Click(&c->Button()->Owner());
    s.Step(4);
    // True means only that the click was delivered. Whether the piece is worn has to be read from
    // the record, the model or the marks.
    return ok;
  }
};

TEST_F(WardrobeForms, APlayerWearsPiecesSetsLightsAndBackgroundsAndSeesEveryLock) {
  {
    auto s = Boot();
    game::PlayerProfile* p = s->Profile();
    auto* clothes = Clothes();
    ASSERT_NE(clothes, nullptr);
    // Earned meanwhile (as rewards do): the ponytail, the starlight effect,
    // the practice room, and both pieces of the starlight set.
    for (int id : {2, 52, 42, 4, 71}) clothes->UnlockSkin(id, false, false);

    // Hair: free and unlocked first, the locked ones with their tips.
    auto* list = OpenPart(*s, "HairBtn");
    ASSERT_NE(list, nullptr);
    // The player owns the first three, the default hair and two unlocked above. The locked one
    // comes last.
    EXPECT_EQ(Titles(*s, list), (std::vector<std::string>{"清爽短发", "元气马尾", "星光编发", "大波浪卷发"}));
    EXPECT_TRUE(Cell(*s, list, 0)->Worn());
    EXPECT_FALSE(Cell(*s, list, 1)->Locked());
    EXPECT_TRUE(Cell(*s, list, 3)->Locked());
    EXPECT_EQ(Cell(*s, list, 3)->TipText(), "发型部件等级到达Lv15后解锁");

    // A drag over a wear button scrolls the strip and wears nothing.
    game::ClothesItemCell* second = Cell(*s, list, 1);
    // Fetching the cell scrolled the strip, so it is put back to the start to give the drag a
    // known offset to move away from.
    list->List()->SetScrollOffset(0);
    s->Step(2);
    const float before = list->List()->ScrollOffset();
    // The press begins in the middle of the wear button, the one place where a drag could be
    // mistaken for a tap.
    s->driver->DragAt(sl::UITestDriver::CentreOf(second->Button()->Owner()), {-200, 0}, 6);
    s->Step(3);
    EXPECT_NE(list->List()->ScrollOffset(), before);
    // The record still names the hair the player began with.
    EXPECT_EQ(p->GetStringValue(IdType::HairSkin), "BaiT_toufa");

    // Wearing the ponytail: the model, the record and the marks follow.
    ASSERT_TRUE(Wear(*s, list, 1));
    EXPECT_EQ(p->GetStringValue(IdType::HairSkin), "toufa_mawei");
    EXPECT_EQ(SlotShows("hair_back"), "hair_back/toufa_mawei");
    EXPECT_TRUE(Cell(*s, list, 1)->Worn());
    EXPECT_FALSE(Cell(*s, list, 0)->Worn());
    CloseList(*s, list);

    // The other kinds of lock.
    struct Lock {
      const char* part;
      const char* title;
      const char* tip;
    } locks[] = {{"HairBtn", "大波浪卷发", "发型部件等级到达Lv15后解锁"},
                 {"ClothesBtn", "星夜礼服", "完成主线第3章后解锁"},
                 {"ClothesBtn", "舞台演出服", "舞台女王1级后解锁"},
                 {"EaringBtn", "爱心耳坠", "穆青禾好感度等级到达Lv2后解锁"},
                 {"Lighting", "彩带飘落", "看广告3次后解锁"}};
    // The five rows cover a part's level, a finished story chapter, a suit's level, an affection
    // level and a number of watched ads. Each has its own wording of the tip.
    for (const Lock& l : locks) {
      SCOPED_TRACE(l.title);
      list = OpenPart(*s, l.part);
      ASSERT_NE(list, nullptr);
      bool seen = false;
      for (int i = 0; i < list->EntryCount(); ++i) {
        game::ClothesItemCell* c = Cell(*s, list, i);
        // Found by title, not by index, so the order of the list does not matter here.
        if (c->Title() != l.title) continue;
        seen = true;
        EXPECT_TRUE(c->Locked());
        // A locked entry hides its wear button altogether, which leaves nothing to tap.
        EXPECT_FALSE(c->Button()->Owner().ActiveSelf());
        EXPECT_EQ(c->TipText(), l.tip);
      }
      // Without this, a title missing from the list would skip all the checks above and still
      // pass.
      EXPECT_TRUE(seen);
      CloseList(*s, list);
    }

    // A set: one announcement, one skin change per piece, and its mark.
    int used = 0, changed = 0;
    std::string usedName;
    // The address of the counter serves as the owner key, by which the subscription is removed
    // further down.
    game::MainGame::Event()->Subscribe(game::SkinUsedEventArgs::EventId(), &used, [&](const sl::GameEventArgs& e) {
      ++used;
      usedName = static_cast<const game::SkinUsedEventArgs&>(e).SkinName;
    });
    game::MainGame::Event()->Subscribe(game::ChangeSkinEventArgs::EventId(), &changed,
                                       [&](const sl::GameEventArgs&) { ++changed; });
    list = OpenPart(*s, "Suit");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Titles(*s, list)[1], "星光少女");
    ASSERT_TRUE(Wear(*s, list, 1));
    EXPECT_EQ(used, 1);
    EXPECT_EQ(usedName, "星光少女");
    // The set has two pieces, so there are two skin changes but a single announcement under the
    // set's name.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(SlotShows("hair_front"), "hair_front/toufa_xingguang");
    EXPECT_EQ(SlotShows("headwear"), "headwear/taozhuang_xingguang");
    // The set's second piece is recorded as a hair accessory, although it is shown in the headwear
    // slot.
    EXPECT_EQ(p->GetStringValue(IdType::HairAccessorySkin), "taozhuang_xingguang");
    EXPECT_TRUE(Cell(*s, list, 1)->Worn());
    EXPECT_FALSE(Cell(*s, list, 0)->Worn());
    CloseList(*s, list);
    // The handlers hold references to locals of this block, and the session outlives those locals,
    // so the handlers must go before the block ends.
    game::MainGame::Event()->UnsubscribeOwner(&used);
    game::MainGame::Event()->UnsubscribeOwner(&changed);
    // Drawn again, a set with a suit piece still shows as worn.
    list = OpenPart(*s, "Suit");
    // The list was closed and opened again, so this mark comes from what is worn and not from the
    // tap.
    EXPECT_TRUE(Cell(*s, list, 1)->Worn());
    CloseList(*s, list);

    // The light effect: on, and a second tap takes it off again.
    list = OpenPart(*s, "Lighting");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Titles(*s, list), (std::vector<std::string>{"无光效", "星光闪烁", "彩带飘落"}));
    game::AddEffect* holder = s->Stage()->GetAddEffect();
    ASSERT_TRUE(Wear(*s, list, 1));
    ASSERT_NE(holder->Effgo(), nullptr);
    EXPECT_EQ(holder->Effgo()->Name(), "Fx_Xingguang");
    EXPECT_EQ(p->GetStringValue(IdType::LightingSkin), "Fx_Xingguang");
    EXPECT_TRUE(Cell(*s, list, 1)->Worn());
    EXPECT_FALSE(Cell(*s, list, 0)->Worn());
    // Tapping the worn effect again is a toggle; for hair or a set there is no such case in this
    // test.
    ASSERT_TRUE(Wear(*s, list, 1));
    EXPECT_EQ(holder->Effgo(), nullptr);
    // "0" is recorded when no effect is on, and the mark moves to the first entry, which stands
    // for no effect.
    EXPECT_EQ(p->GetStringValue(IdType::LightingSkin), "0");
    EXPECT_FALSE(Cell(*s, list, 1)->Worn()) << "a removed effect is not worn";
    EXPECT_TRUE(Cell(*s, list, 0)->Worn());
    CloseList(*s, list);

    // A background.
    list = OpenPart(*s, "SceneBtn");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Cell(*s, list, 1)->Title(), "练习室");
    ASSERT_TRUE(Wear(*s, list, 1));
    auto* bg = s->Stage()->MainCanvas()->Find("MainGameBg")->GetComponent<sl::Image>();
    EXPECT_EQ(bg->Sprite(), "Assets/GameResources/Textures/SceneTextures/2.png");
    // The record keeps the short name, from which the full texture path with folder and extension
    // is made.
    EXPECT_EQ(p->GetStringValue(IdType::SceneSkin), "SceneTextures/2");
    EXPECT_TRUE(Cell(*s, list, 1)->Worn());
    CloseList(*s, list);

    // Back to the ponytail for the restart.
    list = OpenPart(*s, "HairBtn");
    // Hair from outside the set replaces only the set's hair. Its headwear stays on, which the
    // checks after the restart rely on.
    ASSERT_TRUE(Wear(*s, list, 1));
    CloseList(*s, list);
    // The choices have to be synced before the block destroys this session, since the second boot
    // starts from what was stored.
    Sync(*s);
  }
  auto s = Boot();
  EXPECT_EQ(SlotShows("hair_back"), "hair_back/toufa_mawei");
  EXPECT_EQ(SlotShows("headwear"), "headwear/taozhuang_xingguang");
  s->Step(3);
  auto* bg = s->Stage()->MainCanvas()->Find("MainGameBg")->GetComponent<sl::Image>();
  EXPECT_EQ(bg->Sprite(), "Assets/GameResources/Textures/SceneTextures/2.png");
  // This boot is a returning player's, so the offline income form may be in front; OpenPart closes
  // it first.
  auto* list = OpenPart(*s, "HairBtn");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Cell(*s, list, 1)->Worn());
}

TEST_F(WardrobeForms, ExpressionsListNothingAndTheListClosesOnItsBackground) {
  auto s = Boot();
  auto* list = OpenPart(*s, "HairBtn");
  ASSERT_NE(list, nullptr);
  // A tap beside the strip closes it.
  // The strip fills less than the lower half of the screen.
  sl::GameObject* mask = list->Owner().Find("mask");
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(s->driver->Click(mask));
  EXPECT_TRUE(s->StepUntil([&] { return !game::UIExtension::HasUIForm(s->UI(), UIType::ChangeClothesItemUI); }, 600));
  // Opened directly, with the part passed as a std::any. The form gets it back only by asking for
  // exactly the type stored, so it must be an ItemType and not a plain number.
  game::UIExtension::OpenUIForm(s->UI(), UIType::ChangeClothesItemUI, std::any(game::ChangeSkin::ItemType::Expression));
  game::ChangeClothesItemUI* form = nullptr;
  ASSERT_TRUE(s->StepUntil([&] {
    form = dynamic_cast<game::ChangeClothesItemUI*>(game::UIExtension::GetUIForm(s->UI(), UIType::ChangeClothesItemUI));
    return form != nullptr;
  }, 600));
  s->Step(2);
  // No pieces are listed for this part, and an empty list must still open as a form.
  EXPECT_EQ(form->EntryCount(), 0);
}

}  // namespace
}  // namespace wardrobetest

namespace wardrobetest {
namespace {

TEST_F(WardrobeForms, ASetNamingClothesThatDoNotExistWearsTheRestInItsOrder) {
  // The table is changed in a private copy, so the content used by other tests stays as it is.
  fs::path content = dir.path / "content";
  fs::copy(SuiteContent(), content, fs::copy_options::recursive);
  const fs::path table = content / "Assets/GameResources/DataTables/ChangeClothesPlus.txt";
  std::string text;
  {
    // Binary mode keeps the line endings as they are, so nothing but the edited row changes.
    std::ifstream in(table, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The pieces 1|11 become 11|999|1: turned round, with an id in the middle that does not exist.
  // The tabs on both sides tie the match to whole columns.
  const std::string from = "\t初心套装\t1|11\t", to = "\t初心套装\t11|999|1\t";
  // If the row is missing the test stops here, because replace would throw when given npos as a
  // position.
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), to);
  // The temporary stream is destroyed at the end of this statement, so the file is complete before
  // the game boots from it.
  std::ofstream(table, std::ios::binary | std::ios::trunc) << text;

  auto s = Boot(content);
  // Other clothes and other hair go on first. Otherwise the set might already be worn, and wearing
  // it would prove nothing.
  Model()->Equip("yifu_weiyi", game::ChangeSkin::ItemType::Clothes);
  Model()->Equip("toufa_juanfa", game::ChangeSkin::ItemType::Hair);
  s->Step(2);
  int changed = 0;
  // Subscribed after the two calls to Equip, so their changes are not counted with those of the
  // set.
  game::MainGame::Event()->Subscribe(game::ChangeSkinEventArgs::EventId(), &changed,
                                     [&](const sl::GameEventArgs&) { ++changed; });
  sl::Log::SetCaptureEnabled(true);
  // Cleared just before the list is opened, so the warning about 999 found below was logged from
  // here on.
  sl::Log::ClearCaptured();
  auto* list = OpenPart(*s, "Suit");
  ASSERT_NE(list, nullptr);
  game::ClothesItemCell* set = Cell(*s, list, 0);
  ASSERT_EQ(set->Title(), "初心套装");
  EXPECT_TRUE(sl::Log::CapturedContains("999", sl::LogLevel::Warning));
  // The unknown id is left out and makes no empty entry, so two of the three pieces remain.
  ASSERT_EQ(set->Button()->suitSkinDic.size(), 2u);
  EXPECT_EQ(set->Button()->suitSkinDic[0].first, "BaiT_yifu") << "the set's own order";
  EXPECT_EQ(set->Button()->suitSkinDic[1].first, "BaiT_toufa");
  ASSERT_TRUE(Wear(*s, list, 0));
  // One change for each piece that exists; the dropped id causes none.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(SlotShows("clothes"), "clothes/BaiT_yifu");
  EXPECT_EQ(SlotShows("hair_back"), "hair_back/BaiT_toufa");
  // Log capture is global, so it is switched off again for the tests that follow.
  sl::Log::SetCaptureEnabled(false);
  game::MainGame::Event()->UnsubscribeOwner(&changed);
}

TEST_F(WardrobeForms, TheNewClothesPopupNamesTheItemAndClosesOnEitherButton) {
  auto s = Boot();
  for (const char* button : {"OkBtn", "CloseBtn"}) {
    // The id of the clothes travels as an int; the popup looks up the name it shows from it.
    game::UIExtension::OpenUIForm(s->UI(), UIType::NewClothesTipsUI, std::any(12));
    game::NewClothesTipsUI* popup = nullptr;
    ASSERT_TRUE(s->StepUntil([&] {
      popup = dynamic_cast<game::NewClothesTipsUI*>(game::UIExtension::GetUIForm(s->UI(), UIType::NewClothesTipsUI));
      return popup && popup->Alpha() >= 1.f;
    }, 600));
    EXPECT_EQ(popup->MessageText(), "您已获得\"休闲卫衣\"，可在[换装]界面中查看并更换");
    ASSERT_TRUE(s->driver->Click(popup->Owner().FindChildRecursive(button)));
    // The popup must be gone before the next round, or the lookup there could return this one and
    // not the newly opened one.
    EXPECT_TRUE(s->StepUntil([&] { return !game::UIExtension::HasUIForm(s->UI(), UIType::NewClothesTipsUI); }, 600))
        << button;
  }
}

}  // namespace
}  // namespace wardrobetest
