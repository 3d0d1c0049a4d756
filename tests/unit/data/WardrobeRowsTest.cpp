/*
 * Checks the wardrobe and live room row classes on hand-written tab-separated lines. Most tests
 * keep a valid line fixed and vary one cell over a table of cases, so the expected result depends
 * on that cell alone. Accepted rows are compared field by field, and refused ones must name the
 * varied column in the error.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/LiveRoomRows.h"
#include "game/data/WardrobeRows.h"

namespace {

TEST(ClothesCondition, EveryKnownKindCarriesTheIntegersItReads) {
  struct Case {
    const char* task;
    bool ok;
  };
  // The first integer is the kind and decides how many must follow: 1025 needs one more, 9001 and
  // 1045 need two. Conditions can be chained, so "2001|9|2002|3" holds two, while "2002|4|2002"
  // ends before the second one has its number. An unknown kind such as 7777 passes on its own, "0"
  // passes too, but an empty cell does not.
  for (const Case& c :
       {Case{"0", true}, Case{"1025|5", true}, Case{"1025", false}, Case{"1029|1", true}, Case{"9001|3|301", true},
        Case{"9001|3", false}, Case{"1045|2|3", true}, Case{"1045|2", false}, Case{"1057|3", true}, Case{"1057", false},
        Case{"2001|9|2002|3", true}, Case{"2002|4|2002", false}, Case{"7777", true}, Case{"", false},
        Case{"1025|五", false}, Case{"1025,5", false}}) {
    game::ChangeClothesPrototype row;
    std::string error;
    std::string line = std::string("\t12\tClothes\tyifu_weiyi\t") + c.task +
                       "\t2\t0\tClothesUI/Lock\tClothesUI/Clothes_02\t休闲卫衣\t202";
    EXPECT_EQ(row.ParseDataRow(line, error), c.ok) << c.task << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("column task"), std::string::npos) << error;
    }
  }
  game::ChangeClothesPrototype row;
  std::string error;
  ASSERT_TRUE(row.ParseDataRow("\t13\tClothes\tyifu_lifu\t9001|3|301\t3\t0\tLock\ticon\t星夜礼服\t203", error))
      << error;
  // The list keeps the kind in front of its numbers.
  EXPECT_EQ(row.TaskList, (std::vector<int>{9001, 3, 301}));
  EXPECT_EQ(row.Type, "Clothes");
  EXPECT_EQ(row.Reddot, 203);
}

TEST(OutfitSetRow, PiecesAndConditionTip) {
  game::ChangeClothesPlusPrototype set;
  std::string error;
  ASSERT_TRUE(set.ParseDataRow("\t2\t星光少女\t4|71\t2\t1045|1|3\t802\tClothesUI/Set_02\tLock", error)) << error;
  EXPECT_EQ(set.NameIdList, (std::vector<int>{4, 71}));
  EXPECT_EQ(set.UnlockingConditionList, (std::vector<int>{1045, 1, 3}));
  // A set without pieces that is free from the start is valid.
  ASSERT_TRUE(set.ParseDataRow("\t5\t空套装\t\t9\t0\t809\ticon\tlock", error)) << error;
  // The same object held pieces 4 and 71 before, so this also shows that a parse replaces the list
  // instead of adding to it.
  EXPECT_TRUE(set.NameIdList.empty());
  // Kind 1045 needs two numbers here as well, and "1045|1" has one.
  EXPECT_FALSE(set.ParseDataRow("\t6\t坏套装\t4|71\t9\t1045|1\t809\ticon\tlock", error));
  EXPECT_NE(error.find("column UnlockingConditions"), std::string::npos) << error;
}

TEST(SuitLevelRow, IncomeBonusIsNothingOrOneItemAndItsValue) {
  struct Case {
    const char* data;
    bool ok;
    std::vector<int> expected;
  };
  // No bonus has to be written as "0"; an empty cell is refused. Otherwise exactly two integers
  // split by a bar are needed, so both one and three fail.
  for (const Case& c : {Case{"0", true, {}}, Case{"1025|30", true, {1025, 30}}, Case{"1025", false, {}},
                        Case{"1025|30|5", false, {}}, Case{"1025,30", false, {}}, Case{"", false, {}}}) {
    game::SuitPrototype row;
    std::string error;
    std::string line = std::string("\t5\t2\t2\t6\t服装收益+10%\t") + c.data + "\t0\tSuitUI/Icon_Coin_Mini\t20\t2";
    EXPECT_EQ(row.ParseDataRow(line, error), c.ok) << c.data;
    if (c.ok) {
      EXPECT_EQ(row.DataList, c.expected) << c.data;
      EXPECT_EQ(row.Piece, 20);
      EXPECT_EQ(row.PieceType, 2);
    } else {
      EXPECT_NE(error.find("column Data"), std::string::npos) << error;
    }
  }
}

TEST(FavourLevelRow, GiftPriceNeedsAnAmountAndAUnit) {
  struct Case {
    const char* price;
    bool ok;
  };
  // Exactly one bar is required, even when the unit behind it is empty as in "500|". The amount
  // may have decimals but must be a number and not negative.
  for (const Case& c : {Case{"500|", true}, Case{"2|K", true}, Case{"1.5|M", true}, Case{"500", false},
                        Case{"|K", false}, Case{"两千|K", false}, Case{"2|K|M", false}, Case{"-5|K", false}}) {
    game::HaoGanDuPrototype row;
    std::string error;
    std::string line = std::string("\t2\t熟悉\t100\t300\t3\t") + c.price + "\t15\t30\t10";
    EXPECT_EQ(row.ParseDataRow(line, error), c.ok) << c.price;
    if (c.ok) {
      ASSERT_EQ(row.bbtxiaohaoList.size(), 2u);
      // Both parts stay text, so joining them again gives back the cell unchanged.
      EXPECT_EQ(row.bbtxiaohaoList[0] + "|" + row.bbtxiaohaoList[1], c.price);
      EXPECT_EQ(row.fushiquan, 10);
    } else {
      EXPECT_NE(error.find("column bbtxiaohao"), std::string::npos) << error;
    }
  }
}

TEST(QuotationRow, ThreeTiersOfEightColumns) {
  std::string line = "\t3\tMQHVoice/yulu_03\t2\t熟悉\t语录";
  // Five columns come first, then each tier adds eight: upper and lower limit, upper and lower
  // score, two more numbers and two texts. The tiers meet at their limits, 0 to 0.5, 0.5 to 1.5
  // and 1.5 to 99, so a value read from a neighbouring tier or column shows up.
  line += "\t0.5\t0\t100\t90\t20\t15\t完美\t{0}分";
  line += "\t1.5\t0.5\t89\t70\t12\t8\t不错\t得分{0}";
  line += "\t99\t1.5\t69\t40\t5\t3\t加油\t{0}";
  game::MuQingHeYuLuPrototype row;
  std::string error;
  ASSERT_TRUE(row.ParseDataRow(line, error)) << error;
  EXPECT_EQ(row.HaoGanDuLevel, 2);
  EXPECT_FLOAT_EQ(row.shangxian1, 0.5f);
  EXPECT_EQ(row.pingfenxiaxian1, 90);
  EXPECT_EQ(row.pingyuhouduan2, "得分{0}");
  EXPECT_FLOAT_EQ(row.xiaxian3, 1.5f);
  EXPECT_EQ(row.Haoganxiaxian3, 3);
  EXPECT_EQ(row.pingyuqianduan3, "加油");
  // Without its last column the row is refused.
  EXPECT_FALSE(row.ParseDataRow(line.substr(0, line.rfind('\t')), error));
  // Cutting at the last tab removes the tab too, so the column is missing rather than empty.
  EXPECT_NE(error.find("column pingyuhouduan3"), std::string::npos) << error;
}

}  // namespace
