// The daily friend visits: the 19:00 UTC reset and the daily limit.
#include <gtest/gtest.h>

#include "tests/unit/records/RecordsRig.h"
#include "game/social/FriendListProfile.h"

namespace {

using game::FriendListProfile;

// Both are UTC milliseconds, exactly 86,400,000 apart, which is one reset period.
constexpr int64_t k20231114_1900 = 1699988400000LL;
constexpr int64_t k20231115_1900 = 1700074800000LL;

// A reset happens once now reaches the stored moment, and the next moment is always later than
// now. At exactly 19:00 on the 14th it moves to the 15th. 1700000000000 is 22:13:20 on the 14th,
// past that day's 19:00, so it also gives the 15th.
TEST(VisitsRecord, ResetMomentsFallOnTheNext1900Utc) {
  struct Case {
    const char* what;
    int64_t stored;
    int64_t now;
    bool resets;
    int64_t next;
  } cases[] = {
      {"a new record resets at once", 0, k20231114_1900 - 1, true, k20231114_1900},
      {"exactly at the stored moment", k20231114_1900, k20231114_1900, true, k20231115_1900},
      {"late evening", 0, 1700000000000LL, true, k20231115_1900},
      {"UTC midnight", 0, 1700006400000LL, true, k20231115_1900},
      {"same period again", k20231115_1900, 1700000000000LL, false, k20231115_1900},
      {"one ms before the moment", k20231115_1900, k20231115_1900 - 1, false, k20231115_1900},
  };
  for (const auto& c : cases) {
    FriendListProfile p;
    p.NewData();
    p.NextRefvisitTimes = c.stored;
    // Nonzero counters are set beforehand so that a refused reset can be seen to leave both the
    // count and the list alone.
    p.visitTimes = 7;
    p.visitList = {3, 4};
    EXPECT_EQ(p.RefVisitTimesAt(c.now), c.resets) << c.what;
    EXPECT_EQ(p.NextRefvisitTimes, c.next) << c.what;
    EXPECT_EQ(p.visitTimes, c.resets ? 0 : 7) << c.what;
    EXPECT_EQ(p.visitList.size(), c.resets ? 0u : 2u) << c.what;
  }
}

TEST(VisitsRecord, DailyLimitAndOneVisitPerFriend) {
  FriendListProfile p;
  p.NewData();
  EXPECT_EQ(p.visitTimes, 0);
  EXPECT_EQ(p.NextRefvisitTimes, 0);
  // The count is set without filling the list, so friend 6 is refused by the limit of 10 alone.
  // The tenth visit, to friend 5, still goes through.
  p.visitTimes = 9;
  EXPECT_TRUE(p.CanVisit(5));
  EXPECT_TRUE(p.AddVisit(5));
  EXPECT_EQ(p.VisitsLeft(), 0);
  EXPECT_FALSE(p.CanVisit(6));
  EXPECT_FALSE(p.AddVisit(6));
  EXPECT_EQ(p.visitTimes, 10);

  // Here nine visits are left, so the second visit to friend 5 is refused by the list alone, and
  // the refusal uses up no visit.
  FriendListProfile q;
  q.NewData();
  ASSERT_TRUE(q.AddVisit(5));
  EXPECT_FALSE(q.CanVisit(5)) << "a friend visited in this period is not visited again";
  EXPECT_FALSE(q.AddVisit(5));
  EXPECT_EQ(q.visitTimes, 1);
  EXPECT_EQ(q.VisitsLeft(), 9);
}

TEST(VisitsRecord, ReadBackKeepsValuesAndRepairsNegatives) {
  FriendListProfile p;
  ASSERT_TRUE(p.FromSaveString(R"({"Version":3,"visitTimes":4,"NextRefvisitTimes":1700074800000,"visitList":[7,8]})"));
  // NewData on a loaded record must not wipe what was read.
  p.NewData();
  EXPECT_EQ(p.visitTimes, 4);
  EXPECT_EQ(p.NextRefvisitTimes, k20231115_1900);
  EXPECT_EQ(p.visitList, (std::vector<int>{7, 8}));
  FriendListProfile bad;
  ASSERT_TRUE(bad.FromSaveString(R"({"Version":1,"visitTimes":-5,"NextRefvisitTimes":-9})"));
  // CheckNewAdd raises negative values to 0. A stored moment of 0 makes the next check reset at
  // once, and the list absent from the text stays empty.
  bad.CheckNewAdd();
  EXPECT_EQ(bad.visitTimes, 0);
  EXPECT_EQ(bad.NextRefvisitTimes, 0);
  EXPECT_TRUE(bad.visitList.empty());
}

// The reset on the game's own clock, driven by hand: it saves the record and
// posts its event once per period.
TEST(VisitsRecord, ResetOnTheGameClockSavesAndPostsOncePerPeriod) {
  recordstest::RigOptions o;
  o.startUtcMs = k20231114_1900 - 60000;  // 18:59 UTC
  recordstest::Rig rig(o);
  rig.store->AccountId = 42;
  rig.store->New(game::UserDataType::FriendListProfile);
  auto* record = rig.store->Get<FriendListProfile>(game::UserDataType::FriendListProfile);
  ASSERT_NE(record, nullptr);
  // The event log is attached before the first reset so that it is counted too.
  recordstest::EventLog<game::VisitTimesRefEventArgs> resets(rig.Events());
  const int version0 = record->Version;

  // The new record holds 0 as its moment, so this call resets at 18:59 and plans 19:00 of the same
  // day, one minute ahead.
  record->RefVisitTimes();
  rig.Step();
  EXPECT_EQ(resets.Count(), 1u);
  EXPECT_EQ(record->NextRefvisitTimes, k20231114_1900);
  EXPECT_GT(record->Version, version0) << "the reset is saved";

  // This visit gives the second call something to lose: the count must still be 1 afterwards.
  ASSERT_TRUE(record->AddVisit(11));
  record->RefVisitTimes();  // still before 19:00
  rig.Step();
  EXPECT_EQ(resets.Count(), 1u);
  EXPECT_EQ(record->visitTimes, 1);

  // Five seconds past 19:00 the planned moment has been reached, so the call resets again. Friend
  // 11 can be visited once more because the list was emptied along with the count.
  rig.time->SetUtcMs(k20231114_1900 + 5000);
  record->RefVisitTimes();
  rig.Step();
  EXPECT_EQ(resets.Count(), 2u);
  EXPECT_EQ(record->visitTimes, 0);
  EXPECT_TRUE(record->CanVisit(11));
  EXPECT_EQ(record->NextRefvisitTimes, k20231115_1900);
}

}  // namespace
