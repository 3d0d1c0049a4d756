/*
 * Turns the text of one table row into typed fields for ending comments and head icons. Each
 * method wraps the text in a RowReader, chains one read per column without checking in between,
 * and lets the final Finish decide success and supply the error.
 */
#include "game/data/ReviewRows.h"

namespace game {

bool ReviewMessagePrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Int(Nameid, "Nameid").Int(Ending, "Ending").Text(Message1, "Message1").Text(Message2, "Message2");
  return r.Finish(error);
}

bool ReviewMessagePlusPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id")
      .Int(downlim, "downlim")
      .Int(uplim, "uplim")
      .Int(endingid, "endingid")
      .Int(message1number, "message1number")
      .Int(message2number, "message2number");
  return r.Finish(error);
}

bool headiconPrototype::ParseDataRow(std::string_view dataRowString, std::string& error) {
  RowReader r(dataRowString);
  r.Int(id_, "Id").Text(path, "path");
  return r.Finish(error);
}

}  // namespace game
