/*
 * Lays out marked-up text in boxes of given widths and checks where lines break, how wide and high
 * they are and where glyphs stand. Nearly everything is measured at size 30, so expected numbers
 * can be worked out by hand from advances of 30 and 15 and a line height of 36. LineTexts turns
 * the glyphs of a layout back into UTF-8 to compare the breaks with plain literals. The shortcut
 * functions for line count, height and width are held against the same cases as the full layout.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/text/RichText.h"
#include "platform/text/TextLayout.h"

namespace {

using sl::text::TextStyle;

// Size 30: a Chinese character is 30 wide, a Latin one 15, a line 36 high.
TextStyle Size30() {
  TextStyle s;
  s.fontSize = 30;
  return s;
}

// The characters of each line, sprites as "#", so a wrong break shows where.
std::vector<std::string> LineTexts(const sl::text::TextLayoutResult& r) {
  std::vector<std::string> out;
  for (const auto& line : r.lines) {
    std::u32string cps;
    // A sprite index of 0 or more marks a sprite glyph, so its code point is not looked at.
    for (const auto& g : line.glyphs) cps += g.sprite >= 0 ? U'#' : g.codePoint;
    std::string s;
    for (char32_t c : cps) {
      // Encodes each code point as UTF-8, one to four bytes by its range, to match the literals in
      // the tables. For example 你, U+4F60, takes the three-byte branch and gives E4 BD A0.
      if (c < 0x80) {
        s += static_cast<char>(c);
      } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    out.push_back(s);
  }
  return out;
}

// Wide characters advance by the full font size and others by half. A tab takes four halves, 60 at
// size 30, and zero-width characters and combining marks take nothing.
TEST(TextLayout, AdvanceRule) {
  struct Case {
    char32_t c;
    float advance;
  } cases[] = {
      {U'中', 30}, {U'。', 30}, {U'：', 30}, {0xFF21 /* full-width A */, 30}, {0x3042 /* kana */, 30},
      {0xAC00 /* hangul */, 30}, {0x1F600 /* emoji */, 30}, {U'a', 15}, {U' ', 15}, {U'1', 15},
      {0x00E9 /* é */, 15}, {0x201C /* “ */, 15}, {U'\t', 60}, {0x200B, 0}, {0xFEFF, 0}, {0x0301, 0},
  };
  // The cast prints the code as a number; streams have no usable output for char32_t from C++20
  // on.
  for (const auto& c : cases) EXPECT_EQ(sl::text::CharAdvance(c.c, 30), c.advance) << static_cast<uint32_t>(c.c);
}

// Widths sit right at the limits: "hello world" needs 11 * 15 = 165, so 164 wraps. "aa bb" fills
// 75 exactly and the space after it may hang over. In the mixed case 我爱 takes 60 and C++ another
// 45, which passes 100, so the whole word moves down.
TEST(TextLayout, LinesAndHeightsForTextsAndWidths) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 300, {}},
      // Chinese breaks between any two characters; an exact fit does not wrap.
      {"你好世界", 300, {"你好世界"}},
      {"你好世界", 120, {"你好世界"}},
      {"你好世界", 119, {"你好世", "界"}},
      {"你好世界", 60, {"你好", "世界"}},
      {"你好世界", 10, {"你", "好", "世", "界"}},
      // Latin breaks at spaces; the space stays at the end of the upper line.
      {"hello world", 165, {"hello world"}},
      {"hello world", 164, {"hello ", "world"}},
      {"aa bb cc", 75, {"aa bb ", "cc"}},
      // A word wider than the box gets a line of its own and is cut.
      {"hi abcdefghij", 90, {"hi ", "abcdef", "ghij"}},
      {"hello world", 74, {"hell", "o ", "worl", "d"}},
      // Mixed: Latin words stay whole, Chinese characters break anywhere.
      {"我爱C++编程", 100, {"我爱", "C++编", "程"}},
      {"得分100分", 75, {"得分", "100分"}},
      // Explicit breaks always start a line, also at the end.
      {"第一行\n第二行", 1000, {"第一行", "第二行"}},
      {"a\n", 1000, {"a", ""}},
      {"\n", 1000, {"", ""}},
      {"a<br><br>b", 1000, {"a", "", "b"}},
      {"很长很长的第一行\n短", 90, {"很长很", "长的第", "一行", "短"}},
      // Sprites are as wide as a Chinese character.
      {"<sprite=1>你好", 60, {"#你", "好"}},
      {"<sprite=42>小美：今天也很漂亮呢", 300, {"#小美：今天也很漂亮", "呢"}},
      // Tags take no room.
      {"<color=red>你好</color>世界", 120, {"你好世界"}},
  };
  for (const auto& c : cases) {
    auto layout = sl::text::LayoutText(c.text, c.width, Size30());
    EXPECT_EQ(LineTexts(layout), c.lines) << c.text << " in " << c.width;
    // Count and height must agree with the full layout. Each line adds 36, so the empty text, with
    // no lines, has height 0.
    EXPECT_EQ(sl::text::LineCount(c.text, c.width, Size30()), static_cast<int>(c.lines.size())) << c.text;
    EXPECT_FLOAT_EQ(sl::text::PreferredHeight(c.text, c.width, Size30()), 36.0f * c.lines.size()) << c.text;
  }
}

// In a box of 45 "aa " just fits and "bb" moves down, yet the first line reports 30 because its
// trailing space is left out. Leading spaces do count, so "  ab" is 60 wide. A text of several
// lines is as wide as its widest one.
TEST(TextLayout, TrailingSpacesDoNotCountAndLinesStackDownwards) {
  auto layout = sl::text::LayoutText("aa bb", 45, Size30());
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, 30);
  EXPECT_FLOAT_EQ(layout.lines[1].width, 30);
  EXPECT_FLOAT_EQ(layout.lines[1].top, 36);
  // Glyph positions restart at each line, so the second "b" stands one Latin advance from the left
  // edge.
  EXPECT_FLOAT_EQ(layout.lines[1].glyphs[1].x, 15);
  EXPECT_FLOAT_EQ(sl::text::PreferredWidth("ab   ", Size30()), 30);
  EXPECT_FLOAT_EQ(sl::text::PreferredWidth("ab\n中文字", Size30()), 90);
  EXPECT_FLOAT_EQ(sl::text::PreferredWidth("  ab", Size30()), 60);
}

// Line height is 1.2 times the largest size on that line: 60 gives 72 even beside a smaller "a".
// On separate lines each keeps its own height.
TEST(TextLayout, LargestSizeOnALineSetsItsHeight) {
  TextStyle s = Size30();
  EXPECT_FLOAT_EQ(sl::text::PreferredHeight("a<size=60>b</size>", 1000, s), 72);
  EXPECT_FLOAT_EQ(sl::text::PreferredWidth("a<size=60>b</size>", s), 45);
  EXPECT_FLOAT_EQ(sl::text::PreferredHeight("a\n<size=60>b</size>", 1000, s), 36 + 72);
  // Spacing stretches the step from one line to the next but not the last line: 36 * 1.5 + 36 =
  // 90, not 108.
  s.lineSpacing = 1.5f;
  EXPECT_FLOAT_EQ(sl::text::PreferredHeight("你\n好", 1000, s), 90);
}

// A width that is zero, negative, infinite or not a number means there is no box, so ten
// characters needing 300 stay on one line.
TEST(TextLayout, NoWrappingWithoutABoxOrWithWrappingOff) {
  const char* text = "一二三四五六七八九十";
  for (float w : {0.0f, -5.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(sl::text::LineCount(text, w, Size30()), 1) << w;
  }
  TextStyle s = Size30();
  // At width 30 wrapping would put each character on its own line. Turning it off leaves only the
  // explicit breaks.
  s.wordWrap = false;
  EXPECT_EQ(sl::text::LineCount(text, 30, s), 1);
  EXPECT_EQ(sl::text::LineCount("一\n二", 30, s), 2);
}

// The tags count as visible characters here: seven Latin ones at 15 and one Chinese one at 30 make
// 135.
TEST(TextLayout, EscapedTextIsMeasuredAsTyped) {
  std::string escaped = sl::text::EscapeRichText("<b>名</b>");
  EXPECT_FLOAT_EQ(sl::text::PreferredWidth(escaped, Size30()), 15 * 7 + 30);
}

TEST(TextLayout, SameTextGivesTheSameLayoutEveryTime) {
  const char* texts[] = {
      "<sprite=7>粉丝小王：主播今天唱得太好听了，明天还来！",
      "Mixed 中英文 text with a verylongwordthatneverends 和标点。",
      "<size=40>大</size>小<color=#FF000080>色</color>\n\n尾",
  };
  for (const char* t : texts) {
    for (float w : {50.0f, 123.5f, 300.0f}) {
      auto a = sl::text::LayoutText(t, w, Size30());
      auto b = sl::text::LayoutText(t, w, Size30());
      // Equal counts are asserted before the loops, because the indexes below run over both
      // layouts.
      ASSERT_EQ(a.lines.size(), b.lines.size());
      EXPECT_EQ(LineTexts(a), LineTexts(b));
      EXPECT_EQ(a.height, b.height);
      for (size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].width, b.lines[i].width);
        ASSERT_EQ(a.lines[i].glyphs.size(), b.lines[i].glyphs.size());
        for (size_t g = 0; g < a.lines[i].glyphs.size(); ++g) EXPECT_EQ(a.lines[i].glyphs[g].x, b.lines[i].glyphs[g].x);
        // This holds because the widest character, at size 40, fits the narrowest box of 50. In a
        // box smaller than one character the line would be wider than the box.
        EXPECT_LE(a.lines[i].width, w + 1e-3f);
      }
    }
  }
}

}  // namespace
