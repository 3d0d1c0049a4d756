// A gift code redeemed from the main form's settings button, against the
// local game server: once the settings form is closed, the main form shows
// what the pack gave (likes, the live-room bar, the popularity level name).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/data/SharedRows.h"
#include "game/tools/ToolsComponent.h"
#include "platform/framework/DataTableManager.h"
#include "platform/ui/InputField.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace {

using game::IdType;
using game::UIType;
using mainscreentest::MainScreenTest;

game::UGUIForm* FormOf(mainscreentest::Session& s, UIType type) { return game::UIExtension::GetUIForm(s.UI(), type); }

bool ConfirmDialog(mainscreentest::Session& s) {
  for (sl::UIForm* f : s.UI().GetAllLoadedUIForms()) {
    if (f->UIFormAssetName().find("DialogForm") == std::string::npos || !f->Logic()) continue;
    sl::GameObject* ok = f->Logic()->Owner().Find("Modes/Mode1/Confirm");
    if (ok && ok->ActiveInHierarchy()) return s.driver->Click(ok);
  }
  return false;
}

// STAGELIGHT grants pack 1: 5K coins, 20 stamina, 100 likes.
TEST_F(MainScreenTest, AGiftCodesLikesShowOnTheMainFormOnceTheSettingsClose) {
  auto s = Boot();
  game::UIExtension::CloseUIForm(s->UI(), UIType::OffLineUiPanel);  // the returning player's income panel
  s->Seconds(0.5);
  game::PlayerProfile* p = s->Profile();
  ASSERT_NE(p, nullptr);
  p->ChangeIntValue(IdType::LikesNum, 20, true, false);
  p->ChangeIntValue(IdType::PopularityLv, 1, true, false);
  p->ChangeIntValue(IdType::LivesLv, 2, true, false);
  ASSERT_TRUE(s->driver->Click(s->Main()->Owner().Find("SafePanel/Top/OptionBtn")));
  ASSERT_TRUE(s->StepUntil([&] {
    auto* f = FormOf(*s, UIType::OptionsUI);
    return f && f->Available() && f->Alpha() >= 1.f;
  }, 600));
  sl::GameObject* options = &FormOf(*s, UIType::OptionsUI)->Owner();
  options->Find("Panel/ExchangeCode")->GetComponent<sl::InputField>()->SetText("STAGELIGHT");
  ASSERT_TRUE(s->driver->Click(options->Find("Panel/ExchangeBtn")));
  ASSERT_TRUE(s->StepUntil([&] { return ConfirmDialog(*s); }, 3000)) << "no answer to the code";
  s->Step(30);
  ASSERT_EQ(p->GetIntValue(IdType::LikesNum), 120);
  // Every dialog the pack brings (its own answer, a title earned by the likes) is answered first.
  ASSERT_TRUE(s->StepUntil([&] {
    if (ConfirmDialog(*s)) return false;
    auto* options = FormOf(*s, UIType::OptionsUI);
    return options && s->driver->Click(options->Owner().Find("Panel/CloseBtn"));
  }, 1200));
  ASSERT_TRUE(s->StepUntil([&] { return FormOf(*s, UIType::OptionsUI) == nullptr; }, 600));
  s->Step(30);

  auto* tools = game::MainGame::Tools();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(s->TextAt(game::MainUI::kLevelSliderCount), tools->ChangeIntToString(120.f, 0));
  const auto* live = game::MainGame::DataTable()->GetDataTable<game::ZhiBoJianlevelPrototype>()->GetDataRow(
      p->GetIntValue(IdType::LivesLv));
  ASSERT_NE(live, nullptr);
  const double x = std::clamp((120.0 - live->dianzanxiaxian) / (live->dianzanshangxian - live->dianzanxiaxian), 0.0, 1.0);
  char bar[32];
  std::snprintf(bar, sizeof bar, "%.2f%%", x * 100.0);
  EXPECT_EQ(s->TextAt(game::MainUI::kLevelSliderNum), bar);
  // 120 likes pass the first popularity bound (50): the level name follows.
  ASSERT_GT(p->GetIntValue(IdType::PopularityLv), 1);
  const auto* level = game::MainGame::DataTable()->GetDataTable<game::RenQiDengJiPrototype>()->GetDataRow(
      p->GetIntValue(IdType::PopularityLv));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(s->TextAt(game::MainUI::kChengHao), level->name);
}

}  // namespace
