// The live room played as a player would: from the main form into the room,
// the chat on the stepped clock, coin gifts until the day's count is used
// up (money and favour by the row's amounts), a level-up with its events and
// its reward granted once, a restart that finds everything kept, the next
// local day's reset, and the ad gift granted only for a watched video.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"
#include "game/liveroom/MQHGiftUI.h"
#include "game/liveroom/MQHMainUI.h"
#include "game/liveroom/MQHMessage.h"
#include "game/shell/MainGamePlatform.h"
#include "game/tools/CoinAmount.h"
#include "game/tools/ToolsComponent.h"
#include "game/wardrobe/SuitUIModule.h"
#include "tests/integration/liveroom/LiveRoomSession.h"

namespace liveroomtest {
namespace {

using game::IdType;
using game::UIType;

class LiveRoomPlayThrough : public mainscreentest::MainScreenTest {
 protected:
  static game::CoinAmount Purse(const game::PlayerProfile& p) {
    return game::CoinAmount(p.GetFloatValue(IdType::Coin1), p.GetFloatValue(IdType::Coin2));
  }
  static double Value(const game::CoinAmount& a) { return a.ToDouble().value_or(-1.0); }
  static int Fragments(int type) {
    auto* suits = game::MainGame::Module()->GetModule<game::SuitUIModule>();
    return suits ? suits->GetSuitDebrisCountByType(type) : -1;
  }
  // From the main form into the live room, by its button.
  static void EnterRoom(Session& s) {
    // The offline-income panel greets a returning player first.
    if (s.StepUntil([] { return Up(UIType::OffLineUiPanel); }, 120)) {
      ASSERT_TRUE(s.driver->Click(At(UIType::OffLineUiPanel, "GetBtn")));
      ASSERT_TRUE(s.StepUntil([] { return Form(UIType::OffLineUiPanel) == nullptr; }, 600));
    }
    ASSERT_TRUE(s.driver->Click(s.Main()->Owner().Find("SafePanel/RightBar/GoToMQH")));
    ASSERT_TRUE(s.StepUntil([] { return Up(UIType::MQHMainUI) && Form(UIType::MQHMainUI)->Alpha() >= 1.f; }, 600));
  }
  static void OpenGifts(Session& s) {
    ASSERT_TRUE(s.driver->Click(At(UIType::MQHMainUI, "GiftBtn")));
    ASSERT_TRUE(s.StepUntil([] { return Up(UIType::MQHGiftUI) && Form(UIType::MQHGiftUI)->Alpha() >= 1.f; }, 600));
  }
  static void CloseDialogs(Session& s) {
    for (game::TipUI* d : Dialogs()) s.driver->Click(d->Owner().FindChildRecursive("Back"));
    s.StepUntil([] { return Dialogs().empty(); }, 600);
  }
};

TEST_F(LiveRoomPlayThrough, GiftsCountExactlyLevelUpOnceSurviveARestartAndResetTheNextDay) {
  int levelAfter = 0, favourAfter = 0, fragmentsAfter = 0, couponsAfter = 0;
  int pieceType = 0;
  {
    auto s = Boot();
    ASSERT_TRUE(s->Main());
    Ears ears;
    game::PlayerProfile* player = s->Profile();
    // No income while the gifts are counted, and money enough for all of them.
    for (IdType id : {IdType::SecondCoin1, IdType::SecondCoin2}) player->ChangeFloatValue(id, 0, true, false);
    player->ChangeFloatValue(IdType::Coin1, 80, true, false);
    player->ChangeFloatValue(IdType::Coin2, 3, true, false);
    const auto* piece = game::MainGame::Tools()->GetCurPieceConfig(player->GetIntValue(IdType::StarExchangetimes));
    ASSERT_NE(piece, nullptr);
    pieceType = piece->type;
    const int fragmentsBefore = Fragments(pieceType);
    const int couponsBefore = player->GetIntValue(IdType::ClothesCoupon);
    const int timesBefore = player->GetIntValue(IdType::StarExchangetimes);

    EnterRoom(*s);
    auto* room = FormAs<game::MQHMainUI>(UIType::MQHMainUI);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->messageBoardUI(), nullptr);
    // Three lines at once, then one a second.
    EXPECT_EQ(game::MQHMessage::messageList().size(), 3u);
    s->Seconds(3.05);
    EXPECT_EQ(game::MQHMessage::messageList().size(), 6u);
    for (const std::string& line : game::MQHMessage::messageList()) {
      EXPECT_TRUE(line.rfind("<sprite=", 0) == 0 || line.rfind("系统：", 0) == 0) << line;
    }
    game::MQHProfile* mqh = Celebrity();
    ASSERT_NE(mqh, nullptr);
    EXPECT_EQ(mqh->LoveCountId, 1);
    EXPECT_EQ(TextOf(UIType::MQHMainUI, "LoveCount"), Level(1)->HaoGanDuLevel);
    EXPECT_EQ(TextOf(UIType::MQHMainUI, "FansCount"), room->prototype()->muqinghefensi);

    OpenGifts(*s);
    EXPECT_EQ(TextOf(UIType::MQHGiftUI, "MoneyGiftCount"), "10/10");
    EXPECT_EQ(TextOf(UIType::MQHGiftUI, "AdGiftCount"), "3/3");
    auto* gifts = FormAs<game::MQHGiftUI>(UIType::MQHGiftUI);
    ASSERT_NE(gifts, nullptr);

    int favour = mqh->LoveSlider;
    int levels = 0;
    int coupons = couponsBefore;
    for (int i = 0; i < 10; ++i) {
      const auto* row = Level(mqh->LoveCountId);
      const double before = Value(Purse(*player));
      const int levelBefore = mqh->LoveCountId;
      if (i == 0) {
        ASSERT_TRUE(s->driver->Click(At(UIType::MQHGiftUI, "MoneyGiftBtn")));
      } else {
        gifts->MoneyGift();
      }
      favour += row->bbthaogan;
      EXPECT_EQ(mqh->LoveSlider, favour) << "gift " << i;
      EXPECT_NEAR(before - Value(Purse(*player)), Value(game::MainGame::Tools()->ChangeCoinType(row->bbtxiaohao)), 0.5)
          << "gift " << i;
      EXPECT_EQ(mqh->MoneyGiftCount, 9 - i);
      if (mqh->LoveCountId != levelBefore) {
        levels += mqh->LoveCountId - levelBefore;
        coupons += Level(mqh->LoveCountId)->fushiquan;
      }
    }
    ASSERT_GE(levels, 1) << "ten gifts reach the first level-up";
    s->Step(3);
    EXPECT_EQ(ears.levelUps, levels);
    EXPECT_EQ(TextOf(UIType::MQHGiftUI, "MoneyGiftCount"), "0/10");
    // The reward is granted at the level-up, before any dialog is answered.
    EXPECT_EQ(Fragments(pieceType), fragmentsBefore + levels);
    EXPECT_EQ(player->GetIntValue(IdType::StarExchangetimes), timesBefore + levels);
    EXPECT_EQ(player->GetIntValue(IdType::ClothesCoupon), coupons);
    ASSERT_TRUE(s->StepUntil([] { return !Dialogs().empty(); }, 600));
    EXPECT_NE(DialogMessage(*Dialogs().front()).find("与穆青禾好感度提升，获得"), std::string::npos);
    EXPECT_GE(ears.Dots(game::MQHAnaDataModule::kQuotationRedDot), 1) << "a level-2 quotation is announced";
    // Closing the dialog by its close button takes nothing back and adds nothing.
    CloseDialogs(*s);
    EXPECT_EQ(Fragments(pieceType), fragmentsBefore + levels);

    // The day's coin gifts are used up: no money is taken.
    const double before = Value(Purse(*player));
    gifts->MoneyGift();
    EXPECT_EQ(Value(Purse(*player)), before);
    EXPECT_EQ(mqh->MoneyGiftCount, 0);
    EXPECT_EQ(mqh->LoveSlider, favour);

    // The room redraws its bar from the gift form's refresh.
    s->Step(2);
    EXPECT_EQ(TextOf(UIType::MQHMainUI, "LoveCount"), Level(mqh->LoveCountId)->HaoGanDuLevel);
    levelAfter = mqh->LoveCountId;
    favourAfter = mqh->LoveSlider;
    fragmentsAfter = Fragments(pieceType);
    couponsAfter = player->GetIntValue(IdType::ClothesCoupon);
  }

  // A restart: the day's count, the favour and the reward are as they were,
  // and opening the room again grants nothing twice.
  {
    auto s = Boot();
    game::MQHProfile* mqh = Celebrity();
    ASSERT_NE(mqh, nullptr);
    EXPECT_EQ(mqh->MoneyGiftCount, 0);
    EXPECT_EQ(mqh->LoveCountId, levelAfter);
    EXPECT_EQ(mqh->LoveSlider, favourAfter);
    EnterRoom(*s);
    OpenGifts(*s);
    EXPECT_EQ(TextOf(UIType::MQHGiftUI, "MoneyGiftCount"), "0/10");
    EXPECT_EQ(Fragments(pieceType), fragmentsAfter);
    EXPECT_EQ(s->Profile()->GetIntValue(IdType::ClothesCoupon), couponsAfter);

    // An ad that was not watched grants nothing.
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    platform->IsUseSDK = true;
    platform->IsSDKInitSuc = false;
    ASSERT_TRUE(s->driver->Click(At(UIType::MQHGiftUI, "AdGiftBtn")));
    s->Step(3);
    EXPECT_EQ(mqh->AdGiftCount, 3);
    EXPECT_EQ(mqh->LoveSlider, favourAfter);
    // One that was watched grants the row's favour and spends one.
    platform->IsUseSDK = false;
    platform->IsSDKInitSuc = true;
    ASSERT_TRUE(s->driver->Click(At(UIType::MQHGiftUI, "AdGiftBtn")));
    s->Step(3);
    EXPECT_EQ(mqh->AdGiftCount, 2);
    EXPECT_EQ(mqh->LoveSlider, favourAfter + Level(levelAfter)->yhhaogan);
    EXPECT_EQ(TextOf(UIType::MQHGiftUI, "AdGiftCount"), "2/3");
    s->driver->Click(At(UIType::MQHGiftUI, "closeBtn"));
    ASSERT_TRUE(s->StepUntil([] { return Gone(UIType::MQHGiftUI); }, 600));

    // The last gift was yesterday (local date): the next opening gives the
    // day's counts back.
    mqh->TimeStamp -= 24LL * 3600 * 1000;
    OpenGifts(*s);
    EXPECT_EQ(TextOf(UIType::MQHGiftUI, "MoneyGiftCount"), "10/10");
    EXPECT_EQ(TextOf(UIType::MQHGiftUI, "AdGiftCount"), "3/3");
    EXPECT_EQ(mqh->MoneyGiftCount, 10);
    EXPECT_EQ(mqh->AdGiftCount, 3);

    // Back out of the room to the main form.
    s->driver->Click(At(UIType::MQHGiftUI, "closeBtn"));
    ASSERT_TRUE(s->StepUntil([] { return Gone(UIType::MQHGiftUI); }, 600));
    ASSERT_TRUE(s->driver->Click(At(UIType::MQHMainUI, "BackBtn")));
    ASSERT_TRUE(s->StepUntil([] { return Gone(UIType::MQHMainUI); }, 600));
    EXPECT_TRUE(s->StepUntil([&] { return s->Main()->Visible(); }, 600));
  }
}

}  // namespace
}  // namespace liveroomtest
