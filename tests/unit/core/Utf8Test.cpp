/*
 * Checks UTF-8 decoding, encoding, counting, splitting and trimming against literal bytes and
 * text. The malformed cases run one input through several functions, so that decoding, validity,
 * counting and sanitizing must agree on where a broken piece ends. Text positions are code points,
 * while DecodeNext moves a byte offset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Utf8.h"

namespace {

using sl::utf8::kReplacement;

TEST(Utf8, ChineseTextDecodesCountsAndEncodesBack) {
  const std::string text = "穆老师，你好！😀";
  const std::u32string cps = sl::utf8::Decode(text);
  // Seven Chinese characters and punctuation marks plus one emoji make 8 code points.
  ASSERT_EQ(cps.size(), 8u);
  EXPECT_EQ(cps[0], U'穆');
  EXPECT_EQ(cps[7], U'\U0001F600');
  EXPECT_EQ(sl::utf8::Encode(cps), text);
  EXPECT_TRUE(sl::utf8::IsValid(text));
  EXPECT_EQ(sl::utf8::CodePointCount(text), 8u);
  EXPECT_EQ(sl::utf8::Utf16Length(text), 9u);  // the emoji is a surrogate pair
  EXPECT_EQ(sl::utf8::TakeFirst(text, 3), "穆老师");
  EXPECT_EQ(sl::utf8::TakeFirst(text, 0), "");
  EXPECT_EQ(sl::utf8::TakeFirst(text, 100), text);
  EXPECT_EQ(sl::utf8::Encode(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(sl::utf8::Encode(U'A'), "A");
}

TEST(Utf8, InvalidBytesBecomeOneReplacementPerBrokenPiece) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // A sequence that starts well but stops early is one broken piece, so E7 A9 gives one
  // replacement. In E0 80 AF the second byte may not follow E0, so each of the three bytes is
  // replaced separately.
  const std::vector<Case> cases = {
      {"a\x80z", {U'a', kReplacement, U'z'}},                       // stray continuation byte
      {"\xE7\xA9", {kReplacement}},                                  // truncated at the end
      {"\xE7\xA9z", {kReplacement, U'z'}},                           // truncated before ASCII
      {"\xC0\xAF", {kReplacement, kReplacement}},                    // overlong "/"
      {"\xE0\x80\xAF", {kReplacement, kReplacement, kReplacement}},  // overlong three-byte form
      {"\xED\xA0\x80", {kReplacement, kReplacement, kReplacement}},  // a surrogate
      {"\xF4\x90\x80\x80", {kReplacement, kReplacement, kReplacement, kReplacement}},  // above U+10FFFF
      {"\xFF\xFE", {kReplacement, kReplacement}},
      {"\xF0\x9F\x98", {kReplacement}},                      // emoji cut short
      {"\xE7\xA9\xE8\x80\x81", {kReplacement, U'老'}},       // a broken 穆 before a good 老
      {std::string("a\0b", 3), {U'a', U'\0', U'b'}},         // NUL is a character like any other
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sl::utf8::Decode(c.bytes), c.expected);
    // Validity is derived from the expected text: no replacement means valid input. This works
    // because no case contains a correctly encoded U+FFFD, which would be valid yet contain the
    // marker.
    EXPECT_EQ(sl::utf8::IsValid(c.bytes), c.expected.find(kReplacement) == std::u32string::npos);
    EXPECT_EQ(sl::utf8::CodePointCount(c.bytes), c.expected.size());
    const std::string clean = sl::utf8::Sanitize(c.bytes);
    EXPECT_TRUE(sl::utf8::IsValid(clean));
    EXPECT_EQ(sl::utf8::Decode(clean), c.expected);
    // Cutting after two code points must give valid text even when the cut piece was broken.
    EXPECT_TRUE(sl::utf8::IsValid(sl::utf8::TakeFirst(c.bytes, 2)));
  }
  // Code points that cannot be written come out as U+FFFD, never as bad bytes.
  EXPECT_EQ(sl::utf8::Encode(char32_t{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(sl::utf8::Encode(char32_t{0x110000}), "\xEF\xBF\xBD");
  // An offset past the end is pulled back to the length, here from 5 to 3, so it ends up as a
  // valid end position.
  size_t pos = 5;
  EXPECT_EQ(sl::utf8::DecodeNext("abc", pos), kReplacement);
  EXPECT_EQ(pos, 3u);
}

TEST(Utf8, SplitKeepsEmptyPartsAndTrimHandlesChineseSpaces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(sl::utf8::Split("1002,120|1009,35", "|"), (V{"1002,120", "1009,35"}));
  // Three separators always make four parts, including the empty one after the last bar.
  EXPECT_EQ(sl::utf8::Split("a||b|", "|"), (V{"a", "", "b", ""}));
  EXPECT_EQ(sl::utf8::Split("", "|"), (V{""}));
  EXPECT_EQ(sl::utf8::Split("穆老师和穆老师", "和"), (V{"穆老师", "穆老师"}));
  // Matching runs left to right without overlap: of the three dashes the first two separate and
  // the third stays with c.
  EXPECT_EQ(sl::utf8::Split("a--b---c", "--"), (V{"a", "b", "-c"}));
  // An empty separator splits nothing and returns the whole text as one part.
  EXPECT_EQ(sl::utf8::Split("abc", ""), (V{"abc"}));

  EXPECT_EQ(sl::utf8::Trim("  code\t\r\n"), "code");
  EXPECT_EQ(sl::utf8::Trim("\u3000礼包码\u3000"), "礼包码");  // ideographic spaces
  // No-break space and em space are trimmed at the ends, while the plain space between x and y
  // stays.
  EXPECT_EQ(sl::utf8::Trim("\u00A0x y\u2003"), "x y");
  EXPECT_EQ(sl::utf8::Trim(" \u3000 "), "");
  EXPECT_EQ(sl::utf8::Trim(""), "");
  // The one-sided forms leave the spaces at the other end alone.
  EXPECT_EQ(sl::utf8::TrimStart("  a  "), "a  ");
  EXPECT_EQ(sl::utf8::TrimEnd("  a  "), "  a");
  EXPECT_EQ(sl::utf8::Trim(" \xE7\xA9 "), "\xE7\xA9");  // broken bytes are kept, not eaten
}

}  // namespace
