/*
 * Loads a word list and searches text for its entries by comparing case-folded copies of both,
 * while keeping the listed spelling for the result.
 */
#include "platform/sdk/SensitiveWordList.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace sl::sdk {

namespace {

// Full-width capitals become full-width small letters (U+FF21 to U+FF41), not ASCII, so the two
// widths never match each other.
std::string Fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = utf8::DecodeNext(text, pos);
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    if (c >= 0xFF21 && c <= 0xFF3A) c = c - 0xFF21 + 0xFF41;  // full-width Ａ-Ｚ
    utf8::Append(out, c);
  }
  return out;
}

}  // namespace

SensitiveWordList SensitiveWordList::Parse(std::string_view text) {
  SensitiveWordList list;
  for (const std::string& raw : utf8::Split(text, "\n")) {
    std::string_view line = utf8::Trim(raw);
    // An empty word must not get in: it would be found in every text.
    if (line.empty() || line.front() == '#') continue;
    std::string folded = Fold(line);
    list.words_.push_back(Word{utf8::Sanitize(line), std::move(folded)});
  }
  return list;
}

// A readable but empty file gives an empty list, not nullopt.
std::optional<SensitiveWordList> SensitiveWordList::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Sensitive-word list cannot be read: " + path);
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str());
}

std::optional<std::string> SensitiveWordList::FindFirst(std::string_view text) const {
  if (words_.empty() || text.empty()) return std::nullopt;
  std::string folded = Fold(text);
  // List order decides, not position: with "b" listed before "a", the text "ab" gives "b".
  for (const Word& w : words_) {
    if (folded.find(w.folded) != std::string::npos) return w.listed;
  }
  return std::nullopt;
}

}  // namespace sl::sdk
