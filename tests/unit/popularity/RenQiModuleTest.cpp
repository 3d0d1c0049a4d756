// Popularity levels against the shipped RenQiDengJi ladder: the exact
// bounds, chains of automatic levels, levels that wait for the button, and
// the rank-level lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopularityRig.h"

namespace {

using game::IdType;
using poptest::PopularityTest;

// Shipped bounds: 1:50 2:150 3:300 4:600 5:1000 6:1600(manual) 7:2500 ...
// 11:13000 12:18000(manual) ... 29:235000 30:260000 (last).
struct AutoCase {
  const char* what;
  int level;
  int likes;
  int expectLevel;
  int expectMarker;
};

class AutomaticLevelUp : public PopularityTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutomaticLevelUp, RisesExactlyAtTheBounds) {
  const AutoCase& c = GetParam();
  Set(IdType::PopularityLv, c.level);
  Set(IdType::LikesNum, c.likes);
  Set(IdType::RenQiAuto, 0);
  const int scheduleBefore = ScheduleVersion();

  const bool gained = renqi->RenQiLevelUp(0);

  const int levels = c.expectLevel - c.level;
  EXPECT_EQ(gained, levels > 0);
  EXPECT_EQ(Attr(IdType::PopularityLv), c.expectLevel);
  EXPECT_EQ(Attr(IdType::RenQiAuto), c.expectMarker);
  std::vector<int> expectEffects;
  for (int lv = c.level + 1; lv <= c.expectLevel; ++lv) expectEffects.push_back(lv);
  EXPECT_EQ(effects, expectEffects);
  // One save of the schedule record per level gained.
  EXPECT_EQ(ScheduleVersion() - scheduleBefore, levels);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLadder, AutomaticLevelUp,
    ::testing::Values(AutoCase{"just below the first bound", 1, 49, 1, 0},
                      AutoCase{"at the first bound", 1, 50, 2, 0},
                      AutoCase{"above the first bound", 1, 51, 2, 0},
                      AutoCase{"three bounds at once", 1, 300, 4, 0},
                      AutoCase{"one short of the fourth bound", 1, 599, 4, 0},
                      AutoCase{"up to the level that waits, likes below its bound", 1, 1000, 6, 0},
                      AutoCase{"up to the level that waits, likes at its bound", 1, 1600, 6, 1},
                      AutoCase{"at a waiting level with likes one short", 6, 1599, 6, 0},
                      AutoCase{"past the first waiting level by hand, chain to the next", 7, 18000, 12, 1},
                      AutoCase{"onto the last level", 29, 260000, 30, 0},
                      AutoCase{"at the last level nothing rises", 30, 999999999, 30, 0}),
    [](const ::testing::TestParamInfo<AutoCase>& info) {
      std::string name = std::to_string(info.param.level) + "_" + std::to_string(info.param.likes);
      return "from" + name;
    });

TEST_F(PopularityTest, AMarkerRaisedByTheAutomaticAttemptTellsTheMainForm) {
  Set(IdType::PopularityLv, 6);
  Set(IdType::LikesNum, 1600);
  poptest::Timeline timeline(rig.Events());

  EXPECT_FALSE(renqi->RenQiLevelUp(0));
  rig.Step();

  EXPECT_EQ(Attr(IdType::RenQiAuto), 1);
  ASSERT_EQ(timeline.Count("refresh:4"), 1u) << ::testing::PrintToString(timeline.labels);
  // Set quietly: no attribute event for the marker.
  EXPECT_EQ(timeline.Count("attr:1051"), 0u);
}

TEST_F(PopularityTest, TheButtonRisesOnlyAtLevelsThatWaitForIt) {
  struct Case {
    int level;
    int likes;
    bool gained;
    int expectLevel;
  };
  const Case cases[] = {
      {6, 1600, true, 7},     // waits for the button, enough likes
      {6, 2500, true, 8},     // the button, then the automatic level above
      {6, 1599, false, 6},    // waits, one like short
      {5, 5000, false, 5},    // an automatic level: the button does nothing
      {30, 999999, false, 30},
  };
  for (const Case& c : cases) {
    Set(IdType::PopularityLv, c.level);
    Set(IdType::LikesNum, c.likes);
    EXPECT_EQ(renqi->RenQiLevelUp(1), c.gained) << "level " << c.level << " likes " << c.likes;
    EXPECT_EQ(Attr(IdType::PopularityLv), c.expectLevel) << "level " << c.level << " likes " << c.likes;
  }
}

TEST_F(PopularityTest, PopularityFullButLikesShortCannotRise) {
  Set(IdType::PopularityLv, 6);
  Set(IdType::PopularityNum, 5000);
  Set(IdType::LikesNum, 1599);
  EXPECT_FALSE(renqi->RenQiLevelUp(1));
  EXPECT_FALSE(renqi->RenQiLevelUp(0));
  EXPECT_EQ(Attr(IdType::PopularityLv), 6);
}

TEST_F(PopularityTest, LikesChangeRaisesTheLevelThroughThePlayerModuleAndAnnouncesEachLevel) {
  Set(IdType::PopularityLv, 1);
  poptest::Timeline timeline(rig.Events());

  Announce(IdType::LikesNum, 150);  // bounds 50 and 150: two levels
  rig.Step();                       // the likes event: the player module raises the level
  EXPECT_EQ(Attr(IdType::PopularityLv), 3);
  rig.Step(2);                      // the level events, then what the player module posts for them

  EXPECT_EQ(effects, (std::vector<int>{2, 3}));
  EXPECT_EQ(timeline.Count("attr:1019"), 2u);
  EXPECT_EQ(timeline.Count("popularityUp"), 2u);
  EXPECT_EQ(timeline.Count("task:3"), 2u);
  // Each level: the popularity event comes before the task step.
  EXPECT_LT(timeline.IndexOf("popularityUp"), timeline.IndexOf("task:3")) << ::testing::PrintToString(timeline.labels);
}

TEST_F(PopularityTest, EveryGuideTaskStepIsAnAutomaticAttempt) {
  Set(IdType::PopularityLv, 2);
  Set(IdType::LikesNum, 150);
  rig.Events().Fire(std::make_shared<game::GameTaskFinishEventArgs>(game::GameTaskType::MainPlot, 0, std::any()));
  rig.Step();
  EXPECT_EQ(Attr(IdType::PopularityLv), 3);
}

TEST_F(PopularityTest, RankLevelsAndTheirNames) {
  Set(IdType::PopularityLv, 7);
  EXPECT_EQ(renqi->GetPopularityRankLv(), 2);
  ASSERT_NE(renqi->GetPopularityLvPrototype(), nullptr);
  EXPECT_EQ(renqi->GetPopularityLvPrototype()->name, "新星一阶");

  // A level the table lacks: the last row's rank level, and no row.
  Set(IdType::PopularityLv, 99);
  EXPECT_EQ(renqi->GetPopularityRankLv(), 5);
  EXPECT_EQ(renqi->GetPopularityLvPrototype(), nullptr);
  EXPECT_FALSE(renqi->RenQiLevelUp(0));

  // The first row of each rank level names it.
  ASSERT_NE(renqi->GetPopularityRankLvName(2), nullptr);
  EXPECT_EQ(*renqi->GetPopularityRankLvName(2), "新星");
  EXPECT_EQ(*renqi->GetPopularityRankLvName(5), "巨星");
  EXPECT_EQ(renqi->GetPopularityRankLvName(6), nullptr);
}

}  // namespace
