#include "game/wardrobe/WardrobeText.h"

#include <charconv>

#include "platform/core/Log.h"

namespace game::wardrobe {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

void Refuse(std::string_view text, const char* what) {
  sl::Log::Error(std::string("数据") + std::string(text) + "不符合规则 (" + what + ")");
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  if (text.empty()) return out;
  size_t pos = 0;
  while (true) {
    const size_t at = text.find(separator, pos);
    out.push_back(text.substr(pos, at == std::string_view::npos ? std::string_view::npos : at - pos));
    if (at == std::string_view::npos) break;
    pos = at + 1;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseTextPairs(std::string_view text, const char* what) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::string_view entry : Split(text, '|')) {
    auto parts = Split(entry, ',');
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
    if (!out.empty()) out += '|';
    out += std::to_string(v);
  }
  return out;
}

}  // namespace game::wardrobe
