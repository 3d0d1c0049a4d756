/*
 * Feeds single table lines, built cell by cell with TableLine, to ParseDataRow of the story row
 * classes and compares the fields each parse fills. The cells mix plain numbers, texts, lists
 * split at a bar and pairs split at a comma, so the tests pin down which separator counts in which
 * column. Rows that must be refused are checked through the error text, which has to name the
 * column at fault.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/data/StoryRows.h"
#include "tests/support/TableLines.h"

namespace {

using game::IdType;

using sltest::TableLine;

// The line starts with an empty cell that belongs to no column, so 24 cells make up the 23
// columns. Swapping two cells shifts values into the wrong fields, which is what the long list of
// expectations catches.
TEST(StoryPointRow, AllTwentyThreeColumnsInOrder) {
  game::PointConfigPrototype row;
  std::string error;
  ASSERT_TRUE(row.ParseDataRow(TableLine({"",
                                     "20105",
                                     "20105",
                                     "-1",
                                     "4",
                                     "2",
                                     "旁白|{0}的台词",
                                     "2|7",
                                     "0",
                                     "20107|20106",
                                     "20103|20104",
                                     "20107,留下|20106,离开",
                                     "1",
                                     "{0}+1",
                                     "20107,2|20106,2",
                                     "1",
                                     "1004,2",
                                     "",
                                     "20102",
                                     "弹幕一|弹幕二",
                                     "3|0",
                                     "20107,{0}<2|20106,{0}>=2",
                                     "0|4",
                                     "1|0"}),
                               error))
      << error;
  EXPECT_EQ(row.Id(), 20105);
  EXPECT_EQ(row.PointId, 20105);
  EXPECT_EQ(row.BackGround, 4);
  EXPECT_EQ(row.MusicId, 2);
  // The bar separates the entries, while the {0} placeholder stays in the text unreplaced.
  EXPECT_EQ(row.Talks, (std::vector<std::string>{"旁白", "{0}的台词"}));
  EXPECT_EQ(row.NpcNames, (std::vector<int>{2, 7}));
  EXPECT_EQ(row.nextPointList, (std::vector<int>{20107, 20106}));
  EXPECT_EQ(row.PrePointList, (std::vector<int>{20103, 20104}));
  // Each option is a point id, a comma and the text to show, so the key is the id of the point and
  // not the position in the list.
  EXPECT_EQ(row.optionDic.at(20106), "离开");
  EXPECT_EQ(row.AddItemList, std::vector<int>{1});
  EXPECT_EQ(row.ItemFormulaList, std::vector<std::string>{"{0}+1"});
  // The cell names 20107 first, but a std::map is ordered by key, so 20106 leads here.
  EXPECT_EQ(row.CheckItemIdDic, (std::map<int, int>{{20106, 2}, {20107, 2}}));
  // This column stays text even when it holds a digit.
  EXPECT_EQ(row.jumpNextPoint, "1");
  // The pair "1004,2" is read as an attribute id and an amount, and the id becomes the IdType key.
  EXPECT_EQ(row.AwardList.at(IdType::PublicPraise), 2);
  EXPECT_EQ(row.RollBackToPointId, 20102);
  EXPECT_EQ(row.BulletCurtainList, (std::vector<std::string>{"弹幕一", "弹幕二"}));
  EXPECT_EQ(row.TalksSoundPathList, (std::vector<int>{3, 0}));
  // The formula behind the comma is kept as written: "20107,{0}<2" gives key 20107 and value
  // "{0}<2".
  EXPECT_EQ(row.CheckItemIdFormulaDic.at(20107), "{0}<2");
  EXPECT_EQ(row.Expressions, (std::vector<int>{0, 4}));
  EXPECT_EQ(row.bIsShanksList, (std::vector<int>{1, 0}));

  // An ending: no next points, empty cells read as empty collections.
  game::PointConfigPrototype end;
  // Still 24 cells: empty ones have to be present, because columns are found by position.
  ASSERT_TRUE(end.ParseDataRow(TableLine({"", "10106", "10106", "1", "0", "0", "就这样。", "2", "0", "", "10105", "",
                                     "", "",      "",      "0", "",  "",  "0",        "",  "",  "", "",      ""}),
                               error))
      << error;
  EXPECT_TRUE(end.nextPointList.empty() && end.optionDic.empty() && end.Expressions.empty());
  EXPECT_EQ(end.IsGoodEnd, "1");

  // One field short: the table cannot be read.
  game::PointConfigPrototype shortRow;
  // The same row as above without its final empty cell. An empty last cell is fine, a missing one
  // is an error that names the last column.
  EXPECT_FALSE(shortRow.ParseDataRow(TableLine({"", "10106", "10106", "1", "0", "0", "就这样。", "2", "0", "", "10105", "",
                                           "", "",      "",      "0", "",  "",  "0",        "",  "",  "", ""}),
                                     error));
  EXPECT_NE(error.find("column bIsShanks"), std::string::npos) << error;
}

TEST(StoryItemRow, CompositeAttributeIsItsOwnReading) {
  struct Case {
    const char* cell;
    bool ok;
    std::vector<int> expected;
  };
  // Both "0" and an empty cell mean no parts. "1005|" is refused because the bar promises a second
  // number and nothing follows it.
  for (const Case& c : {Case{"0", true, {}}, Case{"1005|1006", true, {1005, 1006}}, Case{"1004", true, {1004}},
                        Case{"", true, {}}, Case{"1005|", false, {}}, Case{"唱功", false, {}}}) {
    game::ItemPrototype row;
    std::string error;
    EXPECT_EQ(row.ParseDataRow(TableLine({"", "3", "3", c.cell, "才艺"}), error), c.ok) << c.cell;
    if (c.ok) {
      EXPECT_EQ(row.CompoAtList, c.expected) << c.cell;
      // The raw cell is kept beside the list, so "0" and "" can still be told apart here though
      // both give an empty list.
      EXPECT_EQ(row.CompositeAttribute, c.cell);
    } else {
      EXPECT_NE(error.find("column CompositeAttribute"), std::string::npos) << error;
    }
  }
}

TEST(StoryRows, PlotAndSectionCells) {
  game::PlotConfigPrototype plot;
  std::string error;
  ASSERT_TRUE(plot.ParseDataRow(TableLine({"", "1", "1", "序章", "简介", "101", "0", "", "1009,10", "101"}), error))
      << error;
  EXPECT_EQ(plot.PSConsume, 0);
  EXPECT_EQ(plot.SectionsList, std::vector<int>{101});
  EXPECT_EQ(plot.AwardDic.at(IdType::FANSNum), 10);
  EXPECT_EQ(plot.StartSecId, 101);

  game::SecConfigPrototype sec;
  ASSERT_TRUE(sec.ParseDataRow(TableLine({"", "201", "201", "20101", "名字", "简介", "20101|20106|20107", "20106", "202",
                                     "20106|20107", "通过,说明|失利,说明", "1001,120", "1002,50|1019,2"}),
                               error))
      << error;
  EXPECT_EQ(sec.endsIDList, (std::vector<int>{20106, 20107}));
  // Only the bar splits the tips. The comma inside "通过,说明" is part of the text, unlike in the
  // award and condition cells, where it parts the id from the amount.
  EXPECT_EQ(sec.endsTipList, (std::vector<std::string>{"通过,说明", "失利,说明"}));
  EXPECT_EQ(sec.ConditionList.at(IdType::PopularityLv), 2);
  EXPECT_FALSE(sec.ParseDataRow(
      TableLine({"", "201", "201", "20101", "名字", "简介", "20101", "20106", "202", "20106|结局", "", "", ""}), error));
  // The row has its full 13 cells, so the error comes from the second piece of "20106|结局", which
  // is not a number.
  EXPECT_NE(error.find("column endsID"), std::string::npos) << error;
}

}  // namespace
