#pragma once
// Configuration tables typed by row class.
//
// A table text is cut into lines at "\r\n", "\n" or "\r"; empty lines and
// lines whose first character is "#" are skipped; every other line is handed
// to a new row's ParseDataRow, which does its own cell grammar. Rows are kept
// by id and in file order. A line that fails to parse (false or an exception)
// or repeats an id fails the whole table, with an error naming the asset, the
// line number and the reason; a failed table is never half-built.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sl {

class IDataRow {
 public:
  virtual ~IDataRow() = default;
  virtual int Id() const = 0;
  // Fills the row from one line; false (with `error` set) when it cannot.
  virtual bool ParseDataRow(std::string_view line, std::string& error) = 0;
};

class DataTableBase {
 public:
  DataTableBase(std::string name, std::string assetName, std::type_index rowType)
      : name_(std::move(name)), assetName_(std::move(assetName)), rowType_(rowType) {}
  virtual ~DataTableBase() = default;

  const std::string& Name() const { return name_; }
  const std::string& AssetName() const { return assetName_; }
  std::type_index RowType() const { return rowType_; }
  virtual int Count() const = 0;
  virtual bool HasDataRow(int id) const = 0;

 private:
  std::string name_;
  std::string assetName_;
  std::type_index rowType_;
};

namespace detail {
// Calls `onLine(lineNumber, line)` for every data line of a table text (lines
// numbered from 1 as an editor shows them; a leading UTF-8 byte-order mark is
// ignored). Stops and returns false as soon as `onLine` does.
template <class F>
bool ForEachDataLine(std::string_view text, F&& onLine) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    ++lineNumber;
    pos = end;
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    if (line.empty() || line.front() == '#') continue;
    if (!onLine(lineNumber, line)) return false;
  }
  return true;
}
}  // namespace detail

template <class TRow>
class DataTable final : public DataTableBase {
  static_assert(std::is_base_of_v<IDataRow, TRow>, "rows derive from sl::IDataRow");
  static_assert(std::is_default_constructible_v<TRow>, "rows are made empty and then parsed");

 public:
  DataTable(std::string name, std::string assetName)
      : DataTableBase(std::move(name), std::move(assetName), std::type_index(typeid(TRow))) {}

  // Builds a table from its text; null with `error` set when any line fails.
  static std::unique_ptr<DataTable> Parse(std::string name, std::string assetName, std::string_view text,
                                          std::string& error) {
    auto table = std::make_unique<DataTable>(std::move(name), std::move(assetName));
    std::unordered_map<int, int> firstLine;
    bool ok = detail::ForEachDataLine(text, [&](int lineNumber, std::string_view line) {
      auto row = std::make_unique<TRow>();
      std::string why;
      bool parsed = false;
      try {
        parsed = row->ParseDataRow(line, why);
      } catch (const std::exception& e) {
        parsed = false;
        why = std::string("exception while parsing: ") + e.what();
      } catch (...) {
        parsed = false;
        why = "exception while parsing";
      }
      if (!parsed) {
        error = table->Where(lineNumber) + (why.empty() ? std::string("the row cannot be parsed") : why);
        return false;
      }
      int id = row->Id();
      auto [it, inserted] = firstLine.emplace(id, lineNumber);
      if (!inserted) {
        error = table->Where(lineNumber) + "duplicate id " + std::to_string(id) + " (first on line " +
                std::to_string(it->second) + ")";
        return false;
      }
      table->index_.emplace(id, table->rows_.size());
      table->rows_.push_back(std::move(row));
      return true;
    });
    if (!ok) return nullptr;
    table->view_.reserve(table->rows_.size());
    for (const auto& r : table->rows_) table->view_.push_back(r.get());
    return table;
  }

  // The row with that id, or null.
  const TRow* GetDataRow(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : rows_[it->second].get();
  }
  bool HasDataRow(int id) const override { return index_.count(id) != 0; }
  int Count() const override { return static_cast<int>(rows_.size()); }
  // Every row in file order.
  const std::vector<const TRow*>& GetAllDataRows() const { return view_; }
  // Null when the table is empty.
  const TRow* MinIdDataRow() const { return Extreme(false); }
  const TRow* MaxIdDataRow() const { return Extreme(true); }

  auto begin() const { return view_.begin(); }
  auto end() const { return view_.end(); }

 private:
  std::string Where(int lineNumber) const {
    return "Data table '" + Name() + "' from '" + AssetName() + "', line " + std::to_string(lineNumber) + ": ";
  }
  const TRow* Extreme(bool max) const {
    const TRow* best = nullptr;
    for (const TRow* r : view_) {
      if (!best || (max ? r->Id() > best->Id() : r->Id() < best->Id())) best = r;
    }
    return best;
  }

  std::vector<std::unique_ptr<TRow>> rows_;
  std::vector<const TRow*> view_;
  std::unordered_map<int, size_t> index_;
};

}  // namespace sl
