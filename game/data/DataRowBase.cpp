/*
 * Turns one tab-separated line into typed values, and list or map cells into collections.
 * RowReader splits the line once; each typed read then takes the next field, converts it with a
 * TryParse function and records the first failure. The cell parsers report trouble the other way,
 * by throwing CellParseError, which RowReader::Cell catches and records against the column. Reads
 * must follow the column order, and Finish comes last because it alone hands over the recorded
 * error. The reader keeps views, so the line's text must outlive it.
 */
#include "game/data/DataRowBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf8.h"

namespace game {
namespace {

using sl::utf8::SplitViews;

bool IsBlank(std::string_view s) { return sl::utf8::Trim(s).empty(); }

// Joins the two error styles: TryParseInt answers with a bool, while a list parser has to give up
// the whole cell from inside a loop, so a bad item becomes an exception that quotes it.
int IntItem(std::string_view item) {
  int v = 0;
  if (!DataRowBase::TryParseInt(item, v)) {
    throw CellParseError("'" + std::string(item) + "' is not an integer");
  }
  return v;
}

}  // namespace

// Fills `error` and returns false, the same contract as RowReader::Finish, so a caller handles
// both kinds of failure alike.
bool DataRowBase::ParseDataRow(std::string_view, std::string& error) {
  sl::Log::Warning("Not implemented ParseDataRow(string dataRowString, object userData).");
  error = "row class cannot read text";
  return false;
}

bool DataRowBase::ParseDataRow(const unsigned char*, int, int) { return true; }

// Writes `out` only on success, as do the double, float and bool versions, so a field whose text
// does not convert keeps the value it had before.
bool DataRowBase::TryParseInt(std::string_view text, int& out) {
  const auto v = sl::ParseInt(text);
  if (v) out = *v;
  return v.has_value();
}

bool DataRowBase::TryParseDouble(std::string_view text, double& out) {
  const auto v = sl::ParseDouble(text);
  if (v) out = *v;
  return v.has_value();
}

bool DataRowBase::TryParseFloat(std::string_view text, float& out) {
  const auto v = sl::ParseFloat(text);
  if (v) out = *v;
  return v.has_value();
}

bool DataRowBase::TryParseBool(std::string_view text, bool& out) {
  std::string lower;
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for bytes above 127.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") {
    out = true;
    return true;
  }
  if (lower == "false") {
    out = false;
    return true;
  }
  // The comparison covers the whole text, with no trimming, so "1", "yes" or " true" are refused
  // and `out` stays as it was.
  return false;
}

std::vector<int> DataRowBase::ParseDataRowToIntList(std::string_view text) {
  std::vector<int> out;
  // A cell of nothing but white space counts as empty here. The other cell parsers test only for
  // zero length, so there such a cell goes on to be split. Order and repeats are kept: "3|5|3"
  // gives [3, 5, 3].
  if (IsBlank(text)) return out;
  for (auto item : SplitViews(text, '|')) out.push_back(IntItem(item));
  return out;
}

std::vector<int> DataRowBase::ParseDataRowToIntList1(std::string_view text) {
  std::vector<int> out;
  if (text.empty()) return out;
  for (auto item : SplitViews(text, '|')) {
    // Skips the item by its text, not its value. "5|0|7" gives [5, 7], and a cell holding just "0"
    // gives an empty list.
    if (item == "0") continue;
    out.push_back(IntItem(item));
  }
  return out;
}

std::vector<std::string> DataRowBase::ParseDataRowToStringList(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  // Copies each view into its own string, so the result does not depend on the lifetime of `text`.
  for (auto item : SplitViews(text, '|')) out.emplace_back(item);
  return out;
}

std::map<int, std::string> DataRowBase::ParseDataRowToIntStringDic(std::string_view text) {
  std::map<int, std::string> out;
  if (text.empty()) return out;
  for (auto entry : SplitViews(text, '|')) {
    auto parts = SplitViews(entry, ',');
    if (parts.size() < 2) throw CellParseError("entry '" + std::string(entry) + "' needs two parts");
    // Text after a second comma is not part of the option: it is dropped,
    // and the rest of the table still loads.
    if (parts.size() > 2) {
      sl::Log::Warning("Entry '" + std::string(entry) + "': the text after its second comma is dropped.");
    }
    // A repeated key overwrites the earlier entry: "1,a|1,b" leaves only 1 with "b".
    out[IntItem(parts[0])] = std::string(parts[1]);
  }
  return out;
}

std::map<IdType, int> DataRowBase::ParseDataRowToPropStringDic(std::string_view text) {
  std::map<IdType, int> out;
  if (text.empty()) return out;
  for (auto entry : SplitViews(text, '|')) {
    auto parts = SplitViews(entry, ',');
    if (parts.size() != 2) throw CellParseError("entry '" + std::string(entry) + "' needs two parts");
    // The cast takes any integer, whether or not IdType names it; IsDefinedIdType is the test for
    // that. A repeated attribute keeps its later amount.
    out[static_cast<IdType>(IntItem(parts[0]))] = IntItem(parts[1]);
  }
  return out;
}

std::vector<std::pair<IdType, int>> DataRowBase::ParseDataRowToPropStringList(std::string_view text) {
  std::vector<std::pair<IdType, int>> out;
  if (text.empty()) return out;
  for (auto entry : SplitViews(text, '|')) {
    auto parts = SplitViews(entry, ',');
    if (parts.size() != 2) throw CellParseError("entry '" + std::string(entry) + "' needs two parts");
    const auto attribute = static_cast<IdType>(IntItem(parts[0]));
    const int amount = IntItem(parts[1]);
    // A repeated attribute keeps its first place and, as in the map, the later amount.
    auto same = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == attribute; });
    // Traced example: "7,10|3,5|7,20" appends 7 and 3, then finds 7 again and changes its amount,
    // giving [(7, 20), (3, 5)]. The search is linear, since sorting or a map would lose the cell's
    // order.
    if (same != out.end()) {
      same->second = amount;
    } else {
      out.emplace_back(attribute, amount);
    }
  }
  return out;
}

std::map<int, std::vector<int>> DataRowBase::ParseDataRowToDicIntList(std::string_view text) {
  std::map<int, std::vector<int>> out;
  // A cell of exactly "0" means no entries, the same as an empty one. Without this test it would
  // become key 0 with an empty list.
  if (text.empty() || text == "0") return out;
  for (auto entry : SplitViews(text, '|')) {
    auto parts = SplitViews(entry, ',');
    std::vector<int> values;
    // Starts at 1 because part 0 is the key. "4,1,2|9" gives 4 with [1, 2] and 9 with an empty
    // list, so a key alone is valid.
    for (size_t i = 1; i < parts.size(); ++i) values.push_back(IntItem(parts[i]));
    out[IntItem(parts[0])] = std::move(values);
  }
  return out;
}

std::map<int, std::vector<std::string>> DataRowBase::ParseDataRowToDicStrList(std::string_view text) {
  std::map<int, std::vector<std::string>> out;
  // Same empty forms and entry shape as ParseDataRowToDicIntList; only the key has to be an
  // integer here, the values are kept as text.
  if (text.empty() || text == "0") return out;
  for (auto entry : SplitViews(text, '|')) {
    auto parts = SplitViews(entry, ',');
    std::vector<std::string> values;
    for (size_t i = 1; i < parts.size(); ++i) values.emplace_back(parts[i]);
    out[IntItem(parts[0])] = std::move(values);
  }
  return out;
}

std::map<int, int> DataRowBase::ParseDataRowToDicIntInt(std::string_view text) {
  std::map<int, int> out;
  if (text.empty()) return out;
  for (auto entry : SplitViews(text, '|')) {
    auto parts = SplitViews(entry, ',');
    // Exactly two parts are needed, so a lone "0", which the list-valued maps read as empty,
    // throws here.
    if (parts.size() != 2) throw CellParseError("entry '" + std::string(entry) + "' needs two parts");
    out[IntItem(parts[0])] = IntItem(parts[1]);
  }
  return out;
}

RowReader::RowReader(std::string_view line) : fields_(SplitViews(line, '\t')) {}

// Hands out the next field and moves on, or fails the row when the line is too short. The number
// in the message is the field index with the note as 0: if a line ends after its id, the next read
// reports field 2.
bool RowReader::Next(std::string_view& field, const char* column) {
  if (!ok_) return false;
  if (next_ >= fields_.size()) {
    Fail(column, "missing field " + std::to_string(next_));
    return false;
  }
  field = fields_[next_++];
  return true;
}

void RowReader::Fail(const char* column, const std::string& why) {
  // Keeps the first failure, so the message points at the column where the trouble began.
  if (!ok_) return;
  ok_ = false;
  error_ = std::string("column ") + column + ": " + why;
}

RowReader& RowReader::Int(int& out, const char* column) {
  std::string_view f;
  // Next has to come first: when it returns false, `f` is empty and the conversion must not run.
  // The reader is returned even after a failure, so a chain runs to its end without checks between
  // the calls.
  if (Next(f, column) && !DataRowBase::TryParseInt(f, out)) Fail(column, "'" + std::string(f) + "' is not an integer");
  return *this;
}

RowReader& RowReader::Float(float& out, const char* column) {
  std::string_view f;
  if (Next(f, column) && !DataRowBase::TryParseFloat(f, out)) Fail(column, "'" + std::string(f) + "' is not a number");
  return *this;
}

RowReader& RowReader::Double(double& out, const char* column) {
  std::string_view f;
  if (Next(f, column) && !DataRowBase::TryParseDouble(f, out)) Fail(column, "'" + std::string(f) + "' is not a number");
  return *this;
}

RowReader& RowReader::Bool(bool& out, const char* column) {
  std::string_view f;
  if (Next(f, column) && !DataRowBase::TryParseBool(f, out)) Fail(column, "'" + std::string(f) + "' is not True or False");
  return *this;
}

RowReader& RowReader::Text(std::string& out, const char* column) {
  std::string_view f;
  // Copies the field into the row, which may live longer than the line. An empty field is a valid
  // text.
  if (Next(f, column)) out.assign(f);
  return *this;
}

// Leaves `error` alone on success. Fields left unread are not counted, so a line with extra
// columns at its end still passes.
bool RowReader::Finish(std::string& error) const {
  if (!ok_) error = error_;
  return ok_;
}

}  // namespace game
