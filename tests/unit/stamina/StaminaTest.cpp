// Stamina: spending that never goes below zero, the start of the refill
// clock, the stamina-loss toast, and the refill form with its daily doubling.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/tasks/TaskChainRig.h"
#include "game/services/AdModule.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/stamina/AddStaminaUI.h"
#include "game/tools/StaminaManager.h"
#include "game/ui/UIEvents.h"
#include "platform/core/DateTime.h"

namespace {

using game::AddStaminaUI;
using game::IdType;
using game::UIType;
using recordstest::EventLog;
using taskstest::ChainRig;

constexpr int kMax = 30;  // PlayerInit row 1

// GoogleTest builds a new fixture for each test, so profile, store and clock start afresh. Tests
// put the held amount straight into the profile and then act through ChangeStamina or the form,
// which keeps the set-up apart from the rule being tested.
class StaminaTest : public ::testing::Test {
 protected:
  int Stamina() { return chain.Player().GetIntValue(IdType::PhysicalStrength); }
  void SetStamina(int v) { chain.Player().ChangeIntValue(IdType::PhysicalStrength, v, true, false); }
  int64_t Now() { return chain.rig.clock->CurrentTimeStamp(); }
  // Reads the saved text from the key-value store, not the profile in memory, so comparing it
  // before and after a call shows whether the call saved a change.
  std::string StoredPlayer() {
    return chain.rig.kv->GetString(chain.rig.store->LocalKey(game::UserDataType::PlayerProfile));
  }

  ChainRig chain;
};

TEST_F(StaminaTest, SpendingNeverGoesBelowZero) {
  struct Case {
    int held;
    int change;
    bool allowed;
    int after;
  };
  // A spend is refused whole, not cut down to what is left: 3 - 4 would be -1, so 3 stays. With
  // INT32_MIN, 2 + change still fits in an int but -change does not, so a check that negates the
  // cost first would overflow.
  const std::vector<Case> cases = {
      {3, -3, true, 0},   {3, -4, false, 3},   {0, -1, false, 0},     {0, 0, true, 0},
      {kMax, 15, true, kMax + 15},  // no cap: rewards may go past the maximum
      {2, INT32_MIN, false, 2},
  };
  for (const auto& c : cases) {
    SetStamina(c.held);
    const std::string before = StoredPlayer();
    EXPECT_EQ(chain.stamina->ChangeStamina(c.change), c.allowed) << c.held << " " << c.change;
    EXPECT_EQ(Stamina(), c.after) << c.held << " " << c.change;
    if (!c.allowed) {
      EXPECT_EQ(StoredPlayer(), before) << "a refused spend saves nothing";
    }
  }
}

TEST_F(StaminaTest, TheRefillClockStartsWhenStaminaFirstDropsBelowTheMaximum) {
  const int64_t old = 1000;
  struct Case {
    int held;
    int change;
    bool clockStarts;
  };
  // With a maximum of 30, 35 - 10 = 25 crosses it and starts the clock, while 35 - 5 = 30 does
  // not. From 29 down to 28 the clock must keep its start, or each further spend would put off the
  // next refill.
  const std::vector<Case> cases = {
      {kMax, -1, true},       // from the maximum
      {kMax + 5, -10, true},  // from above it to below it
      {kMax + 5, -5, false},  // down to the maximum only
      {kMax - 1, -1, false},  // already below: the running clock keeps its start
      {kMax - 1, 5, false},
  };
  for (const auto& c : cases) {
    SetStamina(c.held);
    chain.Player().ChangeLongValue(IdType::LastPSUpTime, old, true, false);
    chain.rig.StepFor(1.0);
    ASSERT_TRUE(chain.stamina->ChangeStamina(c.change));
    EXPECT_EQ(chain.Player().GetLongValue(IdType::LastPSUpTime), c.clockStarts ? Now() : old)
        << c.held << " " << c.change;
  }
}

TEST_F(StaminaTest, EveryChangeRefreshesTheMainFormAndALossShowsAToast) {
  chain.stamina->Init();  // connects the profile's toast to the form layer
  EventLog<game::UiRefreshDataEventArgs> refreshes(chain.rig.Events());
  SetStamina(10);
  ASSERT_TRUE(chain.stamina->ChangeStamina(-3));
  ASSERT_TRUE(chain.stamina->ChangeStamina(0));
  // 7 - 20 is refused, so it must add neither a refresh nor a toast; the change of 0 before it is
  // allowed and refreshes, but loses nothing and shows no toast.
  EXPECT_FALSE(chain.stamina->ChangeStamina(-20));
  chain.rig.Step(3);
  int commands = 0;
  for (const auto& e : refreshes.events) {
    // Other refreshes may be in the log, so only main-form ones with the single argument 8 count.
    // The size is tested first because args[0] needs an element; any_cast throws if that element
    // is not an int.
    if (e.uiType == UIType::MainUI && e.args.size() == 1 && std::any_cast<int>(e.args[0]) == 8) ++commands;
  }
  EXPECT_EQ(commands, 2) << "only changes that were made refresh the display";
  EXPECT_EQ(chain.Toasts(), std::vector<std::string>{"<sprite=101>  -3"});
}

// Adds what a click on YesBtn needs to the rig: the module component with an AdModule in it, and
// platform flags under which the ad pays out. Tests open the form, click and step the rig, then
// read the profile.
class AddStaminaUITest : public StaminaTest {
 protected:
  void SetUp() override {
    auto& registry = chain.rig.runtime->Get<sl::ComponentRegistry>();
    modules = &registry.Add<game::ModuleComponent>();
    chain.rig.Step();
    ASSERT_NE(modules->loadModule<game::AdModule>(), nullptr);
    // A build without the publisher SDK grants the reward without an ad.
    chain.rig.platform->IsUseSDK = false;
    chain.rig.platform->IsSDKInitSuc = true;
  }
  AddStaminaUI* Open() { return chain.Open<AddStaminaUI>(UIType::AddStaminaUI); }
  std::string TextOf(AddStaminaUI& form, const char* path) {
    sl::GameObject* go = form.Owner().Find(path);
    auto* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : std::string("<missing>");
  }
  void LastAdAt(int month, int day, int hour) {
    auto at = sl::DateTime::Make(2026, month, day, hour, 0, 0, 0, 480);
    ASSERT_TRUE(at);
    chain.Player().ChangeLongValue(IdType::LastAdTiLiTime, at->ToUnixMs(), true, false);
  }

  game::ModuleComponent* modules = nullptr;
};

TEST_F(AddStaminaUITest, AWatchedAdPaysTheOfferAndClosesTheForm) {
  SetStamina(kMax);
  chain.Player().ChangeIntValue(IdType::AdTiLiCount, 0, true, false);
  AddStaminaUI* form = Open();
  ASSERT_NE(form, nullptr);
  // Tips row 4 is 10 a video, doubled for the first 3 (row 5) of the day.
  EXPECT_EQ(TextOf(*form, "Message"), "观看广告领取20体力值");
  EXPECT_EQ(TextOf(*form, "Tips"), "每日双倍福利：还可领3次");
  ASSERT_TRUE(chain.Click(*form, "YesBtn"));
  // Read before the rig steps, because the profile must hold the time of the click, not that of
  // the later close.
  const int64_t clickedAt = Now();
  chain.rig.StepFor(0.5);
  EXPECT_EQ(Stamina(), kMax + 20) << "an ad at the maximum goes past it";
  EXPECT_EQ(chain.Player().GetIntValue(IdType::AdTiLiCount), 1);
  EXPECT_EQ(chain.Player().GetLongValue(IdType::LastAdTiLiTime), clickedAt);
  EXPECT_FALSE(chain.IsOpen(UIType::AddStaminaUI));
}

TEST_F(AddStaminaUITest, AfterTheDailyDoublesTheBaseAmountIsOffered) {
  SetStamina(0);
  chain.Player().ChangeIntValue(IdType::AdTiLiCount, 0, true, false);
  const std::vector<int> offers = {20, 20, 20, 10, 10};
  const std::vector<std::string> left = {"3", "2", "1", "0", "0"};
  int expected = 0;
  // The form closes after each paid ad, so every turn opens a new one that works out its offer
  // from the stored count: counts 0, 1 and 2 give 20, then 10. The totals run 20, 40, 60, 70, 80,
  // well past the maximum.
  for (size_t i = 0; i < offers.size(); ++i) {
    AddStaminaUI* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->tiliCount(), offers[i]) << "ad " << i + 1;
    EXPECT_EQ(TextOf(*form, "Tips"), "每日双倍福利：还可领" + left[i] + "次") << "ad " << i + 1;
    ASSERT_TRUE(chain.Click(*form, "YesBtn"));
    chain.rig.StepFor(0.5);
    expected += offers[i];
    EXPECT_EQ(Stamina(), expected);
  }
}

TEST_F(AddStaminaUITest, AFailedAdChangesNothingAndKeepsTheFormOpen) {
  // Overrides what SetUp set: with this flag off the ad fails, and the form must report it with a
  // toast and stay open.
  chain.rig.platform->IsSDKInitSuc = false;
  SetStamina(5);
  chain.Player().ChangeIntValue(IdType::AdTiLiCount, 1, true, false);
  const int64_t lastAd = chain.Player().GetLongValue(IdType::LastAdTiLiTime);
  AddStaminaUI* form = Open();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(chain.Click(*form, "YesBtn"));
  chain.rig.Step(2);
  EXPECT_EQ(Stamina(), 5);
  EXPECT_EQ(chain.Player().GetIntValue(IdType::AdTiLiCount), 1);
  EXPECT_EQ(chain.Player().GetLongValue(IdType::LastAdTiLiTime), lastAd);
  EXPECT_TRUE(chain.IsOpen(UIType::AddStaminaUI));
  EXPECT_EQ(chain.Toasts(), std::vector<std::string>{AddStaminaUI::kAdFailed});
  // Its close button closes it.
  ASSERT_TRUE(chain.Click(*form, "CloseBtn"));
  chain.rig.StepFor(0.5);
  EXPECT_FALSE(chain.IsOpen(UIType::AddStaminaUI));
}

TEST_F(AddStaminaUITest, TheDailyCountTurnsAtFourInTheMorning) {
  struct Case {
    int lastMonth, lastDay, lastHour;
    int nowMonth, nowDay, nowHour;
    bool keeps;
  };
  // A day runs from 04:00 to 04:00: 23:00 on 10 March and 03:00 on the 11th share one, but 03:00
  // on the 10th belongs to the day before. The month and year cases would share a day by that rule
  // too, so the change of month has to win over it.
  const std::vector<Case> cases = {
      {3, 10, 23, 3, 11, 3, true},   // 23:00 -> 03:00 the next day
      {3, 10, 23, 3, 11, 4, false},  // ... -> 04:00
      {3, 10, 3, 3, 10, 5, false},   // 03:00 -> 05:00 the same day
      {3, 10, 5, 3, 10, 23, true},   // within one day after 04:00
      {3, 10, 1, 3, 10, 3, true},    // within one night before 04:00
      {3, 10, 5, 3, 12, 3, false},   // two days later
      {3, 31, 23, 4, 1, 1, false},   // a new month always starts afresh
      {12, 31, 23, 1, 1, 1, false},  // and a new year
  };
  for (const auto& c : cases) {
    auto last = sl::DateTime::Make(2026, c.lastMonth, c.lastDay, c.lastHour, 0, 0, 0, 480);
    auto now = sl::DateTime::Make(c.nowMonth == 1 && c.lastMonth == 12 ? 2027 : 2026, c.nowMonth, c.nowDay, c.nowHour,
                                  0, 0, 0, 480);
    ASSERT_TRUE(last && now);
    EXPECT_EQ(AddStaminaUI::KeepsDailyCount(*last, *now), c.keeps)
        << c.lastMonth << "/" << c.lastDay << " " << c.lastHour << ":00 -> " << c.nowMonth << "/" << c.nowDay << " "
        << c.nowHour << ":00";
  }
  // Through the form: the rig's clock stands at 2026-01-01 08:00 local time.
  chain.Player().ChangeIntValue(IdType::AdTiLiCount, 3, true, false);
  LastAdAt(1, 1, 5);
  AddStaminaUI* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->tiliCount(), 10) << "same day after 04:00: the doubles are used up";
  // The form has to be closed and opened again, as the new stamp is looked at on opening.
  ASSERT_TRUE(chain.Click(*form, "CloseBtn"));
  chain.rig.StepFor(0.5);
  LastAdAt(1, 1, 3);
  form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->tiliCount(), 20) << "the last ad was before 04:00 today";
  // Opening alone has already written the reset to the profile; no ad was watched.
  EXPECT_EQ(chain.Player().GetIntValue(IdType::AdTiLiCount), 0);
  EXPECT_TRUE(sl::Log::CapturedContains(AddStaminaUI::kDailyResetLog, sl::LogLevel::Info));
}

}  // namespace
