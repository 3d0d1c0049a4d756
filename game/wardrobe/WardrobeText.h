#pragma once
// The small list codecs of the wardrobe's stored texts: "a,b|c,d" pairs and
// "1|2|3" integer lists. A malformed entry is logged and skipped; it never
// throws and never stops the entries after it from being read.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::wardrobe {

std::optional<int> ParseInt(std::string_view text);
std::vector<std::string_view> Split(std::string_view text, char separator);
// Each entry split at ","; `what` names the text in the log line.
std::vector<std::pair<std::string, std::string>> ParseTextPairs(std::string_view text, const char* what);
std::vector<std::pair<int, int>> ParseIntPairs(std::string_view text, const char* what);
std::vector<int> ParseIntList(std::string_view text, const char* what);
std::string JoinIntList(const std::vector<int>& list);

}  // namespace game::wardrobe
