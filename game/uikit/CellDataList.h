#pragma once
// One ordered list of list-cell records, shared by reference: the feature
// that fills it owns the records; the list only keeps and hands them out.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace game {

template <class T>
class CellDataList {
 public:
  explicit CellDataList(std::string name) : name_(std::move(name)) {}

  void Add(std::shared_ptr<T> data) { items_.push_back(std::move(data)); }
  // Adds unless this very record is listed already (identity, not contents).
  void AddUnlessSameRecord(std::shared_ptr<T> data) {
    for (const auto& e : items_)
      if (e == data) return;
    items_.push_back(std::move(data));
  }
  // Adds unless a listed record has the same key.
  template <class KeyFn>
  void AddUnlessSameKey(std::shared_ptr<T> data, KeyFn key) {
    if (!data) {
      items_.push_back(std::move(data));
      return;
    }
    for (const auto& e : items_)
      if (e && key(*e) == key(*data)) return;
    items_.push_back(std::move(data));
  }
  void Clear() { items_.clear(); }
  // The record at `index`, or null (logged) when the index is outside the
  // list: a cell asked for a row its list no longer has shows nothing rather
  // than reading past the end.
  std::shared_ptr<T> Get(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) {
      sl::Log::Warning("LoopCellModule: " + name_ + " has no entry " + std::to_string(index) + " (it holds " +
                       std::to_string(items_.size()) + ").");
      return nullptr;
    }
    return items_[static_cast<size_t>(index)];
  }
  size_t Count() const { return items_.size(); }
  const std::vector<std::shared_ptr<T>>& Items() const { return items_; }
  std::vector<std::shared_ptr<T>>& Items() { return items_; }

 private:
  std::string name_;
  std::vector<std::shared_ptr<T>> items_;
};

}  // namespace game
