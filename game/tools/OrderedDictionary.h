#pragma once
// A dictionary that enumerates in the order its keys were first inserted.
//
// The text codecs and the gift-pack rewards walk their entries in the order
// the text gave them, and a later entry with the same key replaces the value
// of the earlier one in its place. Lookups go through a sorted index, so keys
// need operator<.
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace game {

template <class K, class V>
class OrderedDictionary {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using iterator = typename std::vector<value_type>::iterator;

  OrderedDictionary() = default;
  OrderedDictionary(std::initializer_list<value_type> entries) {
    for (const auto& e : entries) Set(e.first, e.second);
  }

  // Replaces the value of a present key in its place, or appends the entry.
  void Set(const K& key, V value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(value);
      return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
  }

  // The value of `key`, appended with a default value when absent.
  V& operator[](const K& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return entries_[it->second].second;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }

  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(const K& key) const { return index_.count(key) != 0; }

  // Removes `key`; the others keep their order.
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [k, pos] : index_) {
      if (pos > at) --pos;
    }
    return true;
  }

  void Clear() {
    entries_.clear();
    index_.clear();
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  // Values may be changed in place; keys must not be.
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }

  friend bool operator==(const OrderedDictionary& a, const OrderedDictionary& b) { return a.entries_ == b.entries_; }

 private:
  std::vector<value_type> entries_;
  std::map<K, size_t> index_;
};

}  // namespace game
