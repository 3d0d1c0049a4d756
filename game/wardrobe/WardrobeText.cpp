/*
 * Reads and writes lists packed into one text, with "|" between entries and "," inside a pair. The
 * integer pair reader works on the trimmed output of the text pair reader, so an entry can drop
 * out at either step, and both steps report it through the same log helper. Results keep the order
 * and the duplicates of the input.
 */
#include "game/wardrobe/WardrobeText.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf8.h"

namespace game::wardrobe {
namespace {

using sl::utf8::Trim;

void Refuse(std::string_view text, const char* what) {
  sl::Log::Error(std::string("数据") + std::string(text) + "不符合规则 (" + what + ")");
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) { return sl::ParseInt(text); }

std::vector<std::string_view> Split(std::string_view text, char separator) {
  if (text.empty()) return {};  // an empty stored text holds no entry
  return sl::utf8::SplitViews(text, separator);
}

std::vector<std::pair<std::string, std::string>> ParseTextPairs(std::string_view text, const char* what) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::string_view entry : Split(text, '|')) {
    auto parts = Split(entry, ',');
    // "a,b|c|d,e" gives (a,b) and (d,e); "c" has one part and is logged.
    if (parts.size() != 2) {
      Refuse(entry, what);
      continue;
    }
    out.emplace_back(std::string(Trim(parts[0])), std::string(Trim(parts[1])));
  }
  return out;
}

std::vector<std::pair<int, int>> ParseIntPairs(std::string_view text, const char* what) {
  std::vector<std::pair<int, int>> out;
  for (auto& [a, b] : ParseTextPairs(text, what)) {
    auto x = ParseInt(a);
    auto y = ParseInt(b);
    // Both halves must parse: "3,x" drops the whole pair.
    if (!x || !y) {
      Refuse(a + "," + b, what);
      continue;
    }
    out.emplace_back(*x, *y);
  }
  return out;
}

std::vector<int> ParseIntList(std::string_view text, const char* what) {
  std::vector<int> out;
  for (std::string_view item : Split(text, '|')) {
    if (auto v = ParseInt(item)) {
      out.push_back(*v);
    } else {
      Refuse(item, what);
    }
  }
  return out;
}

std::string JoinIntList(const std::vector<int>& list) {
  std::string out;
  for (int v : list) {
    // A number's text is never empty, so an empty `out` marks the first item: {1, 2} gives "1|2".
    if (!out.empty()) out += '|';
    out += std::to_string(v);
  }
  return out;
}

}  // namespace game::wardrobe
