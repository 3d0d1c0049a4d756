// The offline income panel on the shipped layout: the time away measured
// from the last exit with the game's clock, capped by Tips row 10, never
// negative, paid once or doubled after a rewarded video.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "EconomyRig.h"
#include "game/economy/OffLineUiPanel.h"
#include "game/shell/MainGamePlatform.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace economytest {
namespace {

using game::OffLineUiPanel;
using game::UIType;

constexpr int64_t kCap = 28800;  // Tips row 10 of the shipped table
constexpr double kIncome = 250;  // coins per second in these tests

class OffLinePanelTest : public ::testing::Test {
 protected:
  OffLinePanelTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
  }
  ~OffLinePanelTest() override {
    if (HasFailure()) {
      for (const auto& m : sl::Log::Captured()) std::cerr << m.text << "\n";
    }
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  // The player left `awaySeconds` ago (negative: an exit stamp in the
  // future); then the main game starts with the tutorial at `guide`.
  void Start(int64_t awaySeconds, int guide = 12) {
    e.player->ChangeLongValue(IdType::LastExitTime, e.NowMs() - awaySeconds * 1000, true, false);
    e.player->ChangeIntValue(IdType::CurrentGuideId, guide, true, false);
    e.player->ChangeFloatValue(IdType::SecondCoin1, 250, true, false);
    e.player->ChangeFloatValue(IdType::SecondCoin2, 0, true, false);
    e.SetPurse(0, 0);
    e.EnterMainGame();
    e.coins->CoinRun();
    e.coins->CoinStop();  // only the panel's payment moves the purse from here on
    e.SetPurse(0, 0);
    e.StepFor(1.0);
  }
  OffLineUiPanel* Panel() { return dynamic_cast<OffLineUiPanel*>(game::UIExtension::GetUIForm(*e.ui, UIType::OffLineUiPanel)); }
  bool Click(const char* name) {
    OffLineUiPanel* p = Panel();
    sl::GameObject* go = p ? p->Owner().FindChildRecursive(name) : nullptr;
    EXPECT_NE(go, nullptr) << name;
    return go && e.driver->Click(go);
  }
  std::string Money() {
    OffLineUiPanel* p = Panel();
    sl::GameObject* go = p ? p->Owner().FindChildRecursive("money") : nullptr;
    return go ? go->GetComponent<sl::Text>()->GetText() : std::string();
  }
  double PurseValue() { return EconomyRig::Value(e.Purse()); }

  EconomyRig e;
};

TEST(OffLineSeconds, AwayTimeIsTruncatedCappedAndNeverNegative) {
  struct Case {
    int64_t nowMs, exitMs, cap, seconds;
  } cases[] = {
      {10'000, 0, kCap, 10},
      {10'999, 0, kCap, 10},
      {1'000'000'000, 0, kCap, kCap},
      {5'000, 5'000, kCap, 0},
      {5'000, 9'000'000, kCap, 0},  // the clock went back
      {INT64_MAX, INT64_MIN + 1, kCap, 0},
      {10'000, 0, 0, 0},
      {10'000, 0, -5, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OffLineUiPanel::OfflineSeconds(c.nowMs, c.exitMs, c.cap), c.seconds) << c.nowMs << " " << c.exitMs;
  }
}

TEST_F(OffLinePanelTest, OpensAtStartOnlyPastTutorialStepEleven) {
  Start(600, 11);
  EXPECT_FALSE(e.FormOpen(UIType::OffLineUiPanel));
}

TEST_F(OffLinePanelTest, TakePaysTheWholeSecondsAwayAndCloses) {
  Start(3600);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->LastTime(), 3600);
  EXPECT_EQ(Money(), "<sprite=100> 900K");
  ASSERT_TRUE(Click("GetBtn"));
  EXPECT_NEAR(PurseValue(), 3600 * kIncome, 1.0);
  EXPECT_FALSE(e.FormOpen(UIType::OffLineUiPanel));
  // A second tap on a closed panel, or a stray call, pays nothing more.
  e.Step();
  EXPECT_NEAR(PurseValue(), 3600 * kIncome, 1.0);
}

class OffLinePanelCapTest : public OffLinePanelTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(OffLinePanelCapTest, LongAbsencesPayExactlyTheCap) {
  Start(GetParam());
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->LastTime(), kCap);
  ASSERT_TRUE(Click("GetBtn"));
  EXPECT_NEAR(PurseValue(), kCap * kIncome, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Absences, OffLinePanelCapTest,
                         ::testing::Values(kCap, kCap + 1, int64_t{30} * 24 * 3600, int64_t{20} * 365 * 24 * 3600));

TEST_F(OffLinePanelTest, AnExitStampInTheFuturePaysNothingAndIsMovedToNow) {
  Start(-7200);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->LastTime(), 0);
  EXPECT_EQ(Money(), "<sprite=100> 0");
  ASSERT_TRUE(Click("GetBtn"));
  EXPECT_EQ(PurseValue(), 0.0);
  EXPECT_LE(e.player->GetLongValue(IdType::LastExitTime), e.NowMs());
}

TEST_F(OffLinePanelTest, TakeDoubledPaysTwiceAfterTheVideo) {
  e.rig->platform->IsUseSDK = false;  // a build without ads grants at once
  Start(1000);
  ASSERT_TRUE(Click("GetDBtn"));
  e.Step();
  EXPECT_NEAR(PurseValue(), 2 * 1000 * kIncome, 1.0);
  EXPECT_FALSE(e.FormOpen(UIType::OffLineUiPanel));
}

TEST_F(OffLinePanelTest, AFailedVideoPaysTheSingleAmountWithTheNetworkToast) {
  e.rig->platform->IsUseSDK = true;
  e.rig->platform->IsSDKInitSuc = false;  // the ad module answers false at once
  Start(1000);
  ASSERT_TRUE(Click("GetDBtn"));
  e.Step(4);
  EXPECT_NEAR(PurseValue(), 1000 * kIncome, 1.0);
  EXPECT_TRUE(e.ToastShown(OffLineUiPanel::kAdFailedToast));
}

TEST_F(OffLinePanelTest, TakeDoubledTwiceRequestsOneVideo) {
  e.rig->platform->IsUseSDK = false;
  Start(1000);
  OffLineUiPanel* p = Panel();
  ASSERT_NE(p, nullptr);
  p->addDcoin();
  p->addDcoin();
  p->addcoin();
  e.Step();
  EXPECT_NEAR(PurseValue(), 2 * 1000 * kIncome, 1.0);
}

TEST_F(OffLinePanelTest, ReopeningInTheSameRunPaysOnlyTheTimeSince) {
  Start(5000);
  ASSERT_TRUE(Click("GetBtn"));
  EXPECT_NEAR(PurseValue(), 5000 * kIncome, 1.0);
  e.StepFor(10.0);
  game::UIExtension::OpenUIForm(*e.ui, UIType::OffLineUiPanel);
  e.Step(2);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_GE(Panel()->LastTime(), 9);
  EXPECT_LE(Panel()->LastTime(), 11);
}

TEST_F(OffLinePanelTest, TheExitStampTakenAtEntryIsPaidEvenWhenTheStoreRefreshedItSince) {
  e.player->ChangeLongValue(IdType::LastExitTime, e.NowMs() - 4000 * 1000, true, false);
  e.player->ChangeIntValue(IdType::CurrentGuideId, 20, true, false);
  e.player->ChangeFloatValue(IdType::SecondCoin1, 250, true, false);
  e.player->ChangeFloatValue(IdType::SecondCoin2, 0, true, false);
  e.EnterMainGame();
  // The dressed performer takes a while; meanwhile the store moves the exit time.
  e.StepFor(12.0);
  e.player->ChangeLongValue(IdType::LastExitTime, e.NowMs(), true, false);
  e.SetPurse(0, 0);
  game::UIExtension::OpenUIForm(*e.ui, UIType::OffLineUiPanel);
  e.Step(2);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->LastTime(), 4012);
}

}  // namespace
}  // namespace economytest
