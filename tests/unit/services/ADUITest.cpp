// The ad-reward form over the shipped layouts and tables: a watched ad earns
// one fragment of the ad suit; enough fragments offer the way to the suits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ServicesRig.h"
#include "game/data/IdType.h"
#include "game/services/ADSuitCell.h"
#include "game/services/ADUI.h"
#include "game/services/SuitCellUICellData.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/ui/LoopScrollRect.h"

namespace {

using game::IdType;
using game::UIType;
using sl::sdk::AdAnswers;
using sl::sdk::Reply;

struct AdFormRig : servicestest::Rig {
  game::ADUI* Open() { return OpenNow<game::ADUI>(UIType::ADUI); }
  std::string Fragments() const { return Profile()->GetStringValue(IdType::FragmentNum); }
  void SetFragments(const std::string& text) { Profile()->ChangeStringValue(IdType::FragmentNum, text, true, false); }
};

TEST(ADUI, ListsTheAdSuitsLevelsAndTheFragmentsTowardTheNextOne) {
  AdFormRig rig;
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  auto* cells = rig.modules->GetModule<game::LoopCellModule>();
  // The shipped ad suit has six levels: the list holds them, level i + 1 at i.
  ASSERT_EQ(cells->ADSuitCellDatasCount(), 6u);
  EXPECT_EQ(cells->GetADSuitCellData(0)->Level, 1);
  EXPECT_EQ(cells->GetADSuitCellData(5)->Level, 6);
  EXPECT_EQ(servicestest::Rig::TextOf(*form, "Panel/Count"), "0/10");
  EXPECT_EQ(servicestest::Rig::TextOf(*form, "Panel/Message"), "下一解锁部件:解锁金色话筒");
}

// Each listed level is drawn by its ADSuitCell: "好礼" + level, the level's
// description, the icon unless it is "0", and the mark once the suit has it.
TEST(ADUI, EachLevelsCellShowsItsRow) {
  AdFormRig rig;
  ASSERT_TRUE(rig.LoadCells({"ADSuitCell"}));
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  rig.Step(3);
  const char* messages[] = {"解锁金色话筒", "灯光收益+10%", "灯光收益+25%", "灯光收益+40%", "灯光收益+60%", "灯光收益+100%"};
  // The list draws the cells that fit and the rest as it scrolls: look at the
  // top, then at the end, so that every level has been drawn once.
  std::vector<bool> seen(std::size(messages), false);
  auto check = [&] {
    for (auto* cell : form->Owner().GetComponentsInChildren<game::ADSuitCell>()) {
      if (!cell->Owner().ActiveInHierarchy() || !cell->Data()) continue;
      const int level = cell->Data()->Level;
      SCOPED_TRACE(level);
      ASSERT_GE(level, 1);
      ASSERT_LE(level, static_cast<int>(std::size(messages)));
      seen[level - 1] = true;
      EXPECT_EQ(cell->LevelText(), "好礼" + std::to_string(level));
      EXPECT_EQ(cell->MessageText(), messages[level - 1]);
      EXPECT_TRUE(cell->IconShown()) << "every shipped level names a small icon";
      EXPECT_FALSE(cell->Obtained()) << "a new player has no level of the suit";
    }
  };
  check();
  auto* list = form->Owner().GetComponentInChildren<sl::LoopScrollRect>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->totalCount, 6) << "one cell per level of the shipped ad suit";
  list->ScrollToCell(5);
  rig.Step(3);
  check();
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "level " << i + 1 << " was never drawn";
}

TEST(ADUI, AWatchedAdGrantsOneFragmentOnceAndOffersTheSuitsWhenEnough) {
  struct Case {
    const char* before;
    const char* after;
    const char* count;
    bool offered;
  };
  for (const Case& c : {Case{"-1", "6,1", "1/10", false}, Case{"6,8", "6,9", "9/10", false},
                        Case{"6,9", "6,10", "10/10", true}}) {
    SCOPED_TRACE(c.before);
    AdFormRig rig;
    rig.SetFragments(c.before);
    auto* form = rig.Open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(rig.Click(*form, "Panel/GoADBtn"));
    rig.Step(15);
    EXPECT_EQ(rig.Fragments(), c.after);
    EXPECT_EQ(servicestest::Rig::TextOf(*form, "Panel/Count"), c.count);
    auto [title, message] = rig.Dialog();
    if (c.offered) {
      EXPECT_EQ(title, "提示");
      EXPECT_EQ(message, game::ADUI::kEnoughMessage);
      // "前往" closes the ad form on the way to the suits.
      auto* dialog = rig.Form(UIType::DialogForm);
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(rig.Click(*dialog, "Modes/Mode1/Confirm"));
      rig.Step(30);
      EXPECT_EQ(rig.Form(UIType::ADUI), nullptr);
    } else {
      EXPECT_EQ(title, "");
    }
  }
}

TEST(ADUI, AFailedAdShowsTheNetworkToastAndGrantsNothing) {
  AdFormRig rig;
  rig.SetFragments("6,3");
  rig.sdk->AdLoadScript().Set(Reply<AdAnswers>::Fail(-2, "timeout"));
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(rig.Click(*form, "Panel/GoADBtn"));
  rig.Step(10);
  EXPECT_EQ(rig.Fragments(), "6,3");
  EXPECT_EQ(rig.Toasts(), std::vector<std::string>{game::ADUI::kNetworkToast});
}

TEST(ADUI, RefusedAtOnceWhileTheSdkLoginFailed) {
  AdFormRig rig;
  rig.platform->IsSDKInitSuc = false;
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(rig.Click(*form, "Panel/GoADBtn"));
  rig.Step(5);
  EXPECT_EQ(rig.sdk->CallCount("CreateRewardVideoAd"), 0);
  // Showing the form entered the ad suit's fragment type with nothing held.
  EXPECT_EQ(rig.Fragments(), "6,0");
  EXPECT_EQ(rig.Toasts(), std::vector<std::string>{game::ADUI::kNetworkToast});
}

}  // namespace
