#pragma once
// Base of every configuration row. A row is one tab-separated line: field 0 is
// a note the tables may keep, field 1 the id, then the columns in order.
//
// List and map cells are parsed when the row is read, not on first use, so a
// malformed cell fails its table at start-up (or in the content check) and
// never in the middle of a game. Rows keep the raw cell text beside the
// parsed form; readers get the same collection object every time and must not
// change it.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/IdType.h"
#include "platform/framework/DataTable.h"

namespace game {

// Raised by the cell parsers on an item that does not convert.
class CellParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataRowBase : public sl::IDataRow {
 public:
  ~DataRowBase() override = default;

  int Id() const override = 0;
  virtual void SetId(int id) = 0;

  // Rows that do not override it cannot be read and fail their table.
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;
  // Tables are always read as text; the byte form reads nothing.
  virtual bool ParseDataRow(const unsigned char* dataRowBytes, int startIndex, int length);

  // The cell grammar: "|" between items, "," inside an item, no escaping.
  static std::vector<int> ParseDataRowToIntList(std::string_view text);
  static std::vector<int> ParseDataRowToIntList1(std::string_view text);
  static std::vector<std::string> ParseDataRowToStringList(std::string_view text);
  static std::map<int, std::string> ParseDataRowToIntStringDic(std::string_view text);
  static std::map<IdType, int> ParseDataRowToPropStringDic(std::string_view text);
  // The same entries in the cell's own order (texts that list them).
  static std::vector<std::pair<IdType, int>> ParseDataRowToPropStringList(std::string_view text);
  static std::map<int, std::vector<int>> ParseDataRowToDicIntList(std::string_view text);
  static std::map<int, std::vector<std::string>> ParseDataRowToDicStrList(std::string_view text);
  static std::map<int, int> ParseDataRowToDicIntInt(std::string_view text);

  // Decimal integer with optional sign and surrounding white space.
  static bool TryParseInt(std::string_view text, int& out);
  static bool TryParseFloat(std::string_view text, float& out);
  static bool TryParseDouble(std::string_view text, double& out);
  // "True" or "False" in any letter case.
  static bool TryParseBool(std::string_view text, bool& out);
};

// Reads the fields of one line in column order. The first failure is kept and
// makes Finish() false; later reads do nothing.
class RowReader {
 public:
  explicit RowReader(std::string_view line);

  RowReader& Int(int& out, const char* column);
  RowReader& Float(float& out, const char* column);
  RowReader& Double(double& out, const char* column);
  RowReader& Bool(bool& out, const char* column);
  RowReader& Text(std::string& out, const char* column);

  // A text column with its parsed form, parsed now with one of the cell
  // parsers of DataRowBase.
  template <class T, class Parser>
  RowReader& Cell(std::string& raw, T& parsed, Parser parser, const char* column) {
    Text(raw, column);
    if (!ok_) return *this;
    try {
      parsed = parser(raw);
    } catch (const std::exception& e) {
      Fail(column, std::string("bad cell '") + raw + "': " + e.what());
    }
    return *this;
  }

  bool ok() const { return ok_; }
  // True when every read succeeded; otherwise `error` names the column.
  bool Finish(std::string& error) const;

  // Fails the row from a row's own check.
  void Fail(const char* column, const std::string& why);

 private:
  bool Next(std::string_view& field, const char* column);

  std::vector<std::string_view> fields_;
  size_t next_ = 1;  // field 0 is a note
  bool ok_ = true;
  std::string error_;
};

}  // namespace game
