#pragma once
// Loads tables of a content folder through the game's own row classes, for the
// content checks. A check collects its findings in a Problems list; every
// finding names the table, the row id and the column, so a failing check says
// exactly which cell to fix.
//
//   content::Problems problems;
//   auto tasks = content::LoadTable<game::TaskPrototype>(content::ShippedRoot(), problems);
//   for (const auto& row : tasks) ...
//   if (!tasks.Has(5)) problems.Add(tasks, 3, "NextID", "names task 5, which does not exist");
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/TableText.h"

namespace content {

// The content shipped with the game.
inline std::string ShippedRoot() { return std::string(SL_SOURCE_DIR) + "/content"; }

// Where a table lives under a content root.
inline std::string TablePath(const std::string& root, std::string_view table) {
  return root + "/Assets/GameResources/DataTables/" + std::string(table) + ".txt";
}

inline bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// The rows of one table in file order, with lookups by id. A table that could
// not be read is empty and says so in Loaded() and Error().
template <class TRow>
class Table {
 public:
  Table() = default;
  Table(std::string name, game::TableRows<TRow> rows, bool loaded, std::string error)
      : name_(std::move(name)), rows_(std::move(rows)), loaded_(loaded), error_(std::move(error)) {
    for (const auto& row : rows_) byId_[row->Id()] = row.get();
  }

  const std::string& Name() const { return name_; }
  bool Loaded() const { return loaded_; }
  const std::string& Error() const { return error_; }

  int Count() const { return static_cast<int>(rows_.size()); }
  bool Has(int id) const { return byId_.count(id) != 0; }
  // Nothing when no row has the id.
  const TRow* Find(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }
  // The lowest and highest id; 0 for an empty table.
  int MinId() const { return byId_.empty() ? 0 : byId_.begin()->first; }
  int MaxId() const { return byId_.empty() ? 0 : byId_.rbegin()->first; }

  // Iterates the rows in file order as `const TRow&`.
  class Iterator {
   public:
    explicit Iterator(typename game::TableRows<TRow>::const_iterator it) : it_(it) {}
    const TRow& operator*() const { return **it_; }
    const TRow* operator->() const { return it_->get(); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return it_ != other.it_; }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }

   private:
    typename game::TableRows<TRow>::const_iterator it_;
  };
  Iterator begin() const { return Iterator(rows_.begin()); }
  Iterator end() const { return Iterator(rows_.end()); }

 private:
  std::string name_;
  game::TableRows<TRow> rows_;
  std::map<int, const TRow*> byId_;
  bool loaded_ = false;
  std::string error_;
};

// Findings of a check, one line each.
class Problems {
 public:
  // "<table> row <id>, column <column>: <what>"
  void Add(std::string_view table, int rowId, std::string_view column, const std::string& what) {
    list_.push_back(std::string(table) + " row " + std::to_string(rowId) + ", column " + std::string(column) + ": " + what);
  }
  template <class TRow>
  void Add(const Table<TRow>& table, int rowId, std::string_view column, const std::string& what) {
    Add(table.Name(), rowId, column, what);
  }
  // "<table>: <what>", for a finding about the whole table.
  void AddTable(std::string_view table, const std::string& what) { list_.push_back(std::string(table) + ": " + what); }

  const std::vector<std::string>& List() const { return list_; }
  bool Empty() const { return list_.empty(); }
  bool Contains(std::string_view fragment) const {
    for (const auto& line : list_) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  // Every finding on its own line.
  std::string Text() const {
    std::string out;
    for (const auto& line : list_) out += line + "\n";
    return out;
  }

 private:
  std::vector<std::string> list_;
};

// Reads the table of TRow under `root`. A missing file or a table that fails
// to parse (with its line and reason) is reported to `problems`, and the
// result is then an empty table whose Loaded() is false.
template <class TRow>
Table<TRow> LoadTable(const std::string& root, Problems& problems) {
  std::string path = TablePath(root, TRow::kTableName);
  std::string text;
  if (!ReadWholeFile(path, text)) {
    std::string error = "missing table file " + path;
    problems.AddTable(TRow::kTableName, error);
    return Table<TRow>(TRow::kTableName, {}, false, error);
  }
  std::string error;
  auto rows = game::ParseTableText<TRow>(text, error);
  if (!rows) {
    problems.AddTable(TRow::kTableName, "does not load: " + error);
    return Table<TRow>(TRow::kTableName, {}, false, error);
  }
  return Table<TRow>(TRow::kTableName, std::move(*rows), true, "");
}

}  // namespace content
