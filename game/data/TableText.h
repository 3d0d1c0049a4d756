#pragma once
// Reading a whole table text into rows of one row class.
//
// The text is cut into lines at "\r\n", "\n" or "\r"; empty lines and lines
// whose first character is "#" (titles, column names, types, notes) are
// skipped; every other line is one row. A row that does not parse, a parse that
// throws, or an id already in the table fails the whole table: there is no
// partial table. The error names the line (counted from 1 over every line of
// the text, comments included) and the reason.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// Calls `onLine(lineNumber, line)` for every data line of `text`, in order.
// Stops and returns false as soon as `onLine` returns false.
bool ForEachTableLine(std::string_view text, const std::function<bool(int, std::string_view)>& onLine);

template <class TRow>
using TableRows = std::vector<std::unique_ptr<TRow>>;

// Rows in file order, or nothing with `error` set to "line N: reason".
template <class TRow>
std::optional<TableRows<TRow>> ParseTableText(std::string_view text, std::string& error) {
  TableRows<TRow> rows;
  std::set<int> ids;
  error.clear();
  bool ok = ForEachTableLine(text, [&](int lineNumber, std::string_view line) {
    auto row = std::make_unique<TRow>();
    std::string why;
    bool parsed = false;
    try {
      parsed = row->ParseDataRow(line, why);
    } catch (const std::exception& e) {
      why = std::string("error while parsing: ") + e.what();
    } catch (...) {
      why = "unknown error while parsing";
    }
    if (!parsed) {
      error = "line " + std::to_string(lineNumber) + ": " + (why.empty() ? std::string("row not read") : why);
      return false;
    }
    if (!ids.insert(row->Id()).second) {
      error = "line " + std::to_string(lineNumber) + ": duplicate id " + std::to_string(row->Id());
      return false;
    }
    rows.push_back(std::move(row));
    return true;
  });
  if (!ok) return std::nullopt;
  return rows;
}

// A table by its name with a reader of its whole text, for loaders that walk a
// list of tables without knowing their row classes.
struct TableInfo {
  std::string Name;
  std::function<std::optional<TableRows<DataRowBase>>(std::string_view text, std::string& error)> Parse;
};

template <class TRow>
TableInfo MakeTableInfo() {
  return TableInfo{TRow::kTableName, [](std::string_view text, std::string& error) -> std::optional<TableRows<DataRowBase>> {
                     auto rows = ParseTableText<TRow>(text, error);
                     if (!rows) return std::nullopt;
                     TableRows<DataRowBase> out;
                     out.reserve(rows->size());
                     for (auto& row : *rows) out.push_back(std::move(row));
                     return out;
                   }};
}

}  // namespace game
