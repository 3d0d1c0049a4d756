// The player module's reactions: impression titles with their red dot,
// record and dialog, the shown fans number, the name upload, fans-task
// progress and the guide-task steps of the two level attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PopularityRig.h"
#include "game/server/PlatformUtil.h"
#include "game/uikit/TipUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIForm.h"

namespace {

using game::IdType;
using poptest::PopularityTest;

class PlayerModuleTest : public PopularityTest {
 protected:
  // Collects the dialogs that are open at the moment of the call, skipping forms whose logic is
  // not a TipUI or is no longer available. The pointers do not outlast a close, so the tests call
  // this again after each change.
  std::vector<game::TipUI*> Dialogs() {
    std::vector<game::TipUI*> out;
    auto attribute = game::UIExtension::GetUIDefineAttribute(game::UIType::DialogForm);
    for (sl::UIForm* f : ui->GetUIForms(game::UIExtension::AssetPath(*attribute))) {
      if (auto* tip = f->LogicAs<game::TipUI>(); tip && tip->Available()) out.push_back(tip);
    }
    return out;
  }
  static std::string TextOf(game::TipUI& dialog, const char* path) {
    sl::GameObject* go = dialog.Owner().Find(path);
    auto* text = go ? go->GetComponent<sl::Text>() : nullptr;
    return text ? text->GetText() : std::string("<none>");
  }
};

TEST_F(PlayerModuleTest, ALikesChangeUnlocksEveryTitleReachedOnceEach) {
  poptest::Timeline timeline(rig.Events());
  Announce(IdType::LikesNum, 1000);  // titles 1 (100) and 2 (1000)
  rig.Step(3);

  // The unlocked ids are appended behind a leading -1 and separated by bars; this string is what a
  // new module restores its titles from.
  EXPECT_EQ(profile->GetStringValue(IdType::AllTitle), "-1|1|2");
  EXPECT_TRUE(player->GetTitleIsUnLock(1));
  EXPECT_TRUE(player->GetTitleIsUnLock(2));
  EXPECT_FALSE(player->GetTitleIsUnLock(3));
  EXPECT_EQ(timeline.Count("redDot:1"), 2u);
  auto dialogs = Dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  // Both titles are unlocked in one go and the order of their dialogs is not part of the rule, so
  // the messages are sorted before the comparison.
  std::vector<std::string> messages = {TextOf(*dialogs[0], "Message"), TextOf(*dialogs[1], "Message")};
  std::sort(messages.begin(), messages.end());
  std::vector<std::string> expected = {"获取人物标签小有人气", "获取人物标签点赞收割机"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(TextOf(*dialogs[0], "Replenish"), "获得金币奖励");
  EXPECT_EQ(TextOf(*dialogs[1], "Replenish"), "获得金币奖励");

  // A later likes change unlocks neither again.
  timeline.Clear();
  // 1200 still meets both bounds, so the check finds the same two titles again and has to skip
  // them because they are already unlocked.
  Announce(IdType::LikesNum, 1200);
  rig.Step(3);
  EXPECT_EQ(timeline.Count("redDot:1"), 0u);
  // The two dialogs from the first change are still open; a third would mean a repeated unlock.
  EXPECT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(profile->GetStringValue(IdType::AllTitle), "-1|1|2");
}

TEST_F(PlayerModuleTest, ConfirmingPaysTheTitlesCoinsAndClosingKeepsTheTitleWithoutThem) {
  Announce(IdType::SingingSkills, 10);  // title 10: 120 s of income
  rig.Step(3);
  auto dialogs = Dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  ASSERT_TRUE(driver->Click(dialogs[0]->Owner().Find("Modes/Mode1/Confirm")));
  EXPECT_EQ(coinSeconds, (std::vector<int>{120}));

  Announce(IdType::ActingSkills, 10);  // title 13
  rig.Step(3);
  dialogs = Dialogs();
  // One dialog, not two: confirming the first title also closed its dialog.
  ASSERT_EQ(dialogs.size(), 1u);
  dialogs[0]->Close(true);
  rig.Step(2);
  // The list still holds the single payment from the confirmed dialog, so closing the second one
  // paid nothing, although title 13 stays unlocked.
  EXPECT_EQ(coinSeconds, (std::vector<int>{120}));
  EXPECT_TRUE(player->GetTitleIsUnLock(13));
}

TEST_F(PlayerModuleTest, PraiseTitlesHoldWithinTheirBoundsBothEndsIncluded) {
  // Title 8: praise 50 to 199; title 7: 0 to 49; title 9: 200 and more.
  struct Case {
    int praise;
    bool title8;
  };
  // Probes each bound from both sides: 49 and 200 are just outside the range, 50 and 199 are its
  // first and last values.
  for (Case c : {Case{49, false}, Case{50, true}, Case{199, true}, Case{200, false}}) {
    Set(IdType::PublicPraise, c.praise);
    EXPECT_EQ(player->IsKouBeiTitleHave(50, 199), c.title8) << c.praise;
  }
  Set(IdType::PublicPraise, 199);
  player->CheckTitleToUnlock(2);
  EXPECT_TRUE(player->GetTitleIsUnLock(8));
  EXPECT_FALSE(player->GetTitleIsUnLock(7));
  EXPECT_FALSE(player->GetTitleIsUnLock(9));
}

TEST_F(PlayerModuleTest, TitlesSurviveAReloadOfTheRecord) {
  Announce(IdType::NetworkValue, 50);  // titles 19 and 20
  rig.Step(2);
  // A second module on the same profile has seen none of the events, so the titles it reports can
  // come only from the record read in Init.
  game::PlayerModule again;
  again.Init(rig.runtime->Get<sl::DataTableManager>(), profile);
  EXPECT_TRUE(again.GetTitleIsUnLock(19));
  EXPECT_TRUE(again.GetTitleIsUnLock(20));
  EXPECT_FALSE(again.GetTitleIsUnLock(21));
}

TEST_F(PlayerModuleTest, ShownFansNumberWithTheShippedFormula) {
  // Weights 0.02, 0.02, 0.015, 0.01; praise bands choose the multiplier.
  struct Case {
    int fans, skill, praise, shown;
  };
  // The skill value goes to all four attributes, so skill 4 adds 4 x (0.02 + 0.02 + 0.015 + 0.01)
  // = 0.26 of the fans. That makes 126, which the praise multiplier then scales.
  const Case cases[] = {
      {100, 4, 150, 152},     // 1.2 x (100 + 0.26 x 100) = 151.2, rounded up
      {100, 4, 1000, 252},    // 2 x 126
      {100, 0, 0, 100},       // band "0 to 49", multiplier 1, no skills
      {100, 0, -50, 80},      // 0.8 x 100
      {0, 50, 100, 0},        // no fans: nothing to grow
  };
  for (const Case& c : cases) {
    Set(IdType::FANSNum, c.fans);
    for (IdType id : {IdType::SingingSkills, IdType::ActingSkills, IdType::EloquenceLV, IdType::NetworkValue}) {
      Set(id, c.skill);
    }
    Set(IdType::PublicPraise, c.praise);
    EXPECT_EQ(player->GetShowFansNum(), c.shown) << "fans " << c.fans << " skill " << c.skill << " praise " << c.praise;
  }
}

TEST_F(PlayerModuleTest, ShownFansNumberOfASixRowFormula) {
  auto& tables = rig.runtime->Get<sl::DataTableManager>();
  // The first two rows are praise bands with their multipliers, the last four the weights of the
  // skills, so the number of bands follows from the number of rows.
  ASSERT_NE(tables.CreateDataTableFromText<game::FansFormulaPrototype>("FansFormula",
                                                                      "\t1\t低\t0\t99\t1\n"
                                                                      "\t2\t高\t100\t999\t2\n"
                                                                      "\t3\t唱\t0\t0\t0.5\n"
                                                                      "\t4\t演\t0\t0\t0.25\n"
                                                                      "\t5\t口\t0\t0\t1\n"
                                                                      "\t6\t人\t0\t0\t2\n"),
            nullptr);
  // A fresh module is set up after the table was replaced, so that its Init works with these six
  // rows.
  game::PlayerModule module;
  module.Init(tables, profile);
  Set(IdType::FANSNum, 100);
  for (IdType id : {IdType::SingingSkills, IdType::ActingSkills, IdType::EloquenceLV, IdType::NetworkValue}) Set(id, 4);
  Set(IdType::PublicPraise, 150);
  // The weights add up to 3.75, times skill 4 gives 15. 100 + 15 x 100 = 1600, doubled by the
  // second band to 3200.
  EXPECT_EQ(module.GetShowFansNum(), 3200);
  Set(IdType::PublicPraise, 1000);  // outside every band
  EXPECT_EQ(module.GetShowFansNum(), 0);
  // A count the multiplier lifts past the integer range stays at its top.
  Set(IdType::PublicPraise, 150);
  // 2000000000 x 16 x 2 is 64000000000, far above what an int holds, so the result has to be
  // limited before it is converted.
  Set(IdType::FANSNum, 2000000000);
  EXPECT_EQ(module.GetShowFansNum(), 2147483647);
}

TEST_F(PlayerModuleTest, ANewNameIsUploadedOncePerChange) {
  // Counts over all requests recorded since the test began, so a result of 1 also rules out an
  // earlier upload of the same name.
  auto uploads = [this](const std::string& name) {
    int n = 0;
    for (const auto& r : rig.fake->Requests()) {
      if (r.url == game::PlatformUtil::SaveNameUrl() && r.body && r.body->find(name) != std::string::npos) ++n;
    }
    return n;
  };
  profile->ChangeStringValue(IdType::Name, "林小雨", true, true);
  rig.Step(3);
  EXPECT_EQ(uploads("林小雨"), 1);

  // Set without an event (the start-up's own writes): nothing is sent.
  profile->ChangeStringValue(IdType::Name, "苏晴", true, false);
  rig.Step(3);
  EXPECT_EQ(uploads("苏晴"), 0);

  // The record already holds this very name from the silent write. The upload follows the
  // announced change, not a difference between the old and the new text.
  profile->ChangeStringValue(IdType::Name, "苏晴", true, true);
  rig.Step(3);
  EXPECT_EQ(uploads("苏晴"), 1);
}

TEST_F(PlayerModuleTest, LevelAttributesBecomeGuideTaskSteps) {
  poptest::Timeline timeline(rig.Events());
  Announce(IdType::LivesLv, 2);
  rig.Step(2);
  EXPECT_EQ(timeline.Count("task:12"), 1u);
  EXPECT_EQ(timeline.Count("popularityUp"), 0u);

  // Drops the first half's entries, so that the counts and positions below belong to the
  // PopularityLv change alone.
  timeline.Clear();
  Announce(IdType::PopularityLv, 2);
  rig.Step(2);
  ASSERT_EQ(timeline.Count("popularityUp"), 1u);
  ASSERT_EQ(timeline.Count("task:3"), 1u);
  // The two counts are asserted first because the positions mean something only when both entries
  // exist.
  EXPECT_LT(timeline.IndexOf("popularityUp"), timeline.IndexOf("task:3"));
}

TEST_F(PlayerModuleTest, FansTaskProgressCountsOnlyItsConditionAndPaysItsReward) {
  const auto* tasks = rig.runtime->Get<sl::DataTableManager>().GetDataTable<game::FansTaskPrototype>();
  ASSERT_NE(tasks, nullptr);
  ASSERT_GT(tasks->Count(), 0);
  // The row count is asserted above since front() on an empty list is undefined. Using whatever
  // row comes first keeps the test independent of the ids in the table.
  const game::FansTaskPrototype* task = tasks->GetAllDataRows().front();
  const auto condition = static_cast<IdType>(task->ConditionType);
  Set(IdType::FansTaskId, task->Id());
  Set(IdType::FansTaskNeedCount, 0);

  player->AddFansTaskConditionValue(condition, 5);
  // Picks an attribute that is sure to differ from the task's condition: LikesNum, or FANSNum when
  // LikesNum is the condition itself. Its 7 must not be added to the 5.
  player->AddFansTaskConditionValue(condition == IdType::LikesNum ? IdType::FANSNum : IdType::LikesNum, 7);
  EXPECT_EQ(Attr(IdType::FansTaskNeedCount), 5);

  // No task running: nothing counts.
  Set(IdType::FansTaskId, 0);
  player->AddFansTaskConditionValue(condition, 5);
  EXPECT_EQ(Attr(IdType::FansTaskNeedCount), 5);

  Set(IdType::FansTaskId, task->Id());
  const auto rewardType = static_cast<IdType>(task->RewardType);
  // The reward attribute depends on the row, so the gain is measured against its current value
  // instead of a fixed number.
  const int before = Attr(rewardType);
  player->AddFansTaskRewardValue();
  EXPECT_EQ(Attr(rewardType), before + task->Reward);
}

}  // namespace

namespace {

TEST_F(PlayerModuleTest, ALikesChangeIsReportedToTheHotRankByTheRecordAndAgainByTheModule) {
  std::vector<int> reports;
  // The hooks are reached through a static call and shared by all profiles, and this one holds a
  // reference to a local vector. It therefore has to be cleared at the end of the test; the checks
  // in between are EXPECTs, which do not leave the function early.
  game::PlayerProfile::GetHooks().UpdateMyRankPoint = [&reports](int likes) { reports.push_back(likes); };
  Announce(IdType::LikesNum, 70);
  EXPECT_EQ(reports, (std::vector<int>{70}));  // the record's own report
  // The first report is made during the write itself, while the module's follows when the queued
  // event is delivered.
  rig.Step(2);
  EXPECT_EQ(reports, (std::vector<int>{70, 70}));
  game::PlayerProfile::GetHooks().UpdateMyRankPoint = {};
}

}  // namespace
