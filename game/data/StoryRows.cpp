/*
 * Fills the story row classes, each from one line of table text. Every ParseDataRow gives the line
 * to a RowReader, binds the cells in one chain and returns what Finish reports, so a row counts as
 * read only once that last call agrees. Int and Text bind one field, while Cell binds the raw
 * string, the container parsed from it and the function that does the parsing. ParseTableText
 * calls these methods on a fresh row and gives up the whole table when one of them fails.
 */
#include "game/data/StoryRows.h"

namespace game {

bool PlotConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  // Sections and SectionsList are plain separate fields, as are the other Cell pairs: changing the
  // string later does not update the container.
  r.Int(id_, "Id")
      .Int(PlotId, "PlotId")
      .Text(Name, "Name")
      .Text(Brief, "Brief")
      .Cell(Sections, SectionsList, ParseDataRowToIntList, "Sections")
      .Int(PSConsume, "PSConsume")
      .Cell(Condition, ConditionList, ParseDataRowToPropStringDic, "Condition")
      .Cell(Award, AwardDic, ParseDataRowToPropStringDic, "Award")
      .Int(StartSecId, "StartSecId");
  return r.Finish(error);
}

bool SecConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  // Award comes before Condition here, the reverse of PlotConfigPrototype. Both pairs have the
  // same types and parser, so a swapped order would still compile.
  r.Int(id_, "Id")
      .Int(SecId, "SecId")
      .Int(StartPoint, "StartPoint")
      .Text(Name, "Name")
      .Text(Brief, "Brief")
      .Cell(Points, PointsList, ParseDataRowToIntList, "Points")
      .Cell(GoodEndings, GoodEndingList, ParseDataRowToIntList, "GoodEndings")
      .Cell(NextSec, NextSecList, ParseDataRowToIntList, "NextSec")
      .Cell(endsID, endsIDList, ParseDataRowToIntList, "endsID")
      .Cell(endsTip, endsTipList, ParseDataRowToStringList, "endsTip")
      .Cell(Award, AwardDic, ParseDataRowToPropStringDic, "Award")
      .Cell(Condition, ConditionList, ParseDataRowToPropStringDic, "Condition");
  return r.Finish(error);
}

bool PointConfigPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  // The map cells have three shapes: Option and HasItemOpreatar map int to text, HasItem maps int
  // to int, and Award maps IdType to int. Each cell is parsed by itself, so lists that are used
  // side by side are not compared in length here.
  r.Int(id_, "Id")
      .Int(PointId, "PointId")
      .Text(IsGoodEnd, "IsGoodEnd")
      .Int(BackGround, "BackGround")
      .Int(MusicId, "MusicId")
      .Cell(NPCTalk, Talks, ParseDataRowToStringList, "NPCTalk")
      .Cell(NPCName, NpcNames, ParseDataRowToIntList, "NPCName")
      .Int(nextSecID, "nextSecID")
      .Cell(NextPoint, nextPointList, ParseDataRowToIntList, "NextPoint")
      .Cell(PrePoint, PrePointList, ParseDataRowToIntList, "PrePoint")
      .Cell(Option, optionDic, ParseDataRowToIntStringDic, "Option")
      .Cell(AddItem, AddItemList, ParseDataRowToIntList, "AddItem")
      .Cell(ItemFormula, ItemFormulaList, ParseDataRowToStringList, "ItemFormula")
      .Cell(HasItem, CheckItemIdDic, ParseDataRowToDicIntInt, "HasItem")
      .Text(jumpNextPoint, "jumpNextPoint")
      .Cell(Award, AwardList, ParseDataRowToPropStringDic, "Award")
      .Text(endOption, "endOption")
      .Int(RollBackToPointId, "RollBackToPointId")
      .Cell(BulletCurtain, BulletCurtainList, ParseDataRowToStringList, "BulletCurtain")
      .Cell(NPCTalkSound, TalksSoundPathList, ParseDataRowToIntList, "NPCTalkSound")
      .Cell(HasItemOpreatar, CheckItemIdFormulaDic, ParseDataRowToIntStringDic, "HasItemOpreatar")
      .Cell(Expression, Expressions, ParseDataRowToIntList, "Expression")
      .Cell(bIsShanks, bIsShanksList, ParseDataRowToIntList, "bIsShanks");
  return r.Finish(error);
}

std::vector<int> ItemPrototype::ParseCompositeAttribute(std::string_view text) {
  // Just the exact text "0" stops here; "0|3" goes on to the list parser.
  if (text == "0") return {};
  return ParseDataRowToIntList(text);
}

bool ItemPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  // CompositeAttribute uses the class's own parser instead of the shared list one, so that "0"
  // leaves CompoAtList empty.
  r.Int(id_, "Id")
      .Int(ItemID, "ItemID")
      .Cell(CompositeAttribute, CompoAtList, ParseCompositeAttribute, "CompositeAttribute")
      .Text(NpaName, "NpaName");
  return r.Finish(error);
}

bool ExpressionSkinPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(SkinId, "SkinId").Text(IconPath, "IconPath").Text(IconName, "IconName");
  return r.Finish(error);
}

bool AVGScenesPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(SceneId, "SceneId").Text(AssetName, "AssetName");
  return r.Finish(error);
}

}  // namespace game
