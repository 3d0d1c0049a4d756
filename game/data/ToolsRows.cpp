/*
 * Fills the row classes of the tools component from table lines, using the same RowReader chain
 * closed by Finish in each. LiBaoRewardPrototype is the exception in shape: its Reward cell goes
 * through ParseReward, which builds a nested map and throws on a malformed entry.
 */
#include "game/data/ToolsRows.h"

#include "game/data/CellText.h"

namespace game {

bool NumberConversionPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Text(characterstring, "characterstring").Int(StfCountingMethod, "StfCountingMethod");
  return r.Finish(error);
}

bool NpcTypeConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  // id_ and NPCID are separate columns; the duplicate check in ParseTableText looks at Id() alone.
  r.Int(id_, "Id")
      .Int(NPCID, "NPCID")
      .Text(NpaName, "NpaName")
      .Text(NpcIcon, "NpcIcon")
      .Text(NpcDrawImage, "NpcDrawImage")
      .Text(NPCName, "NPCName");
  return r.Finish(error);
}

bool PiecePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(LimitDown, "LimitDown").Int(LimitUp, "LimitUp").Int(type, "type").Text(name, "name");
  return r.Finish(error);
}

bool AttributePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(ID, "ID").Text(Option, "Option").Text(PointOut, "PointOut");
  return r.Finish(error);
}

LiBaoRewardPrototype::RewardMap LiBaoRewardPrototype::ParseReward(std::string_view text) {
  RewardMap out;
  if (text.empty()) return out;
  // With "1,5,a|1,5,b" both entries land on out[1][5], which ends up holding "b".
  for (auto entry : celltext::Split(text, '|')) {
    auto parts = celltext::Split(entry, ',');
    // The text cannot contain a comma itself: "1,5,a,b" has four parts and is refused.
    if (parts.size() != 3) {
      throw CellParseError("reward entry '" + std::string(entry) + "' needs three parts");
    }
    auto kind = static_cast<IdType>(celltext::IntPart(parts[0], entry));
    int key = celltext::IntPart(parts[1], entry);
    // The text is copied into its own string because the row outlives the line it was read from.
    out[kind][key] = std::string(parts[2]);
  }
  return out;
}

bool LiBaoRewardPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  // rewardList is private and filled only here; other code reads it through RewardList().
  r.Int(id_, "Id").Text(Name, "Name").Cell(Reward, rewardList, ParseReward, "Reward").Text(Describe, "Describe");
  return r.Finish(error);
}

bool FakeUserFirstNamePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Text(FakeUserFirstName, "FakeUserFirstName");
  return r.Finish(error);
}

bool FakeUserLastNamePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Text(FakeUserLastName, "FakeUserLastName");
  return r.Finish(error);
}

bool TipsPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Text(name, "name").Int(number, "number").Text(formal, "formal");
  return r.Finish(error);
}

bool FansFormulaPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  // Magnification is the one fractional column in these classes, hence Float.
  r.Int(id_, "Id").Text(Name, "Name").Int(Wom1, "Wom1").Int(wom2, "wom2").Float(Magnification, "Magnification");
  return r.Finish(error);
}

}  // namespace game
