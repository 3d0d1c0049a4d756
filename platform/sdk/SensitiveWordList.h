#pragma once
// A list of words that player text must not contain, read from a UTF-8 text
// file: one word per line, blanks around it ignored, empty lines and lines
// starting with "#" skipped. A text contains a word when the word appears
// anywhere in it; Latin letters (A-Z, and the full-width Ａ-Ｚ) match either
// case, every other character (Chinese included) matches only itself.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl::sdk {

class SensitiveWordList {
 public:
  static SensitiveWordList Parse(std::string_view text);
  // Nothing (with a logged warning) when the file cannot be read.
  static std::optional<SensitiveWordList> Load(const std::string& path);

  bool Contains(std::string_view text) const { return FindFirst(text).has_value(); }
  // The first listed word found in `text`, as listed.
  std::optional<std::string> FindFirst(std::string_view text) const;
  size_t Size() const { return words_.size(); }

 private:
  struct Word {
    std::string listed;
    std::string folded;
  };
  std::vector<Word> words_;
};

}  // namespace sl::sdk
