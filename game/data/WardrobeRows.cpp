/*
 * Turns text rows of the suit and clothes tables into typed records. Each ParseDataRow hands one
 * row to a RowReader field by field, and Finish gives both the result and the error text. List
 * cells go through a parser, so a record keeps the raw text beside the integers made from it. The
 * cell parsers refuse a malformed list by throwing CellParseError.
 */
#include "game/data/WardrobeRows.h"

namespace game {

std::vector<int> SuitPrototype::ParseIncomeBonus(std::string_view text) {
  // Tested before the split, because "0" is a single integer and would fail the two-integer check
  // below.
  if (text == "0") return {};
  std::vector<int> parts = ParseDataRowToIntList(text);
  // "1025|30" passes as {1025, 30}, a bonus of 30 hundredths; "1025" alone is refused, and so is a
  // third integer.
  if (parts.size() != 2) throw CellParseError("a bonus is \"0\" or an item attribute and a value joined by '|'");
  return parts;
}

bool SuitPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(Type, "Type")
      .Int(Level, "Level")
      .Int(Nextid, "Nextid")
      .Text(Describe, "Describe")
      .Cell(Data, DataList, ParseIncomeBonus, "Data")
      .Text(Icon, "Icon")
      .Text(IconMini, "IconMini")
      .Int(Piece, "Piece")
      .Int(PieceType, "PieceType");
  return r.Finish(error);
}

bool SuitPlusPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(Type, "Type")
      .Text(Name, "Name")
      .Text(Icon, "Icon")
      .Text(SuiPianIcon, "SuiPianIcon")
      .Int(JiaChengType, "JiaChengType");
  return r.Finish(error);
}

std::vector<int> ChangeClothesPrototype::ParseConditionCell(std::string_view text) {
  std::vector<int> items = ParseDataRowToIntList(text);
  if (items.empty()) throw CellParseError("an empty condition; \"0\" is the free one");
  const int kind = items[0];
  // The count includes the kind itself. A kind that matches no branch below passes with that one
  // integer.
  size_t needed = 1;
  if (kind >= static_cast<int>(IdType::HairLevel) && kind <= static_cast<int>(IdType::LightingLevel)) {
    needed = 2;
  } else if (kind == static_cast<int>(IdType::MainPlot) || kind == static_cast<int>(IdType::Suit)) {
    needed = 3;
  } else if (kind == static_cast<int>(IdType::ClickADTime)) {
    needed = 2;
  } else if (kind == static_cast<int>(IdType::NPCType) || kind == static_cast<int>(IdType::NPCFavor)) {
    needed = 4;
  }
  // "1045|2" has two integers where a suit needs three, so it is refused; surplus integers are
  // kept. Code that reads the list relies on this to index its kind's integers without a size
  // check.
  if (items.size() < needed) {
    throw CellParseError("kind " + std::to_string(kind) + " needs " + std::to_string(needed) + " integers");
  }
  return items;
}

bool ChangeClothesPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(Type, "Type")
      .Text(Name, "Name")
      .Cell(task, TaskList, ParseConditionCell, "task")
      .Int(Sort, "Sort")
      .Int(CodeActivation, "CodeActivation")
      .Text(LockIcon, "LockIcon")
      .Text(icon, "icon")
      .Text(describe, "describe")
      .Int(Reddot, "Reddot");
  return r.Finish(error);
}

// Unlock conditions go through the clothes parser, so both tables obey the same rules. The id list
// is only split: whether a clothes row exists for an id is not checked here.
bool ChangeClothesPlusPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(Name, "Name")
      .Cell(NameId, NameIdList, ParseDataRowToIntList, "NameId")
      .Int(sort, "sort")
      .Cell(UnlockingConditions, UnlockingConditionList, ChangeClothesPrototype::ParseConditionCell,
            "UnlockingConditions")
      .Int(Reddot, "Reddot")
      .Text(icon, "icon")
      .Text(lockIcon, "lockIcon");
  return r.Finish(error);
}

}  // namespace game
