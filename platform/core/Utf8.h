#pragma once
// UTF-8 helpers. Text from tables, saved records and other players may be
// broken; every function here accepts any bytes. An invalid sequence (a stray
// continuation byte, a truncated sequence, an overlong form, a surrogate, a
// value above U+10FFFF) reads as one U+FFFD per maximal invalid subpart, the
// way browsers and the Unicode standard recommend, and is never copied raw
// into a result.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sl::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Reads the code point at `pos` and moves `pos` past it (one byte at least).
// At or after the end it returns U+FFFD and leaves `pos` at the end.
char32_t DecodeNext(std::string_view text, size_t& pos);

std::u32string Decode(std::string_view text);

// Surrogates and values above U+10FFFF are written as U+FFFD.
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);
std::string Encode(std::u32string_view codePoints);

bool IsValid(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

size_t CodePointCount(std::string_view text);
// Length in UTF-16 code units: what a text box counting characters the way
// the UI toolkit does sees (code points above U+FFFF count twice).
size_t Utf16Length(std::string_view text);

// The first `count` code points (all of them when there are fewer); never
// splits a sequence.
std::string TakeFirst(std::string_view text, size_t count);

// Splits at every occurrence of `delimiter`, keeping empty parts: "a||b" gives
// "a", "", "b" and "" gives one empty part. An empty delimiter gives the whole
// text as the single part.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter);
// The same at a single-byte separator, as views into `text` (which must
// outlive them): the cell and list codecs' splitting.
std::vector<std::string_view> SplitViews(std::string_view text, char separator);

// Unicode white space (ASCII blanks and line breaks, no-break space, the
// ideographic space U+3000 that Chinese input methods type, ...) removed from
// the ends. Results are views into `text`.
bool IsWhiteSpace(char32_t codePoint);
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

}  // namespace sl::utf8
