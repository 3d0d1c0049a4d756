// The rename form over the shipped layout: names refused and accepted (with
// the free first rename and the rewarded video after it), the name's way to
// the local game server on loopback, and the form's closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileRig.h"
#include "game/data/IdType.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/boot/LoginUITemp.h"
#include "game/profileui/ChangeNameUI.h"
#include "game/settings/OptionsUI.h"
#include "platform/sdk/SdkScript.h"
#include "platform/ui/InputField.h"

namespace {

using game::ChangeNameUI;
using game::IdType;
using game::UIType;
using sl::sdk::Reply;
using sl::sdk::SensitiveWordVerdict;

// Drives the rename form the way a player would and counts what a rename sets off. The constructor
// starts the game modules and subscribes to two events: refreshes counts the profile refreshes and
// nameEvents counts attribute changes of the name alone. Tests open the form, fill the field with
// Type or directly, press Confirm and then compare the stored name, the rename count and the
// number of ads shown. The destructor unsubscribes before the base rig is torn down, because the
// handlers capture this.
struct RenameRig : profiletest::Rig {
  RenameRig() {
    InitGameModules();
    game::MainGame::Event()->Subscribe(game::PlayerInfoRefreshDataEventArgs::EventId(), this,
                                       [this](const sl::GameEventArgs&) { ++refreshes; });
    game::MainGame::Event()->Subscribe(game::PlayerAttributeChangeEventArgs::EventId(), this,
                                       [this](const sl::GameEventArgs& e) {
                                         const auto& c = static_cast<const game::PlayerAttributeChangeEventArgs&>(e);
                                         if (c.ChangeType == IdType::Name) ++nameEvents;
                                       });
  }
  ~RenameRig() { game::MainGame::Event()->UnsubscribeOwner(this); }
  ChangeNameUI* Open() { return OpenNow<ChangeNameUI>(UIType::ChangeNameUI); }
  sl::InputField* Input(ChangeNameUI& form) {
    return form.Owner().Find("Panel/InputField")->GetComponent<sl::InputField>();
  }
  // Types through the real input path: a tap gives the field the focus.
  void Type(ChangeNameUI& form, const std::string& text) {
    // The field is emptied first, since typed text would otherwise join what is left from an
    // earlier attempt.
    Input(form)->SetText("");
    EXPECT_TRUE(driver->Click(form.Owner().Find("Panel/InputField")));
    // Queued text is only delivered by the following step, so the tap that gives the focus must
    // come before it.
    driver->Input().QueueText(text);
    Step();
  }
  bool Confirm(ChangeNameUI& form) {
    bool ok = Click(form, "Panel/Yes");
    // The steps run even if the click missed its target, so callers that depend on the click must
    // check the returned value.
    Step(3);
    return ok;
  }
  std::string Name() { return Profile()->GetStringValue(IdType::Name); }
  int Count() { return Profile()->GetIntValue(IdType::ChangeNameCount); }
  int AdShows() { return sdk->CallCount("AdShow"); }
  int refreshes = 0;
  int nameEvents = 0;
};

// Nine names run with 0 and with 1 earlier renames, 18 rounds in all, so a refusal is proved to
// cost nothing both when the rename is free and when it would need an ad.
TEST(ChangeNameUI, NamesTheFormRefusesCostNothing) {
  struct Case {
    const char* label;
    std::string typed;
    int limit;  // the input field's character limit; 0 for none
    SensitiveWordVerdict verdict;
    const char* tip;
  };
  // Thirteen characters, one more than the longest name the form accepts. Its case sets the field
  // limit to 0 so that the field does not cut the text before the form can judge it.
  const std::string thirteen = "一二三四五六七八九十甲乙丙";
  const Case cases[] = {
      {"empty", "", 12, SensitiveWordVerdict::Pass, ChangeNameUI::kEmptyTip},
      {"blanks", "   ", 12, SensitiveWordVerdict::Pass, ChangeNameUI::kEmptyTip},
      {"ideographic blanks", "\xE3\x80\x80 \xE3\x80\x80", 12, SensitiveWordVerdict::Pass, ChangeNameUI::kEmptyTip},
      {"too long", thirteen, 0, SensitiveWordVerdict::Pass, ChangeNameUI::kTooLongTip},
      {"same name", "老名字", 12, SensitiveWordVerdict::Pass, ChangeNameUI::kSameTip},
      {"same name with blanks", " 老名字 ", 12, SensitiveWordVerdict::Pass, ChangeNameUI::kSameTip},
      {"bad word", "坏词", 12, SensitiveWordVerdict::Rejected, ChangeNameUI::kSensitiveTip},
      {"check undetermined", "不明", 12, SensitiveWordVerdict::Undetermined, ChangeNameUI::kSensitiveTip},
      {"sdk not ready", "未初始", 12, SensitiveWordVerdict::NotInitialised, ChangeNameUI::kSensitiveTip},
  };
  for (int renamesBefore : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + " after " + std::to_string(renamesBefore) + " renames");
      // A fresh rig for each round keeps tips, counters and the scripted verdict from leaking into
      // the next one.
      RenameRig rig;
      rig.Profile()->ChangeStringValue(IdType::Name, "老名字", true, false);
      rig.Profile()->ChangeIntValue(IdType::ChangeNameCount, renamesBefore, true, false);
      rig.sdk->SensitiveWordScript().Set(Reply<SensitiveWordVerdict>::Answer(c.verdict));
      auto* form = rig.Open();
      ASSERT_NE(form, nullptr);
      EXPECT_FALSE(form->TipShown());
      // The limit is set before the text so that it applies to the text being entered.
      rig.Input(*form)->SetCharacterLimit(c.limit);
      rig.Input(*form)->SetText(c.typed);
      rig.Confirm(*form);
      EXPECT_TRUE(form->TipShown());
      EXPECT_EQ(form->TipText(), c.tip);
      EXPECT_EQ(rig.Name(), "老名字");
      EXPECT_EQ(rig.Count(), renamesBefore);
      EXPECT_EQ(rig.AdShows(), 0);
      // The name set up at the start of the round must not count either, so that call may raise no
      // name event.
      EXPECT_EQ(rig.nameEvents, 0);
      EXPECT_EQ(rig.Form(UIType::ChangeNameUI), form) << "a refused name keeps the form open";
    }
  }
}

TEST(ChangeNameUI, NameRules) {
  EXPECT_EQ(ChangeNameUI::TrimName("  星光 \t"), "星光");
  // The three bytes E3 80 80 are the ideographic space. It is cut at both ends, while the plain
  // space inside the name stays.
  EXPECT_EQ(ChangeNameUI::TrimName("\xE3\x80\x80星 光\xE3\x80\x80"), "星 光");
  // One rule for every name and code field: the no-break space is a blank too.
  EXPECT_EQ(ChangeNameUI::TrimName("\xC2\xA0星光\xE3\x80\x80"), "星光");
  // The literal is split because C is a hex digit: written in one piece, the escape after the
  // second backslash would run on into CESHI.
  EXPECT_EQ(game::OptionsUI::TrimCode("\xC2\xA0" "CESHI" "\xE3\x80\x80"), "CESHI");
  EXPECT_EQ(game::LoginUITemp::TrimName("\xC2\xA0玩家 一\t"), "玩家 一");
  EXPECT_EQ(ChangeNameUI::CheckName("", "a"), ChangeNameUI::NameCheck::Empty);
  // Length is counted in characters, not bytes: these twelve take 36 bytes in UTF-8 and pass, a
  // thirteenth is too long, and twelve ASCII letters pass as well.
  EXPECT_EQ(ChangeNameUI::CheckName("一二三四五六七八九十甲乙", "a"), ChangeNameUI::NameCheck::Ok);
  EXPECT_EQ(ChangeNameUI::CheckName("一二三四五六七八九十甲乙丙", "a"), ChangeNameUI::NameCheck::TooLong);
  EXPECT_EQ(ChangeNameUI::CheckName("abcdefghijkl", "a"), ChangeNameUI::NameCheck::Ok);
  EXPECT_EQ(ChangeNameUI::CheckName("a", "a"), ChangeNameUI::NameCheck::Same);
}

TEST(ChangeNameUI, TheFirstRenameIsFreeAndLaterOnesNeedARewardedVideo) {
  RenameRig rig;
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  // The blanks around the name must be gone when it is stored.
  rig.Type(*form, "  星光  ");
  EXPECT_TRUE(rig.Confirm(*form));
  EXPECT_EQ(rig.Name(), "星光");
  EXPECT_EQ(rig.Count(), 1);
  EXPECT_EQ(rig.AdShows(), 0);
  EXPECT_EQ(rig.nameEvents, 1);
  EXPECT_EQ(rig.refreshes, 1);
  rig.Step(30);
  EXPECT_EQ(rig.Form(UIType::ChangeNameUI), nullptr) << "an accepted name closes the form";

  // The second rename: only a verified reward renames.
  rig.sdk->AdLoadScript().Queue(Reply<sl::sdk::AdAnswers>::Fail(-1, "no fill"));
  form = rig.Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(rig.Input(*form)->GetText(), "") << "a reopened form starts empty";
  rig.Type(*form, "月光");
  // The queued failure answers this attempt, so the name, the count and the open form must stay as
  // they were, with a toast as the only sign.
  rig.Confirm(*form);
  rig.Step(10);
  EXPECT_EQ(rig.Name(), "星光");
  EXPECT_EQ(rig.Count(), 1);
  EXPECT_EQ(rig.Toasts(), std::vector<std::string>{ChangeNameUI::kAdFailedToast});
  EXPECT_EQ(rig.Form(UIType::ChangeNameUI), form) << "a failed ad keeps the form open";

  // The same text is still in the field, so confirming again is a plain retry. One ad show in
  // total proves that the failed load never got as far as showing.
  rig.Confirm(*form);
  rig.StepUntil([&] { return rig.Count() == 2; }, 200);
  EXPECT_EQ(rig.AdShows(), 1);
  EXPECT_EQ(rig.Name(), "月光");
  EXPECT_EQ(rig.Count(), 2);
  EXPECT_EQ(rig.nameEvents, 2);
}

TEST(ChangeNameUI, ARefusedNameCanBeCorrectedWithoutReopening) {
  RenameRig rig;
  // The verdict is tied to this one text, so the corrected name gets the default answer.
  rig.sdk->SetSensitiveWordVerdict("坏词", Reply<SensitiveWordVerdict>::Answer(SensitiveWordVerdict::Rejected));
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  rig.Type(*form, "坏词");
  rig.Confirm(*form);
  EXPECT_TRUE(form->TipShown());
  EXPECT_EQ(rig.Count(), 0);
  rig.Type(*form, "好词");
  rig.Confirm(*form);
  EXPECT_EQ(rig.Name(), "好词");
  EXPECT_EQ(rig.Count(), 1);
  // Each confirmed name is checked once and in order, so the second verdict is not taken from the
  // first.
  EXPECT_EQ(rig.sdk->CheckedTexts(), (std::vector<std::string>{"坏词", "好词"}));
}

TEST(ChangeNameUI, TheDimmedAreaAndNoCloseTheForm) {
  for (bool viaMask : {true, false}) {
    SCOPED_TRACE(viaMask ? "mask" : "No");
    RenameRig rig;
    auto* form = rig.Open();
    ASSERT_NE(form, nullptr);
    if (viaMask) {
      rig.driver->ClickAt({20.0f, 20.0f});  // outside the panel
    } else {
      ASSERT_TRUE(rig.Click(*form, "Panel/No"));
    }
    rig.Step(30);
    EXPECT_EQ(rig.Form(UIType::ChangeNameUI), nullptr);
    EXPECT_EQ(rig.Count(), 0);
  }
}

TEST(ChangeNameUI, TheNewNameReachesTheLocalGameServer) {
  RenameRig rig;
  ASSERT_TRUE(rig.StartServerAndLogIn());
  const int account = rig.store->AccountId;
  // The profile takes the account number of the login, the same one under which the server is
  // asked for the nickname below.
  rig.Profile()->ChangeIntValue(IdType::UID, account, true, false);
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  // Markup in a name must arrive unchanged. Tags included, it has 3 + 2 + 4 + 2 = 11 characters,
  // within the limit of 12.
  const std::string name = "<b>舞台</b>之星";
  rig.Type(*form, name);
  rig.Confirm(*form);
  EXPECT_EQ(rig.Name(), name);
  // The local name changes at once but the server learns of it later, so the condition asks the
  // server again until it agrees or the limit runs out.
  EXPECT_TRUE(rig.StepUntil([&] { return rig.ServerNickname(account) == name; }, 4000))
      << "the server holds '" << rig.ServerNickname(account) << "'";
}

}  // namespace
