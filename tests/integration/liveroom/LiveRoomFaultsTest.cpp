// The live room where its tables, records or timing are not what it
// expects: a favour level without width, chat tables smaller than the
// chat's ranges and ids with gaps, names with markup, stored grade lists of
// the wrong length, a level reached without the gift form, and the fans
// figure after the live-room level moved.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"
#include "game/tools/ToolsComponent.h"
#include "game/liveroom/MQHMainUI.h"
#include "game/liveroom/MQHMessage.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/core/Random.h"
#include "platform/skeleton/SkeletonInstance.h"
#include "tests/integration/liveroom/LiveRoomSession.h"

namespace liveroomtest {
namespace {

namespace fs = std::filesystem;
using game::IdType;
using game::UIType;

class LiveRoomFaults : public mainscreentest::MainScreenTest {
 protected:
  static void EnterRoom(Session& s) {
    if (s.StepUntil([] { return Up(UIType::OffLineUiPanel); }, 120)) {
      ASSERT_TRUE(s.driver->Click(At(UIType::OffLineUiPanel, "GetBtn")));
      ASSERT_TRUE(s.StepUntil([] { return Form(UIType::OffLineUiPanel) == nullptr; }, 600));
    }
    ASSERT_TRUE(s.driver->Click(s.Main()->Owner().Find("SafePanel/RightBar/GoToMQH")));
    ASSERT_TRUE(s.StepUntil([] { return Up(UIType::MQHMainUI) && Form(UIType::MQHMainUI)->Alpha() >= 1.f; }, 600));
  }
  static void LeaveRoom(Session& s) {
    ASSERT_TRUE(s.driver->Click(At(UIType::MQHMainUI, "BackBtn")));
    ASSERT_TRUE(s.StepUntil([] { return Gone(UIType::MQHMainUI); }, 600));
  }
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST(LiveRoomFavourBar, PercentOfTheLevelRoundsHalfToEvenAndALevelWithoutWidthIsFull) {
  struct Case {
    int value, min, max;
    const char* text;
  };
  for (Case c : {Case{100, 100, 300, "0%"}, Case{200, 100, 300, "50%"}, Case{300, 100, 300, "100%"},
                 Case{1, 0, 200, "0%"} /* 0.5 % rounds to even */, Case{3, 0, 200, "2%"} /* 1.5 % */,
                 Case{999, 0, 100, "100%"}, Case{-5, 0, 100, "0%"}, Case{50, 70, 70, "100%"},
                 Case{50, 80, 70, "100%"}}) {
    EXPECT_EQ(game::MQHMainUI::PercentText(c.value, c.min, c.max), c.text) << c.value << " in " << c.min << ".." << c.max;
  }
}

TEST_F(LiveRoomFaults, SmallChatTablesWithGapsAndNamesWithMarkupNeverBreakTheChat) {
  // A content copy whose chat tables are smaller than the chat's ranges,
  // with ids that have gaps, and whose names carry markup.
  fs::path content = dir.path / "content";
  fs::copy(SuiteContent(), content, fs::copy_options::recursive);
  const fs::path tables = content / "Assets/GameResources/DataTables";
  Write(tables / "FakeUserFirstName.txt", "#\tt\n#\tId\tFakeUserFirstName\n#\tint\tstring\n#\tx\n\t5\t<color=red>红\n\t9\t{0}蓝\n");
  Write(tables / "FakeUserLastName.txt", "#\tt\n#\tId\tFakeUserLastName\n#\tint\tstring\n#\tx\n\t40\t猫\n");
  Write(tables / "BulletChatMuYuanZhou.txt",
        "#\tt\n#\tId\tbulletChat\n#\tint\tstring\n#\tx\n\t3\t{0}加油\n\t7\t好看\n");
  auto s = Boot(content);
  s->Profile()->ChangeStringValue(IdType::Name, "<b>星{1}", true, false);
  EnterRoom(*s);
  auto* chat = FormAs<game::MQHMainUI>(UIType::MQHMainUI)->messageBoardUI();
  ASSERT_NE(chat, nullptr);
  sl::Random seeded(7);
  chat->SetRandom(&seeded);
  s->Seconds(5.05);
  const auto& lines = game::MQHMessage::messageList();
  ASSERT_GE(lines.size(), 8u);
  bool sawPlayer = false;
  for (int i = 0; i < 300; ++i) {
    std::string line = chat->RandomLine(i % 2 == 0);
    // Names come from the rows there are, their markup shown as typed.
    EXPECT_EQ(line.find("<color=red>红"), std::string::npos) << line;
    EXPECT_EQ(line.find("<b>"), std::string::npos) << line;
    EXPECT_TRUE(line.find("猫") != std::string::npos) << line;
    if (line.find("加油") != std::string::npos) {
      // "{0}" is the player's name, put in literally ("{1}" stays).
      EXPECT_NE(line.find("星{1}加油"), std::string::npos) << line;
      sawPlayer = true;
    }
  }
  EXPECT_TRUE(sawPlayer);
}

TEST_F(LiveRoomFaults, ALevelReachedOutsideTheGiftFormIsGrantedAndAnnouncedWhenTheRoomOpens) {
  auto s = Boot();
  Ears ears;
  game::MQHProfile* mqh = Celebrity();
  ASSERT_EQ(mqh->LoveCountId, 1);
  auto* suits = game::MainGame::Module()->GetModule<game::SuitUIModule>();
  const auto* piece = game::MainGame::Tools()->GetCurPieceConfig(s->Profile()->GetIntValue(IdType::StarExchangetimes));
  ASSERT_NE(piece, nullptr);
  const int fragments = suits->GetSuitDebrisCountByType(piece->type);
  // Favour past two bounds, as a story or an older version might leave it.
  mqh->LoveSlider = Level(3)->HaoGanDuPoint1 + 1;
  EnterRoom(*s);
  EXPECT_EQ(mqh->LoveCountId, 3);
  s->Step(2);
  EXPECT_EQ(ears.levelUps, 2);
  EXPECT_EQ(suits->GetSuitDebrisCountByType(piece->type), fragments + 2);
  EXPECT_GE(ears.Dots(game::MQHAnaDataModule::kQuotationRedDot), 1);
  EXPECT_GE(ears.Dots(game::MQHAnaDataModule::kVideoRedDot), 1);
  EXPECT_TRUE(Dialogs().empty()) << "a silent level-up opens no dialog";
  EXPECT_EQ(TextOf(UIType::MQHMainUI, "LoveCount"), Level(3)->HaoGanDuLevel);
  // The celebrity's figure wears her body and smiling face.
  auto* figure = FormAs<game::MQHMainUI>(UIType::MQHMainUI)->Figure();
  ASSERT_NE(figure, nullptr);
  ASSERT_NE(figure->GetAttachment("face"), nullptr);
  EXPECT_EQ(figure->GetAttachment("face")->name, "face_weixiao");
  EXPECT_EQ(figure->CurrentSkin()->Name(), "character-base");

  // The fans figure follows the live-room level at the next opening.
  LeaveRoom(*s);
  const int lv = s->Profile()->GetIntValue(IdType::LivesLv);
  s->Profile()->ChangeIntValue(IdType::LivesLv, lv + 1, true, false);
  EnterRoom(*s);
  auto* levels = game::MainGame::DataTable()->GetDataTable<game::ZhiBoJianlevelPrototype>();
  EXPECT_EQ(TextOf(UIType::MQHMainUI, "FansCount"), levels->GetDataRow(lv + 1)->muqinghefensi);

  // A restart takes nothing again.
  s.reset();
  s = Boot();
  EXPECT_EQ(Celebrity()->LoveCountId, 3);
  Ears again;
  EnterRoom(*s);
  s->Step(2);
  EXPECT_EQ(again.levelUps, 0);
}

TEST_F(LiveRoomFaults, StoredGradesOfAnotherLengthAreKeptByPositionAndNeverReadPastTheirEnd) {
  {
    auto s = Boot();
    game::MQHProfile* mqh = Celebrity();
    // Fewer grades than quotations, and even fewer read flags.
    mqh->AnaGradeList = "88|71";
    mqh->IsReadList = "1";
    game::MainGame::GetSvrData()->Save(game::UserDataType::MQHProfile);
    s->Step(2);
  }
  {
    auto s = Boot();
    auto* module = game::MainGame::Module()->GetModule<game::MQHAnaDataModule>();
    const auto& list = module->GetMQHCellDataList();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0].grade, "88");
    EXPECT_EQ(list[0].isRead, 1);
    EXPECT_EQ(list[1].grade, "71");
    EXPECT_EQ(list[1].isRead, 0);
    EXPECT_EQ(list[2].grade, "0");
    EXPECT_EQ(module->GetIsReadMQHVoiceNum(), 1);
    // More grades than quotations: the extra ones are dropped.
    game::MQHProfile* mqh = Celebrity();
    std::string many;
    for (size_t i = 0; i < list.size() + 3; ++i) many += (i ? "|" : "") + std::to_string(60 + i);
    mqh->AnaGradeList = many;
    mqh->IsReadList = many;  // not flags at all: read as unread
    module->InitModuleData();
    EXPECT_EQ(module->GetMQHCellDataList().size(), list.size());
    EXPECT_EQ(module->GetMQHCellDataList()[0].grade, "60");
    EXPECT_EQ(module->GetIsReadMQHVoiceNum(), 0);
    module->SaveMQHData();
    EXPECT_EQ(std::count(mqh->AnaGradeList.begin(), mqh->AnaGradeList.end(), '|') + 1,
              static_cast<long>(list.size()));
  }
}

TEST_F(LiveRoomFaults, TheEggOnlyTellsAndTheChatRestsWhileAFormCoversTheRoom) {
  auto s = Boot();
  EnterRoom(*s);
  auto* chat = FormAs<game::MQHMainUI>(UIType::MQHMainUI)->messageBoardUI();
  ASSERT_TRUE(chat->IsRunning());
  const int favour = Celebrity()->LoveSlider;
  ASSERT_TRUE(s->driver->Click(At(UIType::MQHMainUI, "EggBtn")));
  ASSERT_TRUE(s->StepUntil([] { return !Dialogs().empty(); }, 300));
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(DialogMessage(*Dialogs().front()), "敬请期待");
  ASSERT_TRUE(s->driver->Click(Dialogs().front()->Owner().FindChildRecursive("Confirm")));
  ASSERT_TRUE(s->StepUntil([] { return Dialogs().empty(); }, 300));
  EXPECT_EQ(Celebrity()->LoveSlider, favour);
  EXPECT_TRUE(Up(UIType::MQHMainUI));

  // The rating form pauses the room: no line comes while it is up, and the
  // chat goes on once it has closed.
  ASSERT_TRUE(s->driver->Click(At(UIType::MQHMainUI, "VoiceBtn")));
  ASSERT_TRUE(s->StepUntil([] { return Up(UIType::MQHAnaUI) && Form(UIType::MQHAnaUI)->Alpha() >= 1.f; }, 600));
  auto* module = game::MainGame::Module()->GetModule<game::MQHAnaDataModule>();
  game::UIExtension::OpenUIForm(s->UI(), UIType::MQHVoiceUI, module->GetMQHCellDataByIndex(0));
  ASSERT_TRUE(s->StepUntil([] { return Up(UIType::MQHVoiceUI); }, 600));
  s->Step(2);
  EXPECT_FALSE(chat->IsRunning());
  const size_t lines = game::MQHMessage::messageList().size();
  s->Seconds(3);
  EXPECT_EQ(game::MQHMessage::messageList().size(), lines);
  ASSERT_TRUE(s->driver->Click(At(UIType::MQHVoiceUI, "CloseBtn")));
  ASSERT_TRUE(s->StepUntil([] { return Gone(UIType::MQHVoiceUI); }, 600));
  EXPECT_TRUE(chat->IsRunning());
  s->Seconds(2.1);
  EXPECT_GT(game::MQHMessage::messageList().size(), lines);
}

}  // namespace
}  // namespace liveroomtest
