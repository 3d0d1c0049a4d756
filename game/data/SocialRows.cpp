/*
 * Fills feed posts, their scripted replies and schedule roles from table text, each through one
 * chain of RowReader calls closed by Finish. A post refers to its replies only by id, and those
 * ids are not looked up here.
 */
#include "game/data/SocialRows.h"

namespace game {

// message is the post's text, while Massage is the comment count.
bool BigEventsPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(nameid, "nameid")
      .Int(subid, "subid")
      .Int(endingid, "endingid")
      .Int(type, "type")
      .Text(message, "message")
      .Int(Massage, "Massage")
      .Int(Thumbsup, "Thumbsup")
      .Cell(BigeventsPlus, BigeventsPlusList, ParseDataRowToIntList, "BigeventsPlus")
      .Int(Activitedown, "Activitedown")
      .Int(Activiteup, "Activiteup");
  return r.Finish(error);
}

// Here massage is text, unlike the integer Massage of a post.
bool BigEventsPlusPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Text(name, "name").Text(massage, "massage").Int(Thumbsup, "Thumbsup");
  return r.Finish(error);
}

bool ScheduleRolePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(TongGaoid, "TongGaoid").Text(TongGaoName, "TongGaoName").Text(Role, "Role");
  return r.Finish(error);
}

}  // namespace game
