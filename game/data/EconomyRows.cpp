/*
 * Fills the rows of four tables from text lines. Each ParseDataRow is a chain of RowReader calls
 * in column order, so moving, adding or dropping a call changes what every later member receives.
 * The clothes-level row repeats one block of columns for six items: reading puts the parsed cells
 * into arrays by item index, and Item returns the raw texts and numbers of the same block. Both
 * sides must give an item the same index.
 */
#include "game/data/EconomyRows.h"

#include "game/data/CellText.h"

namespace game {

// "12.5|K" gives mantissa 12.5 and unit "K". "300" passes only when `requireSeparator` is false,
// and then has an empty unit. Two or more bars throw in either mode.
MoneyCell ClothesLevelPrototype::ParseMoneyCell(std::string_view text, bool requireSeparator) {
  auto parts = celltext::Split(text, '|');
  if (parts.size() > 2) throw CellParseError("money '" + std::string(text) + "' has more than one '|'");
  if (requireSeparator && parts.size() != 2) throw CellParseError("money '" + std::string(text) + "' needs 'number|unit'");
  MoneyCell cell;
  cell.Mantissa = celltext::FloatPart(parts[0], text);
  // Tells "5|" from "5", which both end with an empty unit.
  cell.HasSeparator = parts.size() == 2;
  if (cell.HasSeparator) cell.Unit = std::string(parts[1]);
  return cell;
}

std::vector<int> ClothesLevelPrototype::ParseCondition(std::string_view text) {
  auto values = ParseDataRowToIntList(text);
  // A blank cell parses to an empty list and so throws as well: each item needs a condition in
  // every row. The cell's order is kept, with the IdType at 0 and the number at 1.
  if (values.size() != 2) throw CellParseError("condition '" + std::string(text) + "' needs 'IdType|number'");
  return values;
}

bool ClothesLevelPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  // Cell passes a parser the raw text and nothing else, so these lambdas fix the second argument.
  // A cost must contain the bar; an income may leave it out.
  auto cost = [](std::string_view t) { return ParseMoneyCell(t, true); };
  auto income = [](std::string_view t) { return ParseMoneyCell(t, false); };
  RowReader r(dataRowString);
  r.Int(id_, "Id");
  // The member suffix is one more than the array index: FansNumber1 belongs with CostList[0]. The
  // position lives in `r`, so ending a statement between blocks does not affect which field comes
  // next.
  r.Cell(fashixiaohaojinqian, CostList[0], cost, "fashixiaohaojinqian")
      .Cell(fashitigongjinqian, IncomeList[0], income, "fashitigongjinqian")
      .Cell(fashijiesuo, ConditionList[0], ParseCondition, "fashijiesuo")
      .Int(fashidianzanshu, "fashidianzanshu")
      .Int(FansNumber1, "FansNumber1")
      .Int(UnlockLevel1, "UnlockLevel1")
      .Text(HairIcon, "HairIcon");
  r.Cell(yifuxiaohaojinqian, CostList[1], cost, "yifuxiaohaojinqian")
      .Cell(yifutigongjinqian, IncomeList[1], income, "yifutigongjinqian")
      .Cell(yifujiesuo, ConditionList[1], ParseCondition, "yifujiesuo")
      .Int(yifudianzanshu, "yifudianzanshu")
      .Int(FansNumber2, "FansNumber2")
      .Int(UnlockLevel2, "UnlockLevel2")
      .Text(ClothesIcon, "ClothesIcon");
  r.Cell(erhuanxiaohaojinqian, CostList[2], cost, "erhuanxiaohaojinqian")
      .Cell(erhuantigongjinqian, IncomeList[2], income, "erhuantigongjinqian")
      .Cell(erhuanjiesuo, ConditionList[2], ParseCondition, "erhuanjiesuo")
      .Int(erhuandianzanshu, "erhuandianzanshu")
      .Int(FansNumber3, "FansNumber3")
      .Int(UnlockLevel3, "UnlockLevel3")
      .Text(EarringIcon, "EarringIcon");
  r.Cell(xianglianxiaohaojinqian, CostList[3], cost, "xianglianxiaohaojinqian")
      .Cell(xiangliantigongjinqian, IncomeList[3], income, "xiangliantigongjinqian")
      .Cell(xianglianjiesuo, ConditionList[3], ParseCondition, "xianglianjiesuo")
      .Int(xiangliandianzanshu, "xiangliandianzanshu")
      .Int(FansNumber4, "FansNumber4")
      .Int(UnlockLevel4, "UnlockLevel4")
      .Text(NecklaceIcon, "NecklaceIcon");
  r.Cell(changjingxiaohaojinqian, CostList[4], cost, "changjingxiaohaojinqian")
      .Cell(changjingtigongjinqian, IncomeList[4], income, "changjingtigongjinqian")
      .Cell(changjingjiesuo, ConditionList[4], ParseCondition, "changjingjiesuo")
      .Int(changjingdianzanshu, "changjingdianzanshu")
      .Int(FansNumber5, "FansNumber5")
      .Int(UnlockLevel5, "UnlockLevel5")
      .Text(BgIcon, "BgIcon");
  // The last block has six columns, not seven, as there is no icon. With the id that makes 1 + 5 *
  // 7 + 6 = 42 columns, or 43 fields counting the note.
  r.Cell(guangxiaoxiaohaojinqian, CostList[5], cost, "guangxiaoxiaohaojinqian")
      .Cell(guangxiaotigongjinqian, IncomeList[5], income, "guangxiaotigongjinqian")
      .Cell(guangxiaojiesuo, ConditionList[5], ParseCondition, "guangxiaojiesuo")
      .Int(guangxiaodianzanshu, "guangxiaodianzanshu")
      .Int(FansNumber6, "FansNumber6")
      .Int(UnlockLevel6, "UnlockLevel6");
  return r.Finish(error);
}

// The block points at this row's own strings, so it must not be used after the row is destroyed;
// the three numbers are copies. The values are matched to ItemBlock by position, so reordering its
// integers would swap likes, fans and milestone without a compile error.
ClothesLevelPrototype::ItemBlock ClothesLevelPrototype::Item(int item) const {
  switch (item) {
    case 0:
      return {&fashixiaohaojinqian, &fashitigongjinqian, &fashijiesuo, fashidianzanshu, FansNumber1, UnlockLevel1, &HairIcon};
    case 1:
      return {&yifuxiaohaojinqian, &yifutigongjinqian, &yifujiesuo, yifudianzanshu, FansNumber2, UnlockLevel2, &ClothesIcon};
    case 2:
      return {&erhuanxiaohaojinqian, &erhuantigongjinqian, &erhuanjiesuo, erhuandianzanshu, FansNumber3, UnlockLevel3,
              &EarringIcon};
    case 3:
      return {&xianglianxiaohaojinqian, &xiangliantigongjinqian, &xianglianjiesuo, xiangliandianzanshu, FansNumber4,
              UnlockLevel4, &NecklaceIcon};
    case 4:
      return {&changjingxiaohaojinqian, &changjingtigongjinqian, &changjingjiesuo, changjingdianzanshu, FansNumber5,
              UnlockLevel5, &BgIcon};
    case 5:
      // Icon is null for this item although the other pointers are set, so test it separately
      // before use.
      return {&guangxiaoxiaohaojinqian, &guangxiaotigongjinqian, &guangxiaojiesuo, guangxiaodianzanshu, FansNumber6,
              UnlockLevel6, nullptr};
    default:
      // All pointers are null and all numbers 0, so a null Cost marks an index out of range.
      return {};
  }
}

// Type and IsNegative are stored as any integer that parses; their meaning is not checked here.
bool BulletChatPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(bulletChat, "bulletChat")
      .Int(Type, "Type")
      .Int(PlayerLevelLimit, "PlayerLevelLimit")
      .Int(IsNegative, "IsNegative");
  return r.Finish(error);
}

// The upper bound is read before the lower one. Both are integers, so swapping the two calls would
// still load and only exchange the bounds.
bool ZhiBoJianLiWuPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(liwuname, "liwuname")
      .Int(rewardup, "rewardup")
      .Int(rewarddown, "rewarddown")
      .Text(iconpath, "iconpath");
  return r.Finish(error);
}

// Here the lower bound of the waiting time comes first, the reverse of the gift rows. Every column
// after the message is an integer, so a wrong order would not show up as a parse failure.
bool FansTaskPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(RequestMessage, "RequestMessage")
      .Int(Time, "Time")
      .Int(ConditionType, "ConditionType")
      .Int(Condition, "Condition")
      .Int(RewardType, "RewardType")
      .Int(Reward, "Reward")
      .Int(RefreshTime1, "RefreshTime1")
      .Int(RefreshTime2, "RefreshTime2");
  return r.Finish(error);
}

}  // namespace game
