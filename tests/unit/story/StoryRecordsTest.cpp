// The story's two records read from stored text: a bad or repeated entry is
// skipped with a log line and the rest of the record kept.
#include <gtest/gtest.h>

#include "game/story/AVGProfile.h"
#include "game/story/PlotPropsBPProfile.h"

namespace {

// NewData fills in only what is not set yet. The stored -1 values of the current plot and section
// become 1 and 0, while plot 5, section 502 and version 4 stay as they were read.
TEST(AVGProfileRecord, ANewRecordStartsAtThePrologueAndAnOldOneKeepsItsPlot) {
  game::AVGProfile fresh;
  fresh.NewData();
  EXPECT_EQ(fresh.plotID, 1);
  EXPECT_EQ(fresh.secID, 0);
  EXPECT_EQ(fresh.curPlotID, 1);
  EXPECT_EQ(fresh.curSecID, 0);

  game::AVGProfile old;
  ASSERT_TRUE(old.FromSaveString(R"({"Version":4,"plotID":5,"secID":502,"curPlotID":-1,"curSecID":-1})"));
  old.NewData();
  EXPECT_EQ(old.plotID, 5);
  EXPECT_EQ(old.secID, 502);
  EXPECT_EQ(old.curPlotID, 1);
  EXPECT_EQ(old.curSecID, 0);
  EXPECT_EQ(old.Version, 4);
}

// Damage is contained at the smallest level: a bad element costs only itself, a list of the wrong
// type costs only that list, and the fields around them are still read.
TEST(AVGProfileRecord, BadAndRepeatedEntriesAreSkippedNotTheRecord) {
  game::AVGProfile r;
  ASSERT_TRUE(r.FromSaveString(
      R"({"Version":7,"plotID":3,"secID":301,"curPlotID":2,"curSecID":202,)"
      R"("FinishEnds":[10106,"x",20106,10106,1.5],"UnLockPlot":"broken","UnLockSec":[101,201,201],"UnLockPoint":[4,5,null,4]})"));
  EXPECT_EQ(r.Version, 7);
  EXPECT_EQ(r.plotID, 3);
  EXPECT_EQ(r.secID, 301);
  EXPECT_EQ(r.curSecID, 202);
  // Of 10106, "x", 20106, 10106 and 1.5, the text and the fraction are dropped and the second
  // 10106 is a repeat, which leaves two ids in their first order.
  EXPECT_EQ(r.FinishEnds, (std::vector<int>{10106, 20106}));
  EXPECT_TRUE(r.UnLockPlot.empty());
  EXPECT_EQ(r.UnLockSec, (std::vector<int>{101, 201}));
  EXPECT_EQ(r.UnLockPoint, (std::vector<int>{4, 5}));
  // Only a text that is no record at all fails.
  game::AVGProfile bad;
  // This is valid JSON, but its top level is an array and not an object.
  EXPECT_FALSE(bad.FromSaveString("[1,2]"));
  EXPECT_FALSE(bad.FromSaveString("not json"));
}

TEST(AVGProfileRecord, ListsHoldEachIdOnceAndTheTextComesBackTheSame) {
  game::AVGProfile r;
  r.NewData();
  r.UnLockPointID(std::vector<int>{4, 5, 4});
  r.UnLockPointID(5);
  r.UnLockSecID(101);
  r.UnLockSecID(101);
  r.FinishEndByID(10106);
  r.FinishEndByID(10106);
  EXPECT_EQ(r.UnLockPoint, (std::vector<int>{4, 5}));
  EXPECT_FALSE(r.GetPointIsUnLockById(std::vector<int>{}));
  // One unlocked id is enough: 9 was never added, but 5 was. The empty list above has nothing to
  // match and counts as locked.
  EXPECT_TRUE(r.GetPointIsUnLockById(std::vector<int>{9, 5}));
  EXPECT_FALSE(r.CheckSecIdIsLock(101));
  EXPECT_TRUE(r.CheckSecIdIsLock(201)) << "the section asked about, not the record's own";
  const std::string text = r.ToSaveString();
  // A search backwards from position 0 can match only at the very start, so this is a starts-with
  // test. It also fixes the order in which the fields are written.
  EXPECT_EQ(text.rfind(R"({"Version":0,"plotID":1,"secID":0,"curPlotID":1,"curSecID":0,"FinishEnds":[10106])", 0), 0u)
      << text;
  game::AVGProfile back;
  ASSERT_TRUE(back.FromSaveString(text));
  // Comparing the whole text covers the fields that are not checked one by one above.
  EXPECT_EQ(back.ToSaveString(), text);
}

TEST(PlotItemBag, EntriesAreReadInOrderAndALaterOneWins) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, int>> held;
  };
  // For "7,2|7,5" the second entry replaces the first, so 7 is held 5 times and not 7 times. In
  // the last text only "x,2" is dropped, and the negative count is kept.
  const Case cases[] = {
      {"", {}},
      {"3,1|5,2", {{3, 1}, {5, 2}}},
      {"7,2|7,5", {{7, 5}}},
      {"3,1|x,2|5,-1", {{3, 1}, {5, -1}}},
  };
  for (const Case& c : cases) {
    game::PlotPropsBPProfile bag;
    bag.BPDataDicStr = c.text;
    bag.AfterSerialize();
    // Copied into a vector so that the comparison covers the order of the entries as well as their
    // counts.
    std::vector<std::pair<int, int>> held(bag.BPDataDic.begin(), bag.BPDataDic.end());
    EXPECT_EQ(held, c.held) << c.text;
  }
  game::PlotPropsBPProfile bag;
  bag.BPDataDic.Set(3, 1);
  bag.BPDataDic.Set(5, 2);
  bag.BeforeSave();
  EXPECT_EQ(bag.BPDataDicStr, "3,1|5,2");
  // An entry with a count of 0 is still held: the check looks for the id, and asking for at least
  // 0 passes too.
  bag.ChangeProp(9, 0);
  EXPECT_TRUE(bag.CheckPropByItemID(9));
  EXPECT_TRUE(bag.CheckPropByItemID(9, 0));
  EXPECT_EQ(bag.GetPropNum(9), 0);
  // Adding to a held item sums, 1 + 2 = 3, and adding an item not held yet starts it at the given
  // count.
  bag.AddProp(3, 2);
  bag.AddProp(4, 2);
  EXPECT_EQ(bag.GetPropNum(3), 3);
  EXPECT_EQ(bag.GetPropNum(4), 2);
  // Item 42 was never in the bag, so removing it has to be harmless.
  bag.RemoveProp(42);
  bag.RemoveProp(4);
  EXPECT_FALSE(bag.CheckPropByItemID(4));
}

}  // namespace
