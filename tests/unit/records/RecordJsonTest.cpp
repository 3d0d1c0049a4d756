// The nine other records and the record base: JSON members in declaration
// order, repair of missing fields by NewData, the text forms of their maps,
// and the tie from each type to its class.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/RecordsRig.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/liveroom/MQHProfile.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/social/FriendCircleProfile.h"
#include "game/social/FriendListProfile.h"
#include "game/story/AVGProfile.h"
#include "game/story/PlotPropsBPProfile.h"
#include "game/tasks/TaskProfile.h"
#include "game/wardrobe/SuitProfile.h"
#include "platform/json/Json.h"

namespace {

using game::UserDataType;
using recordstest::Rig;

// Relies on the parsed object being walked in the order of its text. A JSON type that sorts its
// keys would put "StrFloat" before "StrInt" and break the comparisons below.
std::vector<std::string> MemberNames(const std::string& json) {
  std::vector<std::string> names;
  auto j = sl::json::Parse(json);
  for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
  return names;
}

// Each record made as the store makes a new one: constructor, NewData, then
// AfterSerialize and NewData again.
std::unique_ptr<game::BaseUserData> Fresh(UserDataType t) {
  auto r = game::CreateUserData(t);
  r->NewData();
  r->AfterSerialize();
  // Fills whatever is still missing after AfterSerialize and leaves present values alone.
  // BeforeSave is not part of this sequence, so a caller that compares map texts has to call it
  // first.
  r->NewData();
  return r;
}

class RecordJsonTest : public ::testing::Test {
 protected:
  // The framework builds a new fixture for each test, so a store, clock or record changed in one
  // test does not carry over to the next.
  Rig rig;
};

// The table is the contract between type, class name and stored JSON. The names are compared
// exactly as they are spelled, odd ones such as "StrfinshSchedule" included, because renaming a
// member would orphan the data already saved under the old name.
TEST_F(RecordJsonTest, EveryTypeHasItsClassAndItsMembersInDeclarationOrder) {
  struct Case {
    UserDataType type;
    std::vector<std::string> members;
  };
  const std::vector<Case> cases = {
      {UserDataType::PlayerProfile, {"Version", "StrInt", "StrLong", "StrFloat", "StrString"}},
      {UserDataType::AVGProfile,
       {"Version", "plotID", "secID", "curPlotID", "curSecID", "FinishEnds", "UnLockPlot", "UnLockSec", "UnLockPoint"}},
      {UserDataType::MQHProfile,
       {"Version", "LoveCountId", "LoveSlider", "AnaGradeList", "IsReadList", "UnlockAnaList", "UnlockVideoList",
        "MoneyGiftCount", "AdGiftCount", "TimeStamp"}},
      {UserDataType::ScheduleProfile,
       {"Version", "StrfinshSchedule", "StrfinshScheduleTime", "schedulePool", "bIsRefSchedulePool",
        "StrscheduleFinshEnd", "StrscheduleFinshSec", "pointList", "S_Comment", "RefTimes",
        "NextRefSchedulepoolTimes", "NotBrushOutNums", "EmergencyId", "EmergencyEndTime", "EmergencyStartTime",
        "curScheduleId", "curScheduleSecId", "curCourseId", "Sch_S", "Sch_A", "Sch_C"}},
      {UserDataType::NPCFavorProfile, {"Version", "NPCfavorDicStr"}},
      {UserDataType::PlotPropsBPProfile, {"Version", "BPDataDicStr"}},
      {UserDataType::TaskProfile, {"Version", "CurTask"}},
      {UserDataType::SuitProfile, {"Version", "SuitLevelData", "SuitItemAddCoin"}},
      {UserDataType::FriendCircleProfile,
       {"Version", "FansCommentData", "SecEndingData", "ActivityCount", "FinishTongGao"}},
      {UserDataType::FriendListProfile, {"Version", "visitTimes", "NextRefvisitTimes", "visitList"}},
  };
  // Ties the table to the registered types: a type added to the game without a row here fails at
  // once, before the loop could pass over it.
  ASSERT_EQ(cases.size(), game::AllUserDataTypes().size());
  for (const Case& c : cases) {
    const game::DataDefineAttribute* define = game::GetDataDefine(c.type);
    ASSERT_NE(define, nullptr);
    EXPECT_EQ(define->ClassName, game::UserDataTypeName(c.type));
    // ClassType is a factory, called to make a record of the type. Neither NewData nor BeforeSave
    // runs on it, so the member list below also shows that fields still at their constructor
    // values are written out.
    auto record = define->ClassType();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Key(), c.type);
    EXPECT_EQ(game::UserDataTypeFromName(game::UserDataTypeName(c.type)), c.type);
    EXPECT_EQ(MemberNames(record->ToSaveString()), c.members) << game::UserDataTypeName(c.type);
  }
  // None and a number outside the registered types give null instead of some record. None does
  // have a name for display, but that name does not convert back to a type.
  EXPECT_EQ(game::GetDataDefine(UserDataType::None), nullptr);
  EXPECT_EQ(game::CreateUserData(static_cast<UserDataType>(11)), nullptr);
  EXPECT_EQ(game::UserDataTypeName(UserDataType::None), "None");
  EXPECT_FALSE(game::UserDataTypeFromName("None").has_value());
}

// Loads records that lack fields or hold out-of-range values, lets NewData repair them, and then
// runs NewData again with a later clock. The rule is that a repair touches only what needs it, so
// a second pass leaves the saved text the same.
TEST_F(RecordJsonTest, NewDataRepairsMissingFieldsAndKeepsPresentOnes) {
  rig.time->SetUtcMs(1767225600000LL);
  struct Case {
    UserDataType type;
    const char* stored;  // a copy written before some fields existed
    // Takes the base type so that one table can serve all classes. The casts inside are to
    // references, so a record of the wrong class throws std::bad_cast and fails the test instead
    // of being read wrongly.
    std::function<void(game::BaseUserData&)> check;
  };
  const std::vector<Case> cases = {
      {UserDataType::AVGProfile, "{\"Version\":4,\"plotID\":5}",
       [](game::BaseUserData& r) {
         auto& a = dynamic_cast<game::AVGProfile&>(r);
         EXPECT_EQ(a.plotID, 5);
         EXPECT_EQ(a.secID, 0);
         EXPECT_EQ(a.curPlotID, 1);
         EXPECT_EQ(a.curSecID, 0);
         EXPECT_TRUE(a.FinishEnds.empty());
       }},
      {UserDataType::MQHProfile, "{\"Version\":2,\"LoveCountId\":3,\"AdGiftCount\":0}",
       [](game::BaseUserData& r) {
         auto& m = dynamic_cast<game::MQHProfile&>(r);
         EXPECT_EQ(m.LoveCountId, 3);
         EXPECT_EQ(m.LoveSlider, 15) << "row 2 of the NPC favour table";
         EXPECT_EQ(m.MoneyGiftCount, 10);
         // The stored 0 stays 0, while MoneyGiftCount, absent from the text, becomes 10. Missing
         // must therefore be told apart from zero, or a player who had used up the gifts would get
         // them back on each load.
         EXPECT_EQ(m.AdGiftCount, 0);
         // The missing time is taken from the rig's clock, which is why the loop sets that clock
         // again for each case.
         EXPECT_EQ(m.TimeStamp, 1767225600000LL);
       }},
      {UserDataType::ScheduleProfile, "{\"Version\":9,\"EmergencyEndTime\":-1,\"curScheduleId\":12,\"RefTimes\":2}",
       [](game::BaseUserData& r) {
         auto& s = dynamic_cast<game::ScheduleProfile&>(r);
         // A stored -1 is corrected to 0 for the end time, whereas -1 is the normal starting value
         // for the id and the start time. The same number is out of range in one field and valid
         // in the others.
         EXPECT_EQ(s.EmergencyEndTime, 0);
         EXPECT_EQ(s.EmergencyId, -1);
         EXPECT_EQ(s.curScheduleId, 12);
         EXPECT_EQ(s.curScheduleSecId, -1);
         EXPECT_EQ(s.EmergencyStartTime, -1);
         EXPECT_EQ(s.RefTimes, 2);
         EXPECT_EQ(s.NotBrushOutNums, 0);
         EXPECT_EQ(s.Sch_S + s.Sch_A + s.Sch_C, 0);
       }},
      {UserDataType::FriendListProfile, "{\"Version\":1,\"visitTimes\":-3,\"NextRefvisitTimes\":1700000000000}",
       [](game::BaseUserData& r) {
         auto& f = dynamic_cast<game::FriendListProfile&>(r);
         // A negative count is repaired to 0, but the valid time next to it is kept; the repair
         // works per field, not per record.
         EXPECT_EQ(f.visitTimes, 0);
         EXPECT_EQ(f.NextRefvisitTimes, 1700000000000LL);
         EXPECT_TRUE(f.visitList.empty());
       }},
      {UserDataType::FriendCircleProfile, "{\"Version\":1,\"FansCommentData\":\"3|7\"}",
       [](game::BaseUserData& r) {
         auto& f = dynamic_cast<game::FriendCircleProfile&>(r);
         EXPECT_EQ(f.ActivityCount, 0);
         // FansCommentData is the stored text and FansCommentDataList its unpacked form, so "3|7"
         // becomes the list 3, 7 once the record is loaded.
         EXPECT_EQ(f.FansCommentDataList, (std::vector<int>{3, 7}));
       }},
      {UserDataType::TaskProfile, "{\"Version\":6,\"CurTask\":{\"TaskId\":4,\"TaskType\":3,\"finshTime\":2,\"maxFinshTime\":5,\"taskState\":1}}",
       [](game::BaseUserData& r) {
         auto& t = dynamic_cast<game::TaskProfile&>(r);
         EXPECT_TRUE(t.HasCurTask());
         // The initialiser gives TaskId, TaskType and maxFinshTime; the progress and state are set
         // afterwards. It matches the JSON above, where TaskType 3 is PopularityLv and taskState 1
         // is Finish.
         game::BaseGameTask expected{4, game::GameTaskType::PopularityLv, 5};
         expected.finshTime = 2;
         expected.taskState = game::TaskState::Finish;
         EXPECT_EQ(t.CurTask, expected);
       }},
      {UserDataType::SuitProfile, "{\"Version\":1,\"SuitLevelData\":\"1,3|4,1\"}",
       [](game::BaseUserData& r) {
         auto& s = dynamic_cast<game::SuitProfile&>(r);
         EXPECT_EQ(s.SuitLevelData, "1,3|4,1");
         EXPECT_EQ(s.SuitItemAddCoin, "");
       }},
  };
  for (const Case& c : cases) {
    // The end of the loop body advances the clock, so it is reset here; otherwise the exact time
    // checks would depend on the position of a case in the table.
    rig.time->SetUtcMs(1767225600000LL);
    auto record = game::CreateUserData(c.type);
    ASSERT_TRUE(record->FromSaveString(c.stored)) << c.stored;
    record->AfterSerialize();
    record->NewData();
    c.check(*record);
    // Running the repair again changes nothing.
    record->BeforeSave();
    const std::string once = record->ToSaveString();
    // With the time moved on, a NewData that stamped the clock again into a field already filled
    // would produce a different text.
    rig.time->Advance(60);
    record->NewData();
    record->BeforeSave();
    EXPECT_EQ(record->ToSaveString(), once) << game::UserDataTypeName(c.type);
  }
}

TEST_F(RecordJsonTest, FreshRecordsHaveTheirStartingValues) {
  auto avg = Fresh(UserDataType::AVGProfile);
  EXPECT_EQ(avg->ToSaveString(),
            "{\"Version\":0,\"plotID\":1,\"secID\":0,\"curPlotID\":1,\"curSecID\":0,\"FinishEnds\":[],"
            "\"UnLockPlot\":[],\"UnLockSec\":[],\"UnLockPoint\":[]}");
  auto schedule = Fresh(UserDataType::ScheduleProfile);
  // The schedule keeps several maps beside their Str fields, so the texts are packed before the
  // JSON is compared.
  schedule->BeforeSave();
  EXPECT_EQ(schedule->ToSaveString(),
            "{\"Version\":0,\"StrfinshSchedule\":\"\",\"StrfinshScheduleTime\":\"\",\"schedulePool\":[],"
            "\"bIsRefSchedulePool\":false,\"StrscheduleFinshEnd\":\"\",\"StrscheduleFinshSec\":\"\",\"pointList\":[],"
            "\"S_Comment\":[],\"RefTimes\":0,\"NextRefSchedulepoolTimes\":0,\"NotBrushOutNums\":0,\"EmergencyId\":-1,"
            "\"EmergencyEndTime\":0,\"EmergencyStartTime\":-1,\"curScheduleId\":-1,\"curScheduleSecId\":-1,"
            "\"curCourseId\":-1,\"Sch_S\":0,\"Sch_A\":0,\"Sch_C\":0}");
  auto task = Fresh(UserDataType::TaskProfile);
  // A new record has a task object with zero in each field, and HasCurTask treats that as no task.
  // The JSON therefore holds a full object here and not null.
  EXPECT_FALSE(dynamic_cast<game::TaskProfile&>(*task).HasCurTask());
  EXPECT_EQ(task->ToSaveString(),
            "{\"Version\":0,\"CurTask\":{\"TaskId\":0,\"TaskType\":0,\"finshTime\":0,\"maxFinshTime\":0,\"taskState\":0}}");
  auto list = Fresh(UserDataType::FriendListProfile);
  EXPECT_EQ(list->ToSaveString(), "{\"Version\":0,\"visitTimes\":0,\"NextRefvisitTimes\":0,\"visitList\":[]}");
  // A task written as null by an older copy is the empty task.
  game::TaskProfile nullTask;
  ASSERT_TRUE(nullTask.FromSaveString("{\"Version\":2,\"CurTask\":null}"));
  EXPECT_FALSE(nullTask.HasCurTask());
}

TEST_F(RecordJsonTest, MapTextsRoundTripAndSkipMalformedEntries) {
  game::ScheduleProfile s;
  s.finshSchedule.Set(5, 301);
  s.finshSchedule.Set(7, 412);
  s.finshScheduletime.Set(5, 1767225600123LL);
  s.scheduleFinshEnd.Set(5, {501, 502});
  // A key with an empty list is still an entry and must not vanish: it is written as "7" alone,
  // with no comma, and read back as an empty list.
  s.scheduleFinshEnd.Set(7, {});
  s.scheduleFinshSec.Set(5, {1});
  s.BeforeSave();
  EXPECT_EQ(s.StrfinshSchedule, "5,301|7,412");
  EXPECT_EQ(s.StrfinshScheduleTime, "5,1767225600123");
  // In this form the first number of an entry is the key and the rest are its list, so "5,501,502"
  // means 5 with 501 and 502.
  EXPECT_EQ(s.StrscheduleFinshEnd, "5,501,502|7");
  game::ScheduleProfile back;
  ASSERT_TRUE(back.FromSaveString(s.ToSaveString()));
  back.AfterSerialize();
  EXPECT_EQ(back.finshSchedule, s.finshSchedule);
  EXPECT_EQ(back.finshScheduletime, s.finshScheduletime);
  EXPECT_EQ(back.scheduleFinshEnd, s.scheduleFinshEnd);
  EXPECT_EQ(back.scheduleFinshSec, s.scheduleFinshSec);

  // One bad entry costs that entry, not the record.
  game::ScheduleProfile damaged;
  damaged.StrfinshSchedule = "5,301|x,1|7,412";
  // A list entry is read more leniently than a pair. The bad item q is dropped but 5 keeps 501 and
  // 502; y is not a usable key, so that whole entry goes; "8," has a key and nothing else, which
  // gives an empty list.
  damaged.StrscheduleFinshEnd = "5,501,q,502|y|7,9|8,";
  damaged.AfterSerialize();
  EXPECT_EQ(damaged.finshSchedule, (game::OrderedDictionary<int, int>{{5, 301}, {7, 412}}));
  EXPECT_EQ(damaged.scheduleFinshEnd, (game::OrderedDictionary<int, std::vector<int>>{{5, {501, 502}}, {7, {9}}, {8, {}}}));

  game::PlotPropsBPProfile bag;
  // The repeated key 7 ends with the later value, 5, in its first position. "bad" is skipped, and
  // an amount of 0 is a real entry that is kept and saved again.
  bag.BPDataDicStr = "7,2|7,5|bad|9,0";
  bag.AfterSerialize();
  EXPECT_EQ(bag.BPDataDic, (game::OrderedDictionary<int, int>{{7, 5}, {9, 0}}));
  bag.BeforeSave();
  EXPECT_EQ(bag.BPDataDicStr, "7,5|9,0");

  auto* favour = rig.store->New<game::NPCFavorProfile>();
  ASSERT_NE(favour, nullptr);
  EXPECT_EQ(favour->InitialFavours(), (game::OrderedDictionary<int, int>{{1, 20}, {4, 15}, {5, 10}}));
  favour->NPCfavorDic.Set(4, 18);
  favour->BeforeSave();
  // InitialFavours lists three starting values, yet only the key set by hand is saved. The
  // starting values are thus not copied into NPCfavorDic, and an entry there appears once a favour
  // has been set.
  EXPECT_EQ(favour->NPCfavorDicStr, "4,18");
}

// The key is five numbers joined by "|", the same character that joins list items and entries, so
// splitting on "|" alone cannot work. The fixed length of the key resolves it: between two commas,
// the last five numbers are the next key and those before them are the current list.
TEST_F(RecordJsonTest, FinishIndexReadsBackAlthoughItsKeysHoldTheSeparator) {
  game::OrderedDictionary<std::string, std::vector<int>> index;
  index.Set("2024|5|3|9|7", {101, 102});
  index.Set("2024|5|3|9|8", {103});
  index.Set("2025|12|31|23|59", {});
  index.Set("2026|1|1|0|0", {7, 8, 9, 10});
  const std::string text = game::FriendCircleProfile::FinishIndexToString(index);
  // After the first comma comes 101|102|2024|5|3|9|8 up to the next one: seven numbers, so two
  // values and then a key of five. The empty list leaves a comma directly followed by "|", and
  // after the last comma all the numbers are values.
  EXPECT_EQ(text, "2024|5|3|9|7,101|102|2024|5|3|9|8,103|2025|12|31|23|59,|2026|1|1|0|0,7|8|9|10");
  EXPECT_EQ(game::FriendCircleProfile::FinishIndexFromString(text), index);
  EXPECT_TRUE(game::FriendCircleProfile::FinishIndexFromString("").empty());
  // A text of another shape gives what was read before the fault, with a warning.
  EXPECT_TRUE(game::FriendCircleProfile::FinishIndexFromString("2024|5,1").empty());
  auto partial = game::FriendCircleProfile::FinishIndexFromString("2024|5|3|9|7,101|2024|x|3|9|8,103");
  // The first key is complete and gives one entry. The second has x where a number belongs, and
  // reading stops there instead of skipping ahead, as the key boundaries can no longer be relied
  // on.
  EXPECT_EQ(partial.size(), 1u);
}

}  // namespace
