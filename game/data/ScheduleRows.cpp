/*
 * Fills the schedule rows from their table text, one RowReader per row. Plain columns go straight
 * into a number or string, while a Cell column keeps its raw text in one member and puts the
 * parsed list or map in another, using the parser named in the call. The reads are chained with no
 * check in between, so the outcome is known only from Finish. A row whose parse returned false may
 * be partly filled and must not be used.
 */
#include "game/data/ScheduleRows.h"

namespace game {

bool ScheduleConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(PlotId, "PlotId")
      .Int(Type, "Type")
      .Int(PSConsume, "PSConsume")
      .Text(Name, "Name")
      .Text(Brief, "Brief")
      .Cell(Sections, SectionList, ParseDataRowToIntList, "Sections")
      .Cell(Condition, ConditonDic, ParseDataRowToPropStringDic, "Condition")
      .Cell(Award, AwardDic, ParseDataRowToPropStringDic, "Award")
      .Int(StartSecId, "StartSecId")
      .Cell(GoodEndnums, GoodEndingList, ParseDataRowToIntList, "GoodEndnums");
  // Leaves before the second parse of Condition, because after a failed row that text may be one
  // the parser rejects, and the call below runs outside the reader that turns bad cells into a row
  // error.
  if (!r.Finish(error)) return false;
  // The map above is sorted by IdType and holds one value per key, so the order in which the cell
  // lists its entries is lost there. This list is built from the same raw text to keep that order,
  // so both must always come from the same Condition.
  ConditonList = ParseDataRowToPropStringList(Condition);  // parsed once already: cannot fail here
  return true;
}

// NextSec goes through ParseDataRowToIntList1 and not the plain list parser, because it drops
// zeros: a cell holding just 0 gives an empty NextSecList, which marks the last section. With the
// plain parser that 0 would look like a following section. ConditionList is a map in spite of its
// name, so it iterates by IdType and not in cell order, unlike ConditonList of a schedule.
bool ScheduleChapConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(SecId, "SecId")
      .Int(StartPoint, "StartPoint")
      .Text(Name, "Name")
      .Text(Brief, "Brief")
      .Cell(Points, PointsList, ParseDataRowToIntList, "Points")
      .Cell(GoodEndings, GoodEndingList, ParseDataRowToIntList, "GoodEndings")
      .Cell(NextSec, NextSecList, ParseDataRowToIntList1, "NextSec")
      .Cell(endsID, endsIDList, ParseDataRowToIntList, "endsID")
      .Cell(endsTip, endsTipList, ParseDataRowToStringList, "endsTip")
      .Cell(Award, AwardDic, ParseDataRowToPropStringDic, "Award")
      .Cell(Condition, ConditionList, ParseDataRowToPropStringDic, "Condition")
      .Int(PointFloor, "PointFloor");
  return r.Finish(error);
}

// HasItem and HasItemOpreatar are separate columns with separate maps: the first gives an int for
// each int key, the second a string. IsGoodEnd, jumpNextPoint and endOption stay raw text, so
// their content is not checked at load. Talks and NpcNames are split independently and their
// lengths are not compared here, although a speaker belongs to each line by position.
bool SchedulePointConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(PointId, "PointId")
      .Text(IsGoodEnd, "IsGoodEnd")
      .Int(BackGround, "BackGround")
      .Int(MusicID, "MusicID")
      .Cell(NPCTalk, Talks, ParseDataRowToStringList, "NPCTalk")
      .Cell(NPCName, NpcNames, ParseDataRowToIntList, "NPCName")
      .Int(nextSec, "nextSec")
      .Cell(NextPoint, nextPointList, ParseDataRowToIntList, "NextPoint")
      .Cell(PrePoint, PrePointList, ParseDataRowToIntList, "PrePoint")
      .Cell(Option, OptionDic, ParseDataRowToIntStringDic, "Option")
      .Cell(AddItem, AddItemList, ParseDataRowToIntList, "AddItem")
      .Cell(ItemFormula, ItemFormulaList, ParseDataRowToStringList, "ItemFormula")
      .Cell(HasItemOpreatar, CheckItemIdFormulaDic, ParseDataRowToIntStringDic, "HasItemOpreatar")
      .Text(jumpNextPoint, "jumpNextPoint")
      .Cell(Award, AwardList, ParseDataRowToPropStringDic, "Award")
      .Text(endOption, "endOption")
      .Int(EndGrade, "EndGrade")
      .Int(RollBackToPointId, "RollBackToPointId")
      .Int(CuteIcon, "CuteIcon")
      .Cell(HasItem, CheckItemIdDic, ParseDataRowToDicIntInt, "HasItem");
  return r.Finish(error);
}

// RandomWeight is stored as text because it is a formula whose "{0}" can be filled in only when
// the number of work candidates is known. Its form is therefore not checked here.
bool ScheduleRandomWeightPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(LvLimit, "LvLimit")
      .Int(ScheduleId, "ScheduleId")
      .Int(ScheduleIdType, "ScheduleIdType")
      .Text(ScheduleName, "ScheduleName")
      .Text(RandomWeight, "RandomWeight");
  return r.Finish(error);
}

bool BaoDiPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(dengjiduan, "dengjiduan")
      .Int(tonggaoid, "tonggaoid")
      .Int(tonggaoleixing, "tonggaoleixing")
      .Text(tonggaoname, "tonggaoname")
      .Text(tonggaodengji, "tonggaodengji");
  return r.Finish(error);
}

bool EmergencyPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(tufashijianid, "tufashijianid").Text(tufashijianname, "tufashijianname").Int(Time, "Time");
  return r.Finish(error);
}

bool NPCHaoGanDuPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(NPCid, "NPCid").Text(NPCname, "NPCname").Int(HaoGanDu, "HaoGanDu");
  return r.Finish(error);
}

bool CuteExpressionIconPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(IconID, "IconID").Text(IconPath, "IconPath").Text(IconName, "IconName");
  return r.Finish(error);
}

// FavorsList and SpecialIdList are matched by index, so adding, removing or reordering entries in
// one cell needs the same change in the other. The two are parsed separately and a difference in
// length does not fail the row.
bool NPCScheduleConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(NPCid, "NPCid")
      .Int(Requirement, "Requirement")
      .Cell(CommonId, CommonIdList, ParseDataRowToIntList, "CommonId")
      .Cell(Favors, FavorsList, ParseDataRowToIntList, "Favors")
      .Cell(SpecialId, SpecialIdList, ParseDataRowToIntList, "SpecialId");
  return r.Finish(error);
}

bool NPCTypeConfigPlusPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(NPCid, "NPCid")
      .Int(level, "level")
      .Cell(property, PropertyDic, ParseDataRowToPropStringDic, "property");
  return r.Finish(error);
}

}  // namespace game
