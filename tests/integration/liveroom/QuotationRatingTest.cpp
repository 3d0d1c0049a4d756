// Rating a quotation as a player would: the list with its locks, the clip's
// length read from the shipped file, holds of the clip's length, a little
// off and far off giving the three tiers (seeded), a take granted once and
// kept over a restart, a failed video changing nothing, and a rating that
// can never be taken for another quotation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/liveroom/MQHAnaCell.h"
#include "game/liveroom/MQHAnaUI.h"
#include "game/liveroom/MQHVoiceUI.h"
#include "game/shell/MainGamePlatform.h"
#include "platform/core/Random.h"
#include "platform/media/OggLength.h"
#include "platform/ui/LoopScrollRect.h"
#include "tests/integration/liveroom/LiveRoomSession.h"

namespace liveroomtest {
namespace {

using game::UIType;

class QuotationRating : public mainscreentest::MainScreenTest {
 protected:
  static void WaitUp(Session& s, UIType type) {
    ASSERT_TRUE(s.StepUntil([type] { return Up(type) && Form(type)->Alpha() >= 1.f; }, 900)) << game::UITypeName(type);
  }
  static void EnterList(Session& s) {
    if (s.StepUntil([] { return Up(UIType::OffLineUiPanel); }, 120)) {
      ASSERT_TRUE(s.driver->Click(At(UIType::OffLineUiPanel, "GetBtn")));
      ASSERT_TRUE(s.StepUntil([] { return Form(UIType::OffLineUiPanel) == nullptr; }, 600));
    }
    ASSERT_TRUE(s.driver->Click(s.Main()->Owner().Find("SafePanel/RightBar/GoToMQH")));
    WaitUp(s, UIType::MQHMainUI);
    ASSERT_TRUE(s.driver->Click(At(UIType::MQHMainUI, "VoiceBtn")));
    WaitUp(s, UIType::MQHAnaUI);
  }
  static game::MQHAnaCell* Cell(int idx) {
    auto* list = FormAs<game::MQHAnaUI>(UIType::MQHAnaUI)->List();
    sl::GameObject* go = list ? list->CellAt(idx) : nullptr;
    return go ? go->GetComponent<game::MQHAnaCell>() : nullptr;
  }
  static bool Active(UIType type, const char* path) {
    sl::GameObject* go = At(type, path);
    return go && go->ActiveInHierarchy();
  }
  // One recording: the hold button pressed for `seconds`, then the wait.
  // `clockJump`: the device clock jumps by that many ms during the hold (as
  // a time sync or a user moving the clock would); the hold must not notice.
  static void Record(Session& s, double seconds, int64_t clockJump = 0) {
    ASSERT_TRUE(s.driver->Click(At(UIType::MQHVoiceUI, "StartBtn")));
    ASSERT_TRUE(Active(UIType::MQHVoiceUI, "VoiceStartBg"));
    ASSERT_TRUE(s.driver->Press("UI Form Instances/UI Group - Common/MQHVoiceUI/SafePanel/VoiceStartBg/VoiceStartBtn"));
    if (clockJump) s.time->SetUtcMs(s.time->NowUtcMs() + clockJump);
    s.Seconds(seconds);
    ASSERT_TRUE(s.driver->Release("UI Form Instances/UI Group - Common/MQHVoiceUI/SafePanel/VoiceStartBg/VoiceStartBtn"));
    EXPECT_EQ(TextOf(UIType::MQHVoiceUI, "VoiceEndMessage"), game::MQHVoiceUI::kListening);
    s.Seconds(2.1);
    EXPECT_EQ(TextOf(UIType::MQHVoiceUI, "VoiceEndMessage"), game::MQHVoiceUI::kScoring);
    ASSERT_TRUE(s.StepUntil([] { return Active(UIType::MQHVoiceUI, "VoiceClearBg"); }, 300));
  }
};

TEST_F(QuotationRating, HoldsGiveTheirTiersATakeIsGrantedOnceAndARatingStaysWithItsQuotation) {
  std::string takenGrade;
  int favourAfter = 0;
  {
    auto s = Boot();
    EnterList(*s);
    game::MQHProfile* mqh = Celebrity();
    ASSERT_EQ(mqh->LoveCountId, 1);
    // Quotations of level 1 are open; a higher one is covered and does not open.
    game::MQHAnaCell* first = Cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Owner().FindChildRecursive("Cover")->ActiveSelf());
    int locked = -1;
    for (int i = 0; i < 6 && locked < 0; ++i) {
      if (Cell(i) && Cell(i)->Data()->loveLevel > 1) locked = i;
    }
    ASSERT_GE(locked, 0);
    EXPECT_TRUE(Cell(locked)->Owner().FindChildRecursive("Cover")->ActiveSelf());
    EXPECT_EQ(Cell(locked)->Owner().FindChildRecursive("Tip")->GetComponent<sl::Text>()->GetText(),
              "好感度达到" + Cell(locked)->Data()->loveName + "后解锁");
    EXPECT_FALSE(Cell(locked)->Start());
    s->Step(3);
    EXPECT_TRUE(Gone(UIType::MQHVoiceUI));

    ASSERT_TRUE(s->driver->Click(first->Owner().FindChildRecursive("StartBtn")));
    WaitUp(*s, UIType::MQHVoiceUI);
    auto* voice = FormAs<game::MQHVoiceUI>(UIType::MQHVoiceUI);
    sl::Random seeded(20);
    voice->SetRandom(&seeded);
    ASSERT_TRUE(s->StepUntil([voice] { return voice->soundLength() > 0; }, 120)) << "the clip's length is read";
    const auto* row = first->Data()->Prototype;
    const float length = voice->soundLength();
    EXPECT_GT(length, 1.0f);

    // Whole seconds held: the clip's own (rounded down), one more, far too few.
    struct Hold {
      double seconds;
      int tier;
    };
    const double whole = std::floor(length);
    for (Hold h : {Hold{whole + 0.4, 1}, Hold{whole + 1.4, 2}, Hold{1.0, 3}}) {
      SCOPED_TRACE(h.tier);
      const double d = std::fabs(std::floor(h.seconds) - length);
      ASSERT_EQ(game::MQHVoiceUI::TierOf(*row, static_cast<float>(d)), h.tier) << "the table's bounds moved";
      Record(*s, h.seconds, h.tier == 1 ? 3600 * 1000 : 0);
      const auto* r = voice->CurrentRating();
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->tier, h.tier);
      const int score = std::stoi(r->grade);
      const int lo[] = {row->pingfenxiaxian1, row->pingfenxiaxian2, row->pingfenxiaxian3};
      const int hi[] = {row->pingfenshangxian1, row->pingfenshangxian2, row->pingfenshangxian3};
      const int llo[] = {row->Haoganxiaxian1, row->Haoganxiaxian2, row->Haoganxiaxian3};
      const int lhi[] = {row->Haoganshangxian1, row->Haoganshangxian2, row->Haoganshangxian3};
      EXPECT_GE(score, lo[h.tier - 1]);
      EXPECT_LE(score, hi[h.tier - 1]);
      EXPECT_GE(r->love, llo[h.tier - 1]);
      EXPECT_LE(r->love, lhi[h.tier - 1]);
      EXPECT_EQ(TextOf(UIType::MQHVoiceUI, "VoiceClearEndMessage"), "领取好感度+" + std::to_string(r->love));
      if (h.tier != 1) {
        // Retry (the video is granted in this build) hides the result.
        ASSERT_TRUE(s->driver->Click(At(UIType::MQHVoiceUI, "VoiceClearRetryBtn")));
        s->Step(2);
        EXPECT_FALSE(Active(UIType::MQHVoiceUI, "VoiceClearBg"));
        EXPECT_EQ(voice->CurrentRating(), nullptr);
      }
      if (h.tier == 1) {
        // Tier 1 is taken later; first the other holds.
        takenGrade = r->grade;
        const int love = r->love;
        const int before = mqh->LoveSlider;
        ASSERT_TRUE(s->driver->Click(At(UIType::MQHVoiceUI, "VoiceClearEndBtn")));
        EXPECT_EQ(mqh->LoveSlider, before + love);
        favourAfter = mqh->LoveSlider;
        voice->VoiceClearEndBtn_OnClick();  // a second take grants nothing
        EXPECT_EQ(mqh->LoveSlider, favourAfter);
        ASSERT_TRUE(s->StepUntil([] { return Gone(UIType::MQHVoiceUI); }, 600));
        EXPECT_EQ(first->Data()->isRead, 1);
        EXPECT_EQ(first->Data()->grade, takenGrade);
        EXPECT_EQ(game::MQHAnaDataModule::Profile()->IsReadList.substr(0, 1), "1");
        // The list shows the grade at once.
        s->Step(2);
        sl::GameObject* grade = Cell(0)->Owner().FindChildRecursive("Grade");
        EXPECT_TRUE(grade->ActiveSelf());
        EXPECT_EQ(grade->GetComponent<sl::Text>()->GetText(), takenGrade);
        ASSERT_TRUE(s->driver->Click(Cell(0)->Owner().FindChildRecursive("StartBtn")));
        WaitUp(*s, UIType::MQHVoiceUI);
        voice->SetRandom(&seeded);
        ASSERT_TRUE(s->StepUntil([voice] { return voice->soundLength() > 0; }, 120));
        EXPECT_FALSE(Active(UIType::MQHVoiceUI, "VoiceClearBg")) << "a new opening starts clean";
      }
    }
    // A failed video changes nothing and leaves no result to take.
    Record(*s, 1.0);
    ASSERT_NE(voice->CurrentRating(), nullptr);
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    platform->IsUseSDK = true;
    platform->IsSDKInitSuc = false;
    const int before = mqh->LoveSlider;
    voice->AdBtn_OnClick();
    s->Step(3);
    EXPECT_FALSE(Active(UIType::MQHVoiceUI, "VoiceClearBg"));
    EXPECT_EQ(voice->CurrentRating(), nullptr);
    voice->VoiceClearEndBtn_OnClick();
    EXPECT_EQ(mqh->LoveSlider, before);
    EXPECT_EQ(Cell(0)->Data()->grade, takenGrade);
    platform->IsUseSDK = false;
    platform->IsSDKInitSuc = true;

    // A rating started for the first quotation and left by closing the form
    // never shows, nor can be taken, for the second.
    ASSERT_TRUE(s->driver->Click(At(UIType::MQHVoiceUI, "StartBtn")));
    ASSERT_TRUE(s->driver->Press("UI Form Instances/UI Group - Common/MQHVoiceUI/SafePanel/VoiceStartBg/VoiceStartBtn"));
    s->Seconds(2);
    ASSERT_TRUE(s->driver->Release("UI Form Instances/UI Group - Common/MQHVoiceUI/SafePanel/VoiceStartBg/VoiceStartBtn"));
    s->Seconds(1);
    voice->Close(true);
    s->Step(2);
    ASSERT_TRUE(s->driver->Click(Cell(1)->Owner().FindChildRecursive("StartBtn")));
    WaitUp(*s, UIType::MQHVoiceUI);
    EXPECT_EQ(voice->data(), Cell(1)->Data());
    s->Seconds(5);
    EXPECT_FALSE(Active(UIType::MQHVoiceUI, "VoiceClearBg"));
    EXPECT_FALSE(Active(UIType::MQHVoiceUI, "VoiceEndBg"));
    EXPECT_EQ(voice->CurrentRating(), nullptr);
    voice->VoiceClearEndBtn_OnClick();
    EXPECT_EQ(Cell(1)->Data()->isRead, 0);
    EXPECT_EQ(mqh->LoveSlider, before);
  }
  // The grade and the favour are kept over a restart.
  auto s = Boot();
  auto* module = game::MainGame::Module()->GetModule<game::MQHAnaDataModule>();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetMQHCellDataByIndex(0)->grade, takenGrade);
  EXPECT_EQ(module->GetMQHCellDataByIndex(0)->isRead, 1);
  EXPECT_EQ(module->GetIsReadMQHVoiceNum(), 1);
  EXPECT_EQ(Celebrity()->LoveSlider, favourAfter);
}

}  // namespace
}  // namespace liveroomtest
