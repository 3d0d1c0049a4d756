/*
 * Turns one text row of each live-room table into a typed record. Each ParseDataRow puts a
 * RowReader over the row text, names the fields in a fixed chain of reads, and takes its result
 * and error text from Finish alone, with no check between the reads. The coin-gift price is the
 * one cell with its own parser, which reports a bad cell by throwing.
 */
#include "game/data/LiveRoomRows.h"

namespace game {

// Returns the parts as text, not as numbers, because the mantissa is parsed only to check it. A
// mantissa of 0 passes, while a negative one or one that is not a number throws.
std::vector<std::string> HaoGanDuPrototype::ParseGiftPrice(std::string_view text) {
  std::vector<std::string> parts = ParseDataRowToStringList(text);
  if (parts.size() != 2) throw CellParseError("a price needs a mantissa and a unit joined by '|'");
  float mantissa = 0;
  if (!TryParseFloat(parts[0], mantissa) || mantissa < 0) {
    throw CellParseError("'" + parts[0] + "' is not an amount");
  }
  return parts;
}

bool HaoGanDuPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  // The price cell fills two members: bbtxiaohao and, through ParseGiftPrice, the split form in
  // bbtxiaohaoList.
  r.Int(id_, "Id")
      .Text(HaoGanDuLevel, "HaoGanDuLevel")
      .Int(HaoGanDuPoint1, "HaoGanDuPoint1")
      .Int(HaoGanDuPoint2, "HaoGanDuPoint2")
      .Int(Nextid, "Nextid")
      .Cell(bbtxiaohao, bbtxiaohaoList, ParseGiftPrice, "bbtxiaohao")
      .Int(bbthaogan, "bbthaogan")
      .Int(yhhaogan, "yhhaogan")
      .Int(fushiquan, "fushiquan");
  return r.Finish(error);
}

bool MuQingHeYuLuPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(Path, "Path")
      .Int(HaoGanDuLevel, "HaoGanDuLevel")
      .Text(HaoGanDuName, "HaoGanDuName")
      .Text(WenBen, "WenBen");
  // The same reader carries on through the three tiers, so the split into statements does not
  // restart the row. Each tier reads the same eight fields in the same order.
  r.Float(shangxian1, "shangxian1")
      .Float(xiaxian1, "xiaxian1")
      .Int(pingfenshangxian1, "pingfenshangxian1")
      .Int(pingfenxiaxian1, "pingfenxiaxian1")
      .Int(Haoganshangxian1, "Haoganshangxian1")
      .Int(Haoganxiaxian1, "Haoganxiaxian1")
      .Text(pingyuqianduan1, "pingyuqianduan1")
      .Text(pingyuhouduan1, "pingyuhouduan1");
  r.Float(shangxian2, "shangxian2")
      .Float(xiaxian2, "xiaxian2")
      .Int(pingfenshangxian2, "pingfenshangxian2")
      .Int(pingfenxiaxian2, "pingfenxiaxian2")
      .Int(Haoganshangxian2, "Haoganshangxian2")
      .Int(Haoganxiaxian2, "Haoganxiaxian2")
      .Text(pingyuqianduan2, "pingyuqianduan2")
      .Text(pingyuhouduan2, "pingyuhouduan2");
  r.Float(shangxian3, "shangxian3")
      .Float(xiaxian3, "xiaxian3")
      .Int(pingfenshangxian3, "pingfenshangxian3")
      .Int(pingfenxiaxian3, "pingfenxiaxian3")
      .Int(Haoganshangxian3, "Haoganshangxian3")
      .Int(Haoganxiaxian3, "Haoganxiaxian3")
      .Text(pingyuqianduan3, "pingyuqianduan3")
      .Text(pingyuhouduan3, "pingyuhouduan3");
  return r.Finish(error);
}

bool VedioPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Text(Url, "Url")
      .Int(HaoGanDuLevel, "HaoGanDuLevel")
      .Text(HaoGanDuName, "HaoGanDuName")
      .Text(FileName, "FileName")
      .Text(view, "view");
  return r.Finish(error);
}

bool BulletChatMuYuanZhouPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Text(bulletChat, "bulletChat");
  return r.Finish(error);
}

}  // namespace game
