/*
 * Pins the rules for packed cells, then shows through a small sample row how RowReader applies
 * them column by column. The static parsers throw CellParseError on malformed text, while a row
 * parse returns false with an error naming the column. The last test checks the conversions
 * between IdType values and names.
 */
#include <gtest/gtest.h>

#include "game/data/DataRowBase.h"

namespace {

using game::DataRowBase;
using game::IdType;

TEST(CellGrammar, ListParsersOnTheCellsThatDiffer) {
  // The two integer parsers differ in their treatment of zero: this one drops zeros, so 0 means an
  // empty list, while the one without the suffix keeps them.
  EXPECT_EQ(DataRowBase::ParseDataRowToIntList1("0"), std::vector<int>{});
  EXPECT_EQ(DataRowBase::ParseDataRowToIntList1("3|0|5"), (std::vector<int>{3, 5}));
  EXPECT_EQ(DataRowBase::ParseDataRowToIntList("0"), std::vector<int>{0});
  EXPECT_EQ(DataRowBase::ParseDataRowToIntList("3|0|5"), (std::vector<int>{3, 0, 5}));
  EXPECT_EQ(DataRowBase::ParseDataRowToIntList("  "), std::vector<int>{});
  // A blank cell is also treated differently: an error here, an empty list in the other parser.
  EXPECT_THROW(DataRowBase::ParseDataRowToIntList1("  "), game::CellParseError);
  EXPECT_THROW(DataRowBase::ParseDataRowToIntList("1|x"), game::CellParseError);
  EXPECT_EQ(DataRowBase::ParseDataRowToStringList("a||b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(CellGrammar, MapParsersLetTheLaterEntryWin) {
  auto props = DataRowBase::ParseDataRowToPropStringDic("1005,10|1005,20");
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(props.at(IdType::SingingSkills), 20);
  auto opts = DataRowBase::ParseDataRowToIntStringDic("1,去吧|2,不去");
  EXPECT_EQ(opts.at(2), "不去");
  // A second comma in an option: the text after it is dropped, the rest stays.
  auto extra = DataRowBase::ParseDataRowToIntStringDic("1,去吧,快去|2,不去");
  ASSERT_EQ(extra.size(), 2u);
  EXPECT_EQ(extra.at(1), "去吧");
  EXPECT_EQ(extra.at(2), "不去");
  EXPECT_THROW(DataRowBase::ParseDataRowToIntStringDic("1"), game::CellParseError);
  EXPECT_THROW(DataRowBase::ParseDataRowToPropStringDic("1005"), game::CellParseError);
  // A lone 0 stands for no entries. Otherwise the first number of an entry is its key and the rest
  // form its list, so 1,2,3 maps 1 to {2, 3}.
  EXPECT_TRUE(DataRowBase::ParseDataRowToDicIntList("0").empty());
  EXPECT_EQ(DataRowBase::ParseDataRowToDicIntList("1,2,3|4").at(1), (std::vector<int>{2, 3}));
}

struct SampleRow : DataRowBase {
  int id = 0;
  std::string Name;
  float Rate = 0;
  bool On = false;
  std::string Awards;
  std::map<IdType, int> AwardDic;
  int Id() const override { return id; }
  void SetId(int v) override { id = v; }
  bool ParseDataRow(std::string_view line, std::string& error) override {
    // The chain order is the column order, so moving a call shifts the fields after it. Errors are
    // collected along the way and reported by Finish.
    game::RowReader r(line);
    r.Int(id, "Id").Text(Name, "Name").Float(Rate, "Rate").Bool(On, "On")
        .Cell(Awards, AwardDic, DataRowBase::ParseDataRowToPropStringDic, "Awards");
    return r.Finish(error);
  }
};

TEST(RowReader, ReadsColumnsInOrderAndNamesTheBadOne) {
  // The first cell is skipped whatever it holds, and surplus cells after the last column are
  // ignored. The third line stops before On, so that is the first column found missing.
  struct Case { const char* line; bool ok; const char* errorPart; };
  for (Case c : {Case{"note\t7\t名字\t1.5e1\ttrue\t1002,3", true, ""},
                 Case{"\t7\t名字\t15\tFALSE\t1002,3\textra", true, ""},
                 Case{"\t7\t名字\t15", false, "column On"},
                 Case{"\tx\t名字\t15\tTrue\t", false, "column Id"},
                 Case{"\t7\t名字\t15\tyes\t", false, "column On"},
                 Case{"\t7\t名字\t15\tTrue\t1002", false, "column Awards"}}) {
    SampleRow row;
    std::string error;
    EXPECT_EQ(row.ParseDataRow(c.line, error), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(row.Id(), 7);
      EXPECT_EQ(row.Name, "名字");
      EXPECT_FLOAT_EQ(row.Rate, 15.f);
    } else {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
  }
}

TEST(IdType, NamesAndAliases) {
  EXPECT_EQ(game::IdTypeName(IdType::LikesNum), "LikesNum");
  // Some names are aliases of one value, so a name can resolve to an IdType that is declared under
  // a different name.
  EXPECT_EQ(game::IdTypeFromName("UnlockSkin"), IdType::HeadIcon);
  EXPECT_EQ(game::IdTypeFromName("IsFirstInGame"), IdType::ClickADTime);
  EXPECT_FALSE(game::IdTypeFromName("Nope").has_value());
  // A value without a name is written as its decimal number.
  EXPECT_EQ(game::IdTypeName(static_cast<IdType>(4242)), "4242");
}

}  // namespace
