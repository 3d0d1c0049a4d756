/*
 * Turns names into paths under a root folder and finds the file that stands for an asset.
 * IsSafeRelative is the gate: Confine joins only what it accepts, and FindAssetFile looks on disk
 * only for what Confine returns. The gate reads the text alone and touches no disk.
 */
#include "platform/core/Paths.h"

#include <filesystem>
#include <initializer_list>
#include <utility>

namespace sl::paths {

bool IsSafeRelative(std::string_view p) {
  if (p.empty()) return false;
  if (p.front() == '/') return false;
  if (p.size() >= 2 && p[1] == ':') return false;
  size_t start = 0;
  // The bound is <= so that a trailing slash still yields a last, empty segment: for "a/" start
  // becomes 2, equal to the size, and the path is refused.
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view seg = p.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg) {
      if (c == '\0' || c == '\\') return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<std::string> Confine(std::string_view root, std::string_view relative) {
  if (!IsSafeRelative(relative)) return std::nullopt;
  return Join(root, relative);
}

std::optional<std::string> FindAssetFile(std::string_view root, std::string_view relative) {
  auto file = Confine(root, relative);
  if (!file) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_regular_file(*file, ec)) return file;
  static const std::initializer_list<std::pair<std::string_view, std::string_view>> kStandIns = {
      {".png", ".svg"}, {".jpg", ".svg"}, {".mp3", ".ogg"}, {".wav", ".ogg"}};
  for (const auto& [from, to] : kStandIns) {
    if (file->size() > from.size() && file->compare(file->size() - from.size(), from.size(), from) == 0) {
      std::string other = file->substr(0, file->size() - from.size()) + std::string(to);
      if (std::filesystem::is_regular_file(other, ec)) return other;
    }
  }
  return std::nullopt;
}

std::string Join(std::string_view a, std::string_view b) {
  std::string out(a);
  while (!out.empty() && out.back() == '/') out.pop_back();
  size_t i = 0;
  while (i < b.size() && b[i] == '/') ++i;
  if (!out.empty()) out += '/';
  out.append(b.substr(i));
  return out;
}

}  // namespace sl::paths
