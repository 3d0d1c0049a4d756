/*
 * Fills tutorial steps, chained tasks and awards from text lines. Each row reads its columns
 * through a RowReader; cells with an inner structure keep their raw text and also go through a
 * parser, whose exception fails the row.
 */
#include "game/data/GuideRows.h"

#include "game/data/CellText.h"

namespace game {
namespace {

// "0" or two integers joined by "|".
std::vector<int> ParseGuideCondition(std::string_view text) {
  // Handled first because the list parser would return one element and fail the size check below.
  // The single 0 is also what makes HasCondition false, while "12|30" gives [12, 30] and makes it
  // true.
  if (text == "0") return {0};
  auto values = DataRowBase::ParseDataRowToIntList(text);
  if (values.size() != 2) throw CellParseError("'" + std::string(text) + "' is neither 0 nor an IdType and a minimum");
  return values;
}

// Two numbers joined by ",".
std::vector<float> ParsePair(std::string_view text) {
  auto parts = celltext::Split(text, ',');
  // Readers may index 0 and 1 without a size check, since any other count fails the row: "120,45"
  // gives [120, 45].
  if (parts.size() != 2) throw CellParseError("'" + std::string(text) + "' needs two numbers joined by ','");
  return {celltext::FloatPart(parts[0], text), celltext::FloatPart(parts[1], text)};
}

}  // namespace

bool GuidePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(Desc, "Desc")
      .Cell(Condition, ConditionList, ParseGuideCondition, "Condition")
      .Int(NextId, "NextId")
      .Int(MaskType, "MaskType")
      .Int(Type, "Type")
      .Cell(position, PositionList, ParsePair, "position")
      .Cell(Size, SizeList, ParsePair, "Size");
  return r.Finish(error);
}

// RewardTime is the one column read as a double, so it may hold a fraction.
bool TaskPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(TaskName, "TaskName")
      .Text(TaskDescribe, "TaskDescribe")
      .Int(Type, "Type")
      .Int(Stype, "Stype")
      .Int(Aid, "Aid")
      .Int(Conditions, "Conditions")
      .Int(AncillaryConditions, "AncillaryConditions")
      .Int(RewardID, "RewardID")
      .Double(RewardTime, "RewardTime")
      .Int(NextID, "NextID");
  return r.Finish(error);
}

// AwardID is a column of its own, apart from the row id. An empty award cell gives an empty map.
bool AwardConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(AwardID, "AwardID")
      .Cell(AwardListStr, AwardList, ParseDataRowToPropStringDic, "AwardListStr");
  return r.Finish(error);
}

}  // namespace game
