/*
 * Parses tab-separated lines into the game's row types and checks fields, derived lists and error
 * messages. In these lines the first cell is empty and the row id comes second, so columns are
 * found by position alone. Packed cells are parsed together with the row, which makes a malformed
 * one fail the parse and name its column in the error. The last test compares the names of the
 * registered tables with a fixed list.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/CoreTables.h"
#include "game/data/EconomyRows.h"
#include "game/data/GuideRows.h"
#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"

namespace {

using game::IdType;

// Lets the tests parse different row types through one call. The result tells success from
// failure, and error carries the column name that the failing cases search for.
template <class TRow>
bool Parse(TRow& row, const std::string& line, std::string& error) {
  return row.ParseDataRow(line, error);
}

TEST(TaskRow, RewardTimeIsReadAsA64BitNumber) {
  struct Case {
    const char* cell;
    double value;
  };
  // 0.1 as a double differs from 0.1f widened: the column keeps double precision.
  for (Case c : {Case{"1.5", 1.5}, Case{"0", 0.0}, Case{"0.1", 0.1}, Case{" 2 ", 2.0}, Case{"1e-3", 0.001}}) {
    game::TaskPrototype row;
    std::string error;
    // Counting from 0, the varied cell is field 10, between RewardID 4 and NextID 8. The
    // neighbours are checked too, so a column shift would show.
    std::string line = std::string("\t7\t名\t描述\t1\t3\t5\t0\t0\t4\t") + c.cell + "\t8";
    ASSERT_TRUE(Parse(row, line, error)) << c.cell << ": " << error;
    // The comparison is exact on purpose: 0.1 read as a float and widened would not equal the
    // double 0.1.
    EXPECT_EQ(row.RewardTime, c.value) << c.cell;
    EXPECT_EQ(row.Id(), 7);
    EXPECT_EQ(row.Stype, 3);
    EXPECT_EQ(row.RewardID, 4);
    EXPECT_EQ(row.NextID, 8);
  }
  game::TaskPrototype row;
  std::string error;
  EXPECT_FALSE(Parse(row, "\t7\t名\t描述\t1\t3\t5\t0\t0\t4\t一倍\t8", error));
  EXPECT_NE(error.find("column RewardTime"), std::string::npos) << error;
  // The line ends after RewardTime, so the missing last cell is reported under the name of its own
  // column.
  EXPECT_FALSE(Parse(row, "\t7\t名\t描述\t1\t3\t5\t0\t0\t4\t1.5", error));
  EXPECT_NE(error.find("column NextID"), std::string::npos) << error;
}

TEST(AwardConfigRow, AwardListIsReadAtLoadAndTheLaterEntryWins) {
  game::AwardConfigPrototype row;
  std::string error;
  ASSERT_TRUE(Parse(row, "\t3\t3\t1001,60|2001,5|2002,10|1001,90", error)) << error;
  EXPECT_EQ(row.AwardListStr, "1001,60|2001,5|2002,10|1001,90");
  // 1001 appears twice, with 60 and then 90, and the map keeps 90.
  EXPECT_EQ(row.AwardList, (std::map<IdType, int>{{IdType::GOLDCOIN, 90}, {IdType::NPCType, 5}, {IdType::NPCFavor, 10}}));
  // A malformed award fails its table at load, not at the claim.
  for (const char* cell : {"1001", "1001,x", "1001,60|"}) {
    game::AwardConfigPrototype bad;
    EXPECT_FALSE(Parse(bad, std::string("\t3\t3\t") + cell, error)) << cell;
    EXPECT_NE(error.find("column AwardListStr"), std::string::npos) << error;
  }
}

TEST(LiBaoRewardRow, RewardEntriesHaveThreePartsAndAnEmptyTextIsKept) {
  game::LiBaoRewardPrototype row;
  std::string error;
  // An entry is type, number and text. The trailing comma in 1002,10, supplies an empty third
  // part; without it the entry has two parts and is rejected, as 1001,5 shows below.
  ASSERT_TRUE(Parse(row, "\t1\t新手礼包\t1001,5,K|1002,10,|1002,10,|1002,20,|1033,12,|1033,15,\t描述", error)) << error;
  const auto& reward = row.RewardList();
  EXPECT_EQ(reward.at(IdType::GOLDCOIN), (std::map<int, std::string>{{5, "K"}}));
  // Two entries of one key are one entry; two keys are two.
  EXPECT_EQ(reward.at(IdType::LikesNum), (std::map<int, std::string>{{10, ""}, {20, ""}}));
  EXPECT_EQ(reward.at(IdType::ClothesSkin).size(), 2u);
  EXPECT_EQ(row.Describe, "描述");
  for (const char* cell : {"1001,5", "1001,5,K,extra", "x,5,K"}) {
    game::LiBaoRewardPrototype bad;
    EXPECT_FALSE(Parse(bad, std::string("\t1\t礼包\t") + cell + "\t描述", error)) << cell;
    EXPECT_NE(error.find("column Reward"), std::string::npos) << error;
  }
  // An empty Reward cell is accepted as no rewards, in contrast to a cell with a malformed entry.
  game::LiBaoRewardPrototype empty;
  ASSERT_TRUE(Parse(empty, "\t2\t空\t\t", error)) << error;
  EXPECT_TRUE(empty.RewardList().empty());
}

TEST(SoundRow, LoopReadsTrueOrFalseInAnyCase) {
  struct Case {
    const char* cell;
    bool ok;
    bool loop;
  };
  // Only the words count: 1 and an empty cell are errors, not true and false.
  for (Case c : {Case{"True", true, true}, Case{"false", true, false}, Case{"TRUE", true, true}, Case{"1", false, false},
                 Case{"", false, false}}) {
    game::SoundPrototype row;
    std::string error;
    std::string line = std::string("\t4\t4\tUI/Click\t128\t") + c.cell + "\t0.8\t1\t0\t100";
    EXPECT_EQ(Parse(row, line, error), c.ok) << c.cell;
    if (c.ok) {
      EXPECT_EQ(row.Loop, c.loop) << c.cell;
      EXPECT_FLOAT_EQ(row.Volume, 0.8f);
      EXPECT_EQ(row.AssetName, "UI/Click");
    } else {
      EXPECT_NE(error.find("column Loop"), std::string::npos) << error;
    }
  }
}

TEST(GuideRow, ConditionIsNoneOrAnAttributeAndAMinimum) {
  struct Case {
    const char* condition;
    bool ok;
    std::vector<int> parsed;
  };
  // A lone 0 means no condition and stays in the list as {0}. Any other cell needs exactly two
  // numbers, so 1026 alone, three parts and an empty cell fail.
  for (Case c : {Case{"0", true, {0}}, Case{"1026|3", true, {1026, 3}}, Case{"1026", false, {}}, Case{"1026|3|4", false, {}},
                 Case{"", false, {}}, Case{"1026|x", false, {}}}) {
    game::GuidePrototype row;
    std::string error;
    std::string line = std::string("\t9\t继续升级\t") + c.condition + "\t10\t1\t4\t0,260\t600,160";
    EXPECT_EQ(Parse(row, line, error), c.ok) << c.condition << ": " << error;
    if (c.ok) {
      EXPECT_EQ(row.ConditionList, c.parsed);
      // A condition is present when the list holds two numbers, so {0} reports none and {1026, 3}
      // reports one.
      EXPECT_EQ(row.HasCondition(), c.parsed.size() == 2);
      EXPECT_EQ(row.PositionList, (std::vector<float>{0, 260}));
      EXPECT_EQ(row.SizeList, (std::vector<float>{600, 160}));
    } else {
      EXPECT_NE(error.find("column Condition"), std::string::npos) << error;
    }
  }
  game::GuidePrototype row;
  std::string error;
  // The semicolon is not a separator here, so 0;260 cannot be read as a list of numbers.
  EXPECT_FALSE(Parse(row, "\t9\t说明\t0\t10\t1\t4\t0;260\t600,160", error));
  EXPECT_NE(error.find("column position"), std::string::npos) << error;
}

// A level row of the six items, with one cell replaceable.
std::string LevelLine(int replace = -1, const std::string& with = "") {
  // Field 0 is the empty first cell and field 1 the id. Item blocks follow from field 2, seven
  // cells apart: cost, income, condition, likes, fans, milestone and icon. The sixth block has no
  // icon, so the line has 2 + 5*7 + 6 = 43 cells, fields 0 to 42.
  std::vector<std::string> cells = {"", "5"};
  const char* costs[] = {"1.72|K", "34.5|K", "11.5|", "138|", "690|K", "17.2|M"};
  for (int item = 0; item < 6; ++item) {
    for (const std::string& cell : {std::string(costs[item]), std::string("40|"), std::string("1018|2"), std::to_string(item + 1),
                                    std::to_string(10 * (item + 1)), std::string(item == 2 ? "1" : "0")}) {
      cells.push_back(cell);
    }
    // The fifth icon differs from the others so that reading BgIcon proves the right column was
    // reached.
    if (item < 5) cells.push_back(item == 4 ? "ChangeClothesUI/scene_2" : "0");
  }
  // A negative index leaves the line intact. Other values must lie within 0 to 42, since the index
  // is not checked.
  if (replace >= 0) cells[replace] = with;
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line;
}

TEST(ClothesLevelRow, ReadsTheSixItemBlocksInColumnOrder) {
  game::ClothesLevelPrototype row;
  std::string error;
  ASSERT_TRUE(Parse(row, LevelLine(), error)) << error;
  EXPECT_EQ(row.Id(), 5);
  EXPECT_EQ(row.erhuanxiaohaojinqian, "11.5|");
  // Only the third item has milestone 1, which shows that the blocks are not mixed up.
  EXPECT_EQ(row.UnlockLevel3, 1);
  EXPECT_EQ(row.BgIcon, "ChangeClothesUI/scene_2");
  EXPECT_EQ(row.FansNumber6, 60);
  for (int item = 0; item < 6; ++item) {
    auto block = row.Item(item);
    EXPECT_EQ(block.Likes, item + 1);
    EXPECT_EQ(block.Fans, 10 * (item + 1));
    EXPECT_EQ(*block.Condition, "1018|2");
    EXPECT_EQ(row.ConditionList[item], (std::vector<int>{1018, 2}));
    // The sixth item has no icon column, so its pointer is null and callers must test it before
    // use.
    EXPECT_EQ(block.Icon == nullptr, item == 5) << item;
  }
  EXPECT_FLOAT_EQ(row.CostList[5].Mantissa, 17.2f);
  EXPECT_EQ(row.CostList[5].Unit, "M");
  EXPECT_EQ(row.CostList[2].Unit, "");
  // In 11.5| the unit is empty but the bar is present. The flag keeps this apart from a cell such
  // as 40 that has no bar at all.
  EXPECT_TRUE(row.CostList[2].HasSeparator);
  // Valid items are 0 to 5; an index past them returns a block whose Cost is null.
  EXPECT_EQ(row.Item(6).Cost, nullptr);
}

TEST(ClothesLevelRow, MalformedCellsFailAtLoadNamingTheColumn) {
  // The field of a cell is 2 + 7*item + its place in the block. Field 11 is therefore the clothes
  // condition (9 + 2), field 37 the cost of the sixth item (2 + 35) and field 42 the last cell of
  // the line.
  struct Case {
    int field;
    const char* cell;
    const char* column;
  };
  // Fields: 2.. hair block (cost, income, condition, likes, fans, milestone, icon), 9.. clothes, ...
  for (Case c : {Case{2, "1.72", "fashixiaohaojinqian"}, Case{2, "1.72|K|M", "fashixiaohaojinqian"},
                 Case{3, "x|K", "fashitigongjinqian"}, Case{4, "1018", "fashijiesuo"}, Case{11, "1018|a", "yifujiesuo"},
                 Case{37, "|B", "guangxiaoxiaohaojinqian"}, Case{42, "", "UnlockLevel6"}}) {
    game::ClothesLevelPrototype row;
    std::string error;
    EXPECT_FALSE(Parse(row, LevelLine(c.field, c.cell), error)) << c.column;
    EXPECT_NE(error.find(std::string("column ") + c.column), std::string::npos) << c.column << ": " << error;
  }
  // Income cells may leave the unit out.
  game::ClothesLevelPrototype row;
  std::string error;
  // The same shape without a bar fails in a cost cell, as 1.72 does above.
  ASSERT_TRUE(Parse(row, LevelLine(3, "40"), error)) << error;
  EXPECT_FALSE(row.IncomeList[0].HasSeparator);
}

TEST(CoordinateRow, TreeItemsAreCheckedWhenTheRowIsRead) {
  // The four packed columns nest separators: bars part the items, commas part the fields of an
  // item, and the letter a joins several point ids, as in 130105a130106.
  const std::string good = "\t1\t6001|90113000\t1,1301,0,-160\t130105a130106,试镜,-130,-460\t130103,流泪,-120,-310,364|130104,痛哭,120,-310\tReviewBg/Works\t1280";
  game::CoordinatePrototype row;
  std::string error;
  ASSERT_TRUE(Parse(row, good, error)) << error;
  EXPECT_EQ(row.typeList, (std::vector<int>{6001, 90113000}));
  // The second argument says whether a fifth field, the width, is allowed. It is false for point
  // cells and true for choice cells.
  auto end = game::CoordinatePrototype::ParsePointMarker(row.ReviewPointCellInfoList.at(0), false);
  EXPECT_EQ(end.PointIds, (std::vector<int>{130105, 130106}));
  EXPECT_EQ(end.Tip, "试镜");
  auto choice = game::CoordinatePrototype::ParsePointMarker(row.ReviewChoiseCellInfoList.at(1), true);
  // A choice without a width gets 208, while the first choice in the row supplies its own 364.
  EXPECT_FLOAT_EQ(choice.Width, 208);  // not given
  EXPECT_FLOAT_EQ(game::CoordinatePrototype::ParsePointMarker(row.ReviewChoiseCellInfoList.at(0), true).Width, 364);
  EXPECT_EQ(game::CoordinatePrototype::ParseSectionNode(row.BarCoordinatesList.at(0)).SectionId, 1301);

  struct Case {
    std::string line;
    const char* column;
  };
  // The other packed cells are left blank, which is allowed, so the error must come from the
  // column under test. The faults are a non-number, a bar item with three fields instead of four,
  // a width on a point cell, and a trailing a that leaves an empty id.
  for (const Case& c : {Case{"\t1\t6001|x\t\t\t\t\t0", "type"},
                        Case{"\t1\t6001|1\t1,1301,0\t\t\t\t0", "BarCoordinates"},
                        Case{"\t1\t6001|1\t\t130105,试镜,-130,-460,99\t\t\t0", "ReviewPointCellInfo"},
                        Case{"\t1\t6001|1\t\t\t130103a,流泪,-120,-310\t\t0", "ReviewChoiseCellInfo"}}) {
    game::CoordinatePrototype bad;
    EXPECT_FALSE(Parse(bad, c.line, error)) << c.column;
    EXPECT_NE(error.find(std::string("column ") + c.column), std::string::npos) << error;
  }
}

TEST(SmallRows, EmptyTextCellsStayEmptyAndListsParse) {
  std::string error;
  game::NumberConversionPrototype unit;
  ASSERT_TRUE(Parse(unit, "\t1\t\t0", error)) << error;
  EXPECT_EQ(unit.characterstring, "");
  EXPECT_EQ(unit.StfCountingMethod, 0);

  game::PlayerInitPrototype init;
  ASSERT_TRUE(Parse(init, "\t1\t新人\t0\t0\t1\t1\t30\t300\t100\t0\t0\t0\t0\t0\t0\t0\t100\t1|11\t", error)) << error;
  EXPECT_EQ(init.InitialSkinList, (std::vector<int>{1, 11}));
  // The last cell is empty, which reads as an empty list rather than an error.
  EXPECT_TRUE(init.InitialRedDotList.empty());
  EXPECT_FLOAT_EQ(init.Coin1, 100);
  EXPECT_FALSE(Parse(init, "\t1\t新人\t0\t0\t1\t1\t30\t300\t100\t0\t0\t0\t0\t0\t0\t0\t100\t1|x\t", error));
  EXPECT_NE(error.find("column InitialSkin"), std::string::npos) << error;

  game::ImpressionLablePrototype title;
  ASSERT_TRUE(Parse(title, "\t6\t2\t1004|0\t1004|49\t路人缘\t1001|60", error)) << error;
  EXPECT_EQ(title.shangxianList, (std::vector<int>{1004, 49}));
  EXPECT_EQ(title.unlockrewardList, (std::vector<int>{1001, 60}));

  // Rows built from bytes read nothing and still succeed.
  game::TipsPrototype tip;
  EXPECT_TRUE(tip.ParseDataRow(nullptr, 0, 0));
  EXPECT_EQ(tip.number, 0);
}

TEST(CoreTables, ListsEveryTableOnceWithItsRowClassName) {
  std::set<std::string> names;
  for (const auto& info : game::CoreTables()) {
    // The insertion fails for a repeated name. Comparing the sets alone would hide a table listed
    // twice.
    EXPECT_TRUE(names.insert(info.Name).second) << info.Name;
    ASSERT_TRUE(info.Parse);
  }
  // Adding, removing or renaming a core table requires the same change in this list.
  const std::set<std::string> expected = {
      "PlayerInit", "RenQiDengJi", "ZhiBoJianlevel", "Sound", "Music", "Coordinate", "ImpressionLable", "NumberConversion",
      "NpcTypeConfig", "Piece", "Attribute", "LiBaoReward", "FakeUserFirstName", "FakeUserLastName", "Tips", "FansFormula",
      "Guide", "Task", "AwardConfig", "ClothesLevel", "BulletChat", "ZhiBoJianLiWu", "FansTask"};
  EXPECT_EQ(names, expected);
}

}  // namespace
