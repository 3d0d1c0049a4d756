/*
 * Fills the shared rows from table text and gives the layout rows a second, stricter pass. Most
 * methods chain one read per column on a RowReader and return what Finish reports. The layout row
 * first splits its node and marker cells into string items, then runs each item through the two
 * static item parsers and discards the results, so that an item they reject fails the table at
 * load. Those parsers throw, while row parsing reports failure through its return value and error
 * text.
 */
#include "game/data/SharedRows.h"

#include "game/data/CellText.h"

namespace game {

bool PlayerInitPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(Name, "Name")
      .Int(LikesNum, "LikesNum")
      .Int(PopularityNum, "PopularityNum")
      .Int(LivesLv, "LivesLv")
      .Int(PopularityLv, "PopularityLv")
      .Int(PhysicalStrength, "PhysicalStrength")
      .Int(HuiFuJianGe, "HuiFuJianGe")
      .Float(Coin1, "Coin1")
      .Float(Coin2, "Coin2")
      .Int(HairLevel, "HairLevel")
      .Int(ClothesLevel, "ClothesLevel")
      .Int(EarringsLevel, "EarringsLevel")
      .Int(NecklaceLevel, "NecklaceLevel")
      .Int(SceneLevel, "SceneLevel")
      .Int(LightingLevel, "LightingLevel")
      .Int(fansnum, "fansnum")
      .Cell(InitialSkin, InitialSkinList, ParseDataRowToIntList, "InitialSkin")
      .Cell(InitialRedDot, InitialRedDotList, ParseDataRowToIntList, "InitialRedDot");
  return r.Finish(error);
}

// The columns name and Name differ only in case and both are strings, so swapping them would still
// compile but would exchange the level's name with its badge sprite.
bool RenQiDengJiPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(name, "name")
      .Int(level, "level")
      .Text(levelname, "levelname")
      .Int(renqixiaxian, "renqixiaxian")
      .Int(renqishangxian, "renqishangxian")
      .Int(manual, "manual")
      .Text(Name, "Name")
      .Text(ResourcesName, "ResourcesName");
  return r.Finish(error);
}

// muqinghefensi holds a number but is read as text, so a value that is not numeric passes the load
// and matters only where the text is converted.
bool ZhiBoJianlevelPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(Levelid, "Levelid")
      .Text(Levelname, "Levelname")
      .Int(dianzanxiaxian, "dianzanxiaxian")
      .Int(dianzanshangxian, "dianzanshangxian")
      .Int(nextlevel, "nextlevel")
      .Text(muqinghefensi, "muqinghefensi")
      .Int(Renqi, "Renqi");
  return r.Finish(error);
}

bool SoundPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(SoundId, "SoundId")
      .Text(AssetName, "AssetName")
      .Int(Priority, "Priority")
      .Bool(Loop, "Loop")
      .Float(Volume, "Volume")
      .Float(Pitch, "Pitch")
      .Float(SpatialBlend, "SpatialBlend")
      .Float(MaxDistance, "MaxDistance");
  return r.Finish(error);
}

bool MusicPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(MusicID, "MusicID").Text(AssetName, "AssetName").Float(Pitch, "Pitch");
  return r.Finish(error);
}

// Splits an item such as "0,12,3.5,-40" into SectionId 12, X 3.5 and Y -40. The first part is
// ignored but has to be present, since the others are found by position.
CoordinatePrototype::SectionNode CoordinatePrototype::ParseSectionNode(std::string_view item) {
  auto parts = celltext::Split(item, ',');
  if (parts.size() != 4) {
    throw CellParseError("section node '" + std::string(item) + "' needs four parts");
  }
  SectionNode node;
  node.SectionId = celltext::IntPart(parts[1], item);
  node.X = celltext::FloatPart(parts[2], item);
  node.Y = celltext::FloatPart(parts[3], item);
  return node;
}

// Reads "101a102,Tip,10,20" as the points 101 and 102 sharing one marker at (10, 20). Commas
// separate the parts, so a tip cannot contain one.
CoordinatePrototype::PointMarker CoordinatePrototype::ParsePointMarker(std::string_view item, bool choice) {
  auto parts = celltext::Split(item, ',');
  // The fifth part, the width, is accepted for choice markers only; an end marker with five parts
  // is rejected.
  size_t most = choice ? 5 : 4;
  if (parts.size() < 4 || parts.size() > most) {
    throw CellParseError("marker '" + std::string(item) + "' needs " + (choice ? "four or five" : "four") + " parts");
  }
  PointMarker marker;
  for (auto id : celltext::Split(parts[0], 'a')) marker.PointIds.push_back(celltext::IntPart(id, item));
  marker.Tip = std::string(parts[1]);
  marker.X = celltext::FloatPart(parts[2], item);
  marker.Y = celltext::FloatPart(parts[3], item);
  // The count check above lets five parts through only for a choice, so an end marker and a choice
  // without a width both keep the default of 208.
  if (parts.size() == 5) marker.Width = celltext::FloatPart(parts[4], item);
  return marker;
}

bool CoordinatePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Cell(type, typeList, ParseDataRowToIntList, "type")
      .Cell(BarCoordinates, BarCoordinatesList, ParseDataRowToStringList, "BarCoordinates")
      .Cell(ReviewPointCellInfo, ReviewPointCellInfoList, ParseDataRowToStringList, "ReviewPointCellInfo")
      .Cell(ReviewChoiseCellInfo, ReviewChoiseCellInfoList, ParseDataRowToStringList, "ReviewChoiseCellInfo")
      .Text(path, "path")
      .Int(Length, "Length");
  // After a failed read the item lists may be incomplete, so the row ends here with the error
  // already recorded and the items are not examined.
  if (!r.ok()) return r.Finish(error);
  // The trees read every item when a page is built; check their form now.
  auto check = [&](const std::vector<std::string>& items, const char* column, auto parse) {
    // Once one column has failed, the later checks do nothing, which leaves the first failure as
    // the one reported.
    if (!r.ok()) return;
    try {
      // An empty list has nothing to parse and passes.
      for (const auto& item : items) parse(item);
    } catch (const std::exception& e) {
      // Records the exception as a failure of this column, so the last Finish returns false and
      // the exception does not leave the row parser.
      r.Fail(column, e.what());
    }
  };
  check(BarCoordinatesList, "BarCoordinates", [](const std::string& s) { ParseSectionNode(s); });
  // The flag must match the column: "7,End,10,20,300" fails here, but as a choice item below it
  // passes with a width of 300.
  check(ReviewPointCellInfoList, "ReviewPointCellInfo", [](const std::string& s) { ParsePointMarker(s, false); });
  check(ReviewChoiseCellInfoList, "ReviewChoiseCellInfo", [](const std::string& s) { ParsePointMarker(s, true); });
  return r.Finish(error);
}

// The bound and reward cells become flat int lists in which position carries the meaning: "3|100"
// in xiaxian gives {3, 100}, the code and then the lower bound. The number of entries is not
// checked here, so code that indexes the lists depends on the sheet.
bool ImpressionLablePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(qujian, "qujian")
      .Cell(xiaxian, xiaxianList, ParseDataRowToIntList, "xiaxian")
      .Cell(shangxian, shangxianList, ParseDataRowToIntList, "shangxian")
      .Text(message, "message")
      .Cell(unlockreward, unlockrewardList, ParseDataRowToIntList, "unlockreward");
  return r.Finish(error);
}

}  // namespace game
