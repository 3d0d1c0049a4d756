#pragma once
// The interface language and a dictionary of localised strings.
//
// Dictionary text, one entry a line:
//     key<TAB>value
// Lines that are empty or start with "#" are skipped. In the value, "\n",
// "\t" and "\\" stand for a line break, a tab and a backslash; any other
// character after a backslash is kept as it is. The key is not trimmed and
// may not be empty. A text with a bad line or a key given twice (in the text
// or already in the dictionary) adds nothing.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sl {

enum class Language {
  Unspecified = 0,
  ChineseSimplified,
  ChineseTraditional,
  English,
  Japanese,
  Korean,
};

// "ChineseSimplified", "English", ...
const char* LanguageName(Language language);
// The language of that exact name, or nothing.
std::optional<Language> ParseLanguage(std::string_view name);

class Localization {
 public:
  explicit Localization(Language systemLanguage = Language::Unspecified);

  Language GetLanguage() const { return language_; }
  void SetLanguage(Language language) { language_ = language; }
  Language SystemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(Language language) { systemLanguage_ = language; }

  // The value, or "<NoKey>" + key when absent, so a missing entry shows on screen.
  std::string GetString(const std::string& key) const;
  bool HasRawString(const std::string& key) const { return strings_.count(key) != 0; }
  // The value, or nothing.
  std::optional<std::string> GetRawString(const std::string& key) const;
  // False (and nothing changes) when the key is empty or already present.
  bool AddRawString(const std::string& key, std::string value);
  bool RemoveRawString(const std::string& key) { return strings_.erase(key) != 0; }
  void RemoveAllRawStrings() { strings_.clear(); }
  size_t DictionaryCount() const { return strings_.size(); }

  // Adds every entry of a dictionary text (format above). On a bad line
  // nothing is added and `error` names the line.
  bool ParseDictionary(std::string_view text, std::string* error = nullptr);

 private:
  Language language_;
  Language systemLanguage_;
  std::unordered_map<std::string, std::string> strings_;
};

}  // namespace sl
