/*
 * Holds the text dictionary and converts between languages and their names. ParseDictionary reads
 * lines of key, tab and escaped value into a temporary list and moves them into `strings_` only
 * when the whole text has passed. Lookups then read that map, and existing keys are never
 * overwritten by either way of adding.
 */
#include "platform/framework/Localization.h"

#include <vector>

#include "platform/core/Log.h"

namespace sl {

namespace {
// ParseLanguage searches only this list, so a new language must be added here as well as in
// LanguageName.
constexpr Language kAll[] = {Language::Unspecified, Language::ChineseSimplified, Language::ChineseTraditional,
                             Language::English,     Language::Japanese,          Language::Korean};

std::string Unescape(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    // A backslash takes the next character with it: `\n` becomes a line feed, `\t` a tab, and any
    // other character stands for itself, so `\\` gives one backslash. A lone backslash at the end
    // of the value is kept.
    if (v[i] == '\\' && i + 1 < v.size()) {
      char c = v[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += v[i];
    }
  }
  return out;
}
}  // namespace

const char* LanguageName(Language language) {
  switch (language) {
    case Language::Unspecified:
      return "Unspecified";
    case Language::ChineseSimplified:
      return "ChineseSimplified";
    case Language::ChineseTraditional:
      return "ChineseTraditional";
    case Language::English:
      return "English";
    case Language::Japanese:
      return "Japanese";
    case Language::Korean:
      return "Korean";
  }
  return "Unspecified";
}

std::optional<Language> ParseLanguage(std::string_view name) {
  for (Language l : kAll) {
    // The match is exact and case-sensitive: "English" is found, "english" is not.
    if (name == LanguageName(l)) return l;
  }
  return std::nullopt;
}

Localization::Localization(Language systemLanguage) : language_(systemLanguage), systemLanguage_(systemLanguage) {}

std::string Localization::GetString(const std::string& key) const {
  auto it = strings_.find(key);
  // A missing key stays visible in the result: asking for "title" gives "<NoKey>title". Use
  // GetRawString to tell a missing key from a stored text.
  return it == strings_.end() ? "<NoKey>" + key : it->second;
}

std::optional<std::string> Localization::GetRawString(const std::string& key) const {
  auto it = strings_.find(key);
  if (it == strings_.end()) return std::nullopt;
  return it->second;
}

bool Localization::AddRawString(const std::string& key, std::string value) {
  if (key.empty() || strings_.count(key)) return false;
  strings_.emplace(key, std::move(value));
  return true;
}

bool Localization::ParseDictionary(std::string_view text, std::string* error) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::pair<std::string, std::string>> entries;
  std::unordered_map<std::string, int> seen;
  size_t pos = 0;
  int lineNumber = 0;
  // Returns false so that callers can report and leave in one statement. It captures `lineNumber`
  // by reference and thus names the line being read.
  auto fail = [&](const std::string& why) {
    std::string msg = "Dictionary line " + std::to_string(lineNumber) + ": " + why + "; nothing was added.";
    Log::Warning(msg);
    if (error) *error = msg;
    return false;
  };
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    ++lineNumber;
    pos = end;
    // "\r\n" counts as one break; taken as two, it would add an empty line and throw off the
    // numbers in error messages.
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    if (line.empty() || line.front() == '#') continue;
    // Only the first tab separates, so later tabs belong to the value, and a line ending right
    // after the tab gives an empty value.
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return fail("no tab between key and value");
    std::string key(line.substr(0, tab));
    if (key.empty()) return fail("empty key");
    if (strings_.count(key)) return fail("key '" + key + "' is already in the dictionary");
    auto [it, inserted] = seen.emplace(key, lineNumber);
    if (!inserted) return fail("key '" + key + "' repeats line " + std::to_string(it->second));
    entries.emplace_back(std::move(key), Unescape(line.substr(tab + 1)));
  }
  // Every key was checked against both maps above, so each emplace inserts.
  for (auto& [k, v] : entries) strings_.emplace(std::move(k), std::move(v));
  return true;
}

}  // namespace sl
