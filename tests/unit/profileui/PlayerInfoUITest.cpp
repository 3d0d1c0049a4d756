// The player card over the shipped layout and tables: every text from a real
// player record, the impression-label line and the rank place, the popularity
// page inside it, and a rename made over the open card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileRig.h"
#include "game/data/IdType.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/player/PlayerModule.h"
#include "game/data/SharedRows.h"
#include "game/popularity/RenQiInterface.h"
#include "game/profileui/ChangeNameUI.h"
#include "game/profileui/PlayerInfoUI.h"
#include "platform/framework/DataTable.h"
#include "platform/text/RichText.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LoopScrollRect.h"

namespace {

using game::IdType;
using game::PlayerInfoUI;
using game::UIType;

// Opens the player card over a prepared profile and reads back the texts by the names of their
// objects. The constructor starts the game modules and loads two cell templates, since the
// popularity page inside the card has a list that takes its cells from the pool. Most tests write
// the profile before opening the card; those that change it afterwards rely on a refresh to bring
// the new value to the screen. The formatting helpers for labels and rank are also called
// directly, without a card.
struct CardRig : profiletest::Rig {
  CardRig() {
    InitGameModules();
    EXPECT_TRUE(LoadCells({"RenQiTreeCell", "HighLadderCell"}));
  }
  PlayerInfoUI* Open() { return OpenNow<PlayerInfoUI>(UIType::PlayerInfoUI); }
  // A missing object or text component gives a marker with the searched name, so the comparison
  // fails with a readable message instead of a null access.
  std::string Shown(PlayerInfoUI& card, const char* name) {
    sl::GameObject* go = card.Owner().FindChildRecursive(name);
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : std::string("<no text ") + name + ">";
  }
  sl::GameObject* Child(PlayerInfoUI& card, const char* name) { return card.Owner().FindChildRecursive(name); }
  const sl::DataTable<game::ImpressionLablePrototype>* Labels() {
    return game::MainGame::DataTable()->GetDataTable<game::ImpressionLablePrototype>();
  }
};

TEST(PlayerInfoUI, TheCardShowsTheRecordsValues) {
  CardRig rig;
  game::PlayerProfile* p = rig.Profile();
  p->ChangeStringValue(IdType::Name, "小星", false, false);
  p->ChangeIntValue(IdType::PopularityLv, 4, false, false);
  p->ChangeIntValue(IdType::LivesLv, 3, false, false);
  p->ChangeIntValue(IdType::PublicPraise, 55, false, false);
  p->ChangeIntValue(IdType::SingingSkills, 12, false, false);
  p->ChangeIntValue(IdType::ActingSkills, 8, false, false);
  p->ChangeIntValue(IdType::EloquenceLV, 5, false, false);
  p->ChangeIntValue(IdType::NetworkValue, 7, false, false);
  // The labels are stored as row ids joined by a bar; ids 3 and 7 become the two label names
  // expected below.
  p->ChangeStringValue(IdType::playerComment, "3|7", false, false);
  auto* card = rig.Open();
  ASSERT_NE(card, nullptr);
  auto* player = rig.modules->GetModule<game::PlayerModule>();
  ASSERT_NE(player, nullptr);

  EXPECT_EQ(rig.Shown(*card, "playerName"), "昵称：小星");
  EXPECT_EQ(rig.Shown(*card, "UID"), "UID：4242");
  EXPECT_EQ(rig.Shown(*card, "IconLevel"), "新人四阶");
  EXPECT_EQ(rig.Shown(*card, "Level"), "直播等级：见习主播Ⅲ");
  EXPECT_EQ(rig.Shown(*card, "Chemistry"), "排名：1");  // no rank list received yet
  // The fan count is computed by the player module, so the expected text asks it instead of
  // holding a fixed number.
  EXPECT_EQ(rig.Shown(*card, "FansCount"), "粉丝：" + std::to_string(player->GetShowFansNum()));
  EXPECT_EQ(rig.Shown(*card, "PublicPraise"), "口碑：55");
  EXPECT_EQ(rig.Shown(*card, "Song"), "唱功：12");
  EXPECT_EQ(rig.Shown(*card, "ActingSkill"), "演技：8");
  EXPECT_EQ(rig.Shown(*card, "Eloquence"), "口才：5");
  EXPECT_EQ(rig.Shown(*card, "Connection"), "人脉：7");
  EXPECT_EQ(rig.Shown(*card, "Comment"), "印象标签：万赞主播,路人缘");

  // The popularity page inside the card is set up and shows the same level.
  ASSERT_NE(card->Page(), nullptr);
  // The page takes its level from the same profile value as the card, set to 4 above.
  EXPECT_EQ(card->Page()->LadderLevel(), 4);
  EXPECT_EQ(rig.Shown(*card, "lowLine"), "300");
  EXPECT_EQ(rig.Shown(*card, "upLine"), "600");
  auto* tree = rig.Child(*card, "treeScrollRect")->GetComponent<sl::LoopScrollRect>();
  EXPECT_GT(tree->BoundCount(), 0u) << "the page's ladder got no cells from the pool";

  // A change while the card is open shows after the refresh event.
  p->ChangeIntValue(IdType::SingingSkills, 40, false, false);
  // The changed value alone is not relied on to redraw the card: the event is fired and a step is
  // run before the text is read again.
  game::MainGame::Event()->Fire(std::make_shared<game::PlayerInfoRefreshDataEventArgs>());
  rig.Step();
  EXPECT_EQ(rig.Shown(*card, "Song"), "唱功：40");
}

TEST(PlayerInfoUI, ImpressionLabelLines) {
  CardRig rig;
  struct Case {
    const char* stored;
    const char* shown;
  };
  // Both -1 and an empty string stand for no labels and leave just the heading. An unknown id also
  // leaves no stray comma, wherever it stands in the list.
  const Case cases[] = {
      {"-1", "印象标签："},
      {"", "印象标签："},
      {"3|7", "印象标签：万赞主播,路人缘"},
      {"7", "印象标签：路人缘"},
      {"3|9999|7", "印象标签：万赞主播,路人缘"},  // an id without a row is left out
      {"9999|3", "印象标签：万赞主播"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(PlayerInfoUI::CommentText(c.stored, rig.Labels()), c.shown);
  }
}

// Stored places count from 0, so 41 is shown as 42, and a negative place means outside the list
// and is shown as 999+.
TEST(PlayerInfoUI, RankPlaces) {
  EXPECT_EQ(PlayerInfoUI::RankText(0), "排名：1");
  EXPECT_EQ(PlayerInfoUI::RankText(-1), "排名：999+");
  EXPECT_EQ(PlayerInfoUI::RankText(41), "排名：42");
}

TEST(PlayerInfoUI, ANameWithMarkupShowsAsTyped) {
  CardRig rig;
  const std::string typed = "<color=#FF0000>红</color><sprite=3>";
  rig.Profile()->ChangeStringValue(IdType::Name, typed, false, false);
  auto* card = rig.Open();
  ASSERT_NE(card, nullptr);
  sl::Text* name = rig.Child(*card, "playerName")->GetComponent<sl::Text>();
  // The label must have rich text switched on, otherwise the markup would be harmless and the test
  // would prove nothing.
  ASSERT_TRUE(name->RichText());
  sl::text::TextStyle style;
  // The parser is given the same setting as the label, so it splits the text with tags in force.
  style.richText = true;
  auto parsed = sl::text::ParseRichText(name->GetText(), style);
  std::string seen;
  // Joining the runs rebuilds what a player sees. A tag that took effect would show up as a sprite
  // or coloured run, and its characters would be missing from the joined text.
  for (const auto& run : parsed.runs) {
    EXPECT_NE(run.kind, sl::text::RunKind::Sprite);
    EXPECT_FALSE(run.colorTagged);
    seen += run.text;
  }
  EXPECT_EQ(seen, "昵称：" + typed);
}

TEST(PlayerInfoUI, ButtonsCloseAndOpenTheRenameForm) {
  CardRig rig;
  auto* card = rig.Open();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(rig.Click(*card, "SafePanel/Panel/ChangeNameBtn"));
  rig.Step(2);
  EXPECT_NE(rig.Form(UIType::ChangeNameUI), nullptr);
  // The rename form lies over the card, so it is closed before the card's own close button is
  // tapped.
  game::UIExtension::CloseUIForm(*rig.ui, UIType::ChangeNameUI);
  rig.Step(2);
  ASSERT_TRUE(rig.Click(*card, "SafePanel/Panel/CloseBtn"));
  rig.Step(30);
  EXPECT_EQ(rig.Form(UIType::PlayerInfoUI), nullptr);
}

TEST(PlayerInfoUI, ARenameOverTheOpenCardUpdatesTheName) {
  CardRig rig;
  rig.Profile()->ChangeStringValue(IdType::Name, "旧名", false, false);
  auto* card = rig.Open();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(rig.Click(*card, "SafePanel/Panel/ChangeNameBtn"));
  rig.Step(2);
  auto* rename = rig.Form<game::ChangeNameUI>(UIType::ChangeNameUI);
  ASSERT_NE(rename, nullptr);
  // The text is set directly because typing is not the subject here, only the way the new name
  // gets back to the card.
  rename->Owner().Find("Panel/InputField")->GetComponent<sl::InputField>()->SetText("新名");
  ASSERT_TRUE(rig.Click(*rename, "Panel/Yes"));
  // Thirty steps leave time for both results: the card taking over the new name and the rename
  // form closing.
  rig.Step(30);
  EXPECT_EQ(rig.Shown(*card, "playerName"), "昵称：新名");
  EXPECT_EQ(rig.Form(UIType::ChangeNameUI), nullptr);
}

}  // namespace
