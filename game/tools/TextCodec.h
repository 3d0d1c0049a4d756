#pragma once
// Lists and dictionaries kept inside single text values (player attributes,
// record fields, table cells).
//
//   list                 items joined by "|" (or a separator the reader names);
//                        the empty text is the empty list
//   dictionary of lists  entries joined by "|", each the key, "," and the
//                        items joined by ","
//   plain dictionary     entries joined by "|", each the key, "," and the value
//
// Items are integers (decimal, optional sign, white space around allowed),
// enumerations (as their integer), or texts (never fail). Keys and items must
// not contain the separators; nothing is escaped.
//
// An integer item that does not read logs the error "数据" + text + "不符合规则"
// and cuts the list there: the caller goes on with the items before it. A
// dictionary entry whose key or value does not read logs the same error and
// is skipped; an item inside an entry cuts that entry's list.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/tools/OrderedDictionary.h"
#include "platform/core/NumberText.h"

namespace game {

// How one item or key is written and read.
template <class T>
struct TextItem;

template <>
struct TextItem<std::string> {
  static std::string Write(const std::string& v) { return v; }
  static bool Read(std::string_view text, std::string& out) {
    out.assign(text);
    return true;
  }
};

template <>
struct TextItem<int> {
  static std::string Write(int v) { return std::to_string(v); }
  static bool Read(std::string_view text, int& out) {
    auto v = sl::ParseInt(text);
    if (!v) return false;
    out = *v;
    return true;
  }
};

template <>
struct TextItem<int64_t> {
  static std::string Write(int64_t v) { return std::to_string(v); }
  static bool Read(std::string_view text, int64_t& out) {
    auto v = sl::ParseInt64(text);
    if (!v) return false;
    out = *v;
    return true;
  }
};

template <class E>
  requires std::is_enum_v<E>
struct TextItem<E> {
  using Under = std::underlying_type_t<E>;
  static std::string Write(E v) { return TextItem<Under>::Write(static_cast<Under>(v)); }
  static bool Read(std::string_view text, E& out) {
    Under u{};
    if (!TextItem<Under>::Read(text, u)) return false;
    out = static_cast<E>(u);
    return true;
  }
};

class TextCodec {
 public:
  // Splits at every separator, keeping empty parts ("a||b" gives three).
  static std::vector<std::string_view> Split(std::string_view text, char separator);
  // Logs "数据" + text + "不符合规则".
  static void LogRuleError(std::string_view text);

  template <class Range>
  static std::string ListToString(const Range& list) {
    using T = std::remove_cvref_t<decltype(*std::begin(list))>;
    std::string out;
    bool first = true;
    for (const auto& item : list) {
      if (!first) out.push_back('|');
      first = false;
      out += TextItem<T>::Write(item);
    }
    return out;
  }

  template <class T>
  static std::vector<T> StringToList(std::string_view text, char separator = '|') {
    std::vector<T> out;
    if (text.empty()) return out;
    for (std::string_view part : Split(text, separator)) {
      T item{};
      if (!TextItem<T>::Read(part, item)) {
        LogRuleError(text);
        break;
      }
      out.push_back(std::move(item));
    }
    return out;
  }

  // Either form, by the dictionary's value type: a std::vector is written as
  // a dictionary of lists, anything else as a plain dictionary. Entries in the
  // dictionary's own order.
  template <class Map>
  static std::string DicToString(const Map& dic) {
    std::string out;
    bool first = true;
    for (const auto& [key, value] : dic) {
      if (!first) out.push_back('|');
      first = false;
      out += TextItem<std::remove_cvref_t<decltype(key)>>::Write(key);
      out.push_back(',');
      using V = std::remove_cvref_t<decltype(value)>;
      if constexpr (IsVector<V>::value) {
        bool firstItem = true;
        for (const auto& item : value) {
          if (!firstItem) out.push_back(',');
          firstItem = false;
          out += TextItem<typename V::value_type>::Write(item);
        }
      } else {
        out += TextItem<V>::Write(value);
      }
    }
    return out;
  }

  // A later entry with the same key replaces the earlier one's list. An empty
  // item reads as "0", so a key written with an empty list comes back with
  // the one item 0.
  template <class K, class T>
  static OrderedDictionary<K, std::vector<T>> StringToDic(std::string_view text) {
    OrderedDictionary<K, std::vector<T>> out;
    for (const std::string& entry : StringToList<std::string>(text)) {
      auto parts = Split(entry, ',');
      K key{};
      if (!TextItem<K>::Read(parts[0], key)) {
        LogRuleError(text);
        continue;
      }
      std::vector<T> items;
      for (size_t i = 1; i < parts.size(); ++i) {
        T item{};
        if (!TextItem<T>::Read(parts[i].empty() ? std::string_view("0") : parts[i], item)) {
          LogRuleError(text);
          break;
        }
        items.push_back(std::move(item));
      }
      out.Set(key, std::move(items));
    }
    return out;
  }

  // Plain dictionary; a later entry with the same key replaces the earlier
  // value. Parts after the second are ignored.
  template <class K, class V>
  static OrderedDictionary<K, V> ParseDataRowToDic(std::string_view text) {
    OrderedDictionary<K, V> out;
    if (text.empty()) return out;
    for (std::string_view entry : Split(text, '|')) {
      auto parts = Split(entry, ',');
      K key{};
      V value{};
      if (parts.size() < 2 || !TextItem<K>::Read(parts[0], key) || !TextItem<V>::Read(parts[1], value)) {
        LogRuleError(text);
        continue;
      }
      out.Set(key, std::move(value));
    }
    return out;
  }

 private:
  template <class V>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};
};

}  // namespace game
