/*
 * Parses schedule rows and checks that raw cells, parsed lists and maps land in the right fields.
 * Rows are read by column position after a leading note cell, and a malformed packed cell fails
 * the whole row with its column name. Several cases pin the list rules that differ between
 * columns, such as dropped zeros and blank cells.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/data/ScheduleRows.h"
#include "tests/support/TableLines.h"

namespace {

using game::IdType;

using sltest::TableLine;

TEST(SchedulePointRow, EveryColumnLandsInItsFieldWithItsParsedForm) {
  game::SchedulePointConfigPrototype row;
  std::string error;
  // Neighbouring cells hold different values, so two swapped columns would show up in the checks
  // below.
  ASSERT_TRUE(row.ParseDataRow(TableLine({"选择点",
                                     "12",
                                     "350102",
                                     "-1",
                                     "3",
                                     "7",
                                     "台词一|台词二",
                                     "1|8",
                                     "0",
                                     "350103|350104",
                                     "350101",
                                     "350103,唱歌|350104,玩游戏|350103,清唱",
                                     "4|5",
                                     "{0}+1|{0}*2",
                                     "350103,{0}>=3",
                                     "0",
                                     "1009,20|2001,5|2002,3",
                                     "无",
                                     "85",
                                     "350101",
                                     "2",
                                     "350103,1005|350104,4"}),
                               error))
      << error;
  EXPECT_EQ(row.Id(), 12);
  EXPECT_EQ(row.PointId, 350102);
  // This column stays text, so it is compared with the string -1 and not with a number.
  EXPECT_EQ(row.IsGoodEnd, "-1");
  EXPECT_EQ(row.BackGround, 3);
  EXPECT_EQ(row.MusicID, 7);
  EXPECT_EQ(row.Talks, (std::vector<std::string>{"台词一", "台词二"}));
  EXPECT_EQ(row.NpcNames, (std::vector<int>{1, 8}));
  EXPECT_EQ(row.nextSec, 0);
  EXPECT_EQ(row.nextPointList, (std::vector<int>{350103, 350104}));
  EXPECT_EQ(row.PrePointList, (std::vector<int>{350101}));
  // A second option for the same point replaces the first.
  EXPECT_EQ(row.OptionDic, (std::map<int, std::string>{{350103, "清唱"}, {350104, "玩游戏"}}));
  EXPECT_EQ(row.AddItemList, (std::vector<int>{4, 5}));
  EXPECT_EQ(row.ItemFormulaList, (std::vector<std::string>{"{0}+1", "{0}*2"}));
  // The entry is split at its comma into the point id and a formula; the formula is stored as text
  // and not evaluated here.
  EXPECT_EQ(row.CheckItemIdFormulaDic.at(350103), "{0}>=3");
  EXPECT_EQ(row.jumpNextPoint, "0");
  EXPECT_EQ(row.AwardList, (std::map<IdType, int>{{IdType::FANSNum, 20}, {IdType::NPCType, 5}, {IdType::NPCFavor, 3}}));
  EXPECT_EQ(row.endOption, "无");
  EXPECT_EQ(row.EndGrade, 85);
  EXPECT_EQ(row.RollBackToPointId, 350101);
  EXPECT_EQ(row.CuteIcon, 2);
  // Plain integer pairs: the same cell shape as the formulas, but with the second part converted
  // to a number.
  EXPECT_EQ(row.CheckItemIdDic, (std::map<int, int>{{350103, 1005}, {350104, 4}}));
  // The raw text stays beside the parsed form.
  EXPECT_EQ(row.Award, "1009,20|2001,5|2002,3");
}

TEST(ScheduleSectionRow, NextSectionsDropZerosAndKeepOrder) {
  struct Case {
    const char* nextSec;
    std::vector<int> expected;
  };
  // Zeros mean no next section and are removed wherever they stand, so 3502|0|3501 becomes {3502,
  // 3501}. The remaining ids keep their written order and are not sorted.
  for (const Case& c :
       {Case{"0", {}}, Case{"0|0", {}}, Case{"", {}}, Case{"3502|0|3501", {3502, 3501}}, Case{"3502", {3502}}}) {
    game::ScheduleChapConfigPrototype row;
    std::string error;
    ASSERT_TRUE(row.ParseDataRow(TableLine({"", "1", "3501", "350101", "名字", "简介", "350101|350102", "350102", c.nextSec,
                                       "350102", "好结局,说明", "", "1004,2", "3"}),
                                 error))
        << c.nextSec << ": " << error;
    EXPECT_EQ(row.NextSecList, c.expected) << c.nextSec;
    // The empty award cell gives an empty map, while 1004,2 next to it gives PublicPraise a value
    // of 2.
    EXPECT_TRUE(row.AwardDic.size() == 0 && row.ConditionList.at(IdType::PublicPraise) == 2);
    EXPECT_EQ(row.PointFloor, 3);
  }
}

TEST(ScheduleRows, AMalformedCellFailsTheRowAtLoadNamingItsColumn) {
  // One cell per column, indexed from 0, with the note cell first. The cases below replace a
  // single index, so field 7 is Sections and field 11 is GoodEndnums.
  const std::string good[] = {"",     "1",    "90135000", "6003",     "2",    "名字",
                              "简介", "3501", "1006,5",   "1001,120", "3501", "350105"};
  struct Case {
    size_t field;
    const char* text;
    const char* column;
  };
  // The cells fail for different reasons: a non-number in a list, a pair without its second part,
  // a pair with three parts, an empty number after a trailing bar, and text in a plain integer
  // column.
  for (const Case& c : {Case{7, "3501|x", "Sections"}, Case{8, "1006", "Condition"}, Case{9, "1001,1,2", "Award"},
                        Case{11, "350105|", "GoodEndnums"}, Case{10, "第一节", "StartSecId"}}) {
    std::string line;
    for (size_t i = 0; i < std::size(good); ++i) {
      if (i) line += '\t';
      line += i == c.field ? c.text : good[i];
    }
    game::ScheduleConfigPrototype row;
    std::string error;
    EXPECT_FALSE(row.ParseDataRow(line, error)) << c.text;
    EXPECT_NE(error.find(std::string("column ") + c.column), std::string::npos) << error;
  }
  // The unmodified row must parse, which proves that the failures above come from the replaced
  // cell alone.
  game::ScheduleConfigPrototype ok;
  std::string line, error;
  for (size_t i = 0; i < std::size(good); ++i) line += (i ? "\t" : "") + good[i];
  ASSERT_TRUE(ok.ParseDataRow(line, error)) << error;
  EXPECT_EQ(ok.ConditonDic.at(IdType::ActingSkills), 5);
  EXPECT_EQ(ok.GoodEndingList, std::vector<int>{350105});
}

TEST(ScheduleRows, EmergencyLossesAndNpcListsReadAsWritten) {
  game::ScheduleConfigPrototype emergency;
  std::string error;
  ASSERT_TRUE(emergency.ParseDataRow(
      TableLine({"", "13", "90150000", "6005", "2", "黑粉造谣", "简介", "5001", "1009,-30|1004,-5", "", "5001", "500105"}),
      error))
      << error;
  // Amounts may be negative, so a loss is written in the condition column as 1009,-30. The map
  // orders its entries by key, which is why 1004 is listed first although it comes second in the
  // cell.
  EXPECT_EQ(emergency.ConditonDic, (std::map<IdType, int>{{IdType::PublicPraise, -5}, {IdType::FANSNum, -30}}));
  EXPECT_TRUE(emergency.AwardDic.empty());

  game::NPCScheduleConfigPrototype npc;
  ASSERT_TRUE(npc.ParseDataRow(TableLine({"苏晴", "1", "5", "1", "90140000|90140004", " ", "90140001"}), error)) << error;
  EXPECT_EQ(npc.CommonIdList, (std::vector<int>{90140000, 90140004}));
  EXPECT_TRUE(npc.FavorsList.empty());  // a blank cell is an empty list
  EXPECT_EQ(npc.SpecialIdList, std::vector<int>{90140001});

  game::NPCTypeConfigPlusPrototype plus;
  ASSERT_TRUE(plus.ParseDataRow(TableLine({"", "3", "5", "2", "1018,5|1005,60|1018,7"}), error)) << error;
  // 1018 is given as 5 and later as 7, and the later value wins.
  EXPECT_EQ(plus.PropertyDic.at(IdType::LivesLv), 7);
  // The second entry lacks its value, so the row is rejected although the first entry is well
  // formed.
  EXPECT_FALSE(plus.ParseDataRow(TableLine({"", "3", "5", "2", "1018,5|1005"}), error));
  EXPECT_NE(error.find("column property"), std::string::npos) << error;
}

}  // namespace
