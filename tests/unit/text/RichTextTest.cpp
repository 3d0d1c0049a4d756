/*
 * Feeds marked-up strings to the rich-text parser and compares the runs it returns, and the
 * problems it reports, with fixed expectations. Most tests flatten the runs with Describe, so one
 * string shows the order, text, sprites, breaks and tagged colours of a parse. Size and bold are
 * not part of that string and are read from the runs directly. The escaping and stripping
 * functions are tested against the parser, since escaped text has to come back from it unchanged.
 * The tests share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/RichText.h"

namespace {

using sl::text::Color;
using sl::text::RunKind;
using sl::text::TextRun;
using sl::text::TextStyle;

// A compact picture of the runs: text runs as their text, sprites as "[n]",
// breaks as "/", each with its colour when it came from a tag.
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const auto& r : runs) {
    // The blank goes before every run but the first. Text is quoted, so blanks inside a run stay
    // distinct from this separator.
    if (!out.empty()) out += " ";
    switch (r.kind) {
      case RunKind::Text: out += "'" + r.text + "'"; break;
      case RunKind::Sprite: out += "[" + std::to_string(r.sprite) + "]"; break;
      case RunKind::LineBreak: out += "/"; break;
    }
    // The expected strings carry eight digits because alpha is written too: a run tagged #FF0000
    // ends in #FF0000FF. A colour that comes from the style adds nothing.
    if (r.colorTagged) out += sl::text::ToHex(r.color);
  }
  return out;
}

// A closing tag goes back one level, not to the style: after the green part the text is red again,
// and only the second closing tag brings back the style's colour.
TEST(RichText, NestedColoursReturnToTheEnclosingColour) {
  TextStyle style;
  style.color = Color::Rgba(10, 20, 30);
  auto parse = sl::text::ParseRichText("<color=#FF0000>红<color=#00FF0080>绿</color>红</color>白", style);
  EXPECT_EQ(Describe(parse.runs), "'红'#FF0000FF '绿'#00FF0080 '红'#FF0000FF '白'");
  // Describe leaves untagged colours out, so the last run's return to the style's colour needs its
  // own check.
  EXPECT_EQ(parse.runs.back().color, style.color);
  EXPECT_TRUE(parse.problems.empty());
}

// Short forms double each digit, so #F008 means FF, 00, 00 with alpha 88. Names match in either
// case but only as a whole, which is why "reddish" fails, and a count of five digits is refused.
TEST(RichText, ColourValuesInEveryAcceptedForm) {
  struct Case {
    const char* value;
    bool ok;
    Color color;
  } cases[] = {
      {"#CFC2B2", true, Color::Rgba(0xCF, 0xC2, 0xB2)},
      {"#a8847e", true, Color::Rgba(0xA8, 0x84, 0x7E)},
      {"#11223344", true, Color::Rgba(0x11, 0x22, 0x33, 0x44)},
      {"#F00", true, Color::Rgba(255, 0, 0)},
      {"#F008", true, Color::Rgba(255, 0, 0, 0x88)},
      {"red", true, Color::Rgba(255, 0, 0)},
      {"YELLOW", true, Color::Rgba(255, 255, 0)},
      {"clear", true, Color::Rgba(0, 0, 0, 0)},
      {"#12345", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
      {"reddish", false, {}},
  };
  for (const auto& c : cases) {
    auto parsed = sl::text::ParseColor(c.value);
    EXPECT_EQ(parsed.has_value(), c.ok) << c.value;
    // A failed EXPECT does not end the test, so the check of parsed keeps an empty optional from
    // being dereferenced.
    if (c.ok && parsed) { EXPECT_EQ(*parsed, c.color) << c.value; }
  }
}

// Accepted spellings must parse without a reported problem. Tag names may be upper case, values
// may be quoted, and \r\n makes one break, not two. The bold tag splits the text into two runs
// although Describe does not show boldness.
TEST(RichText, TagsAsTheGameWritesThem) {
  struct Case {
    const char* text;
    const char* runs;
  } cases[] = {
      // A chat line of the live-stream board after formatting.
      {"<sprite=42>小美：今天也很漂亮呢", "[42] '小美：今天也很漂亮呢'"},
      // Toast prefixes with a coin sprite and blanks around it.
      {"大礼物： <sprite=100> +", "'大礼物： ' [100] ' +'"},
      {"<sprite=101>  -5", "[101] '  -5'"},
      {"<sprite index=7>", "[7]"},
      {"<SPRITE=\"3\">", "[3]"},
      {"<color=#CFC2B2>解锁奖励金币</color>", "'解锁奖励金币'#CFC2B2FF"},
      {"<color=\"red\"><sprite=2></color>", "[2]#FF0000FF"},
      {"<b>粗</b>体", "'粗' '体'"},
      {"第一行\n第二行", "'第一行' / '第二行'"},
      {"a<br>b<br/>c\r\nd\re", "'a' / 'b' / 'c' / 'd' / 'e'"},
      {"奖励\n", "'奖励' /"},
  };
  for (const auto& c : cases) {
    auto parse = sl::text::ParseRichText(c.text);
    EXPECT_EQ(Describe(parse.runs), c.runs) << c.text;
    EXPECT_TRUE(parse.problems.empty()) << c.text;
  }
}

// Being shown as written and being reported are separate outcomes. <unknown> and <> stay in the
// text without a problem, a stray </color> vanishes but is reported, and an unclosed colour still
// applies to the text after it.
TEST(RichText, BrokenOrUnknownTagsShowAsWrittenAndAreReported) {
  struct Case {
    const char* text;
    const char* runs;
    bool problem;
  } cases[] = {
      {"<color=zzz>x</color>", "'<color=zzz>x'", true},
      {"<sprite=abc>", "'<sprite=abc>'", true},
      {"<sprite=-1>", "'<sprite=-1>'", true},
      {"<sprite=99999999999>", "'<sprite=99999999999>'", true},
      {"<unknown>hi", "'<unknown>hi'", false},
      {"a < b", "'a < b'", true},
      {"I <3 you", "'I <3 you'", true},
      {"<>", "'<>'", false},
      {"</color>x", "'x'", true},
      {"<color=red>open", "'open'#FF0000FF", true},
      {"<noparse><b>x", "'<b>x'", true},
  };
  for (const auto& c : cases) {
    auto parse = sl::text::ParseRichText(c.text);
    EXPECT_EQ(Describe(parse.runs), c.runs) << c.text;
    EXPECT_EQ(!parse.problems.empty(), c.problem) << c.text;
  }
}

// A percentage refers to the style's size, not the enclosing tag's: 50% inside size 40 gives 10,
// half of 20. Closing it returns to 40. A signed value is added, so +4 gives 24.
TEST(RichText, SizeTagsChangeTheRunSize) {
  TextStyle style;
  style.fontSize = 20;
  auto runs = sl::text::ParseRichText("a<size=40>b<size=50%>c</size>d</size><size=+4>e</size><size=0>f", style).runs;
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].size, 20);
  EXPECT_EQ(runs[1].size, 40);
  EXPECT_EQ(runs[2].size, 10);
  EXPECT_EQ(runs[3].size, 40);
  EXPECT_EQ(runs[4].size, 24);
  // Size 0 is refused, so the tag stays as text and joins the "f" after it in one run at the
  // style's size.
  EXPECT_EQ(runs[5].text, "<size=0>f");
  EXPECT_EQ(runs[5].size, 20);
}

// Typed text must survive escaping whatever it holds, including a </noparse> that could otherwise
// end the protection early and let the colour tag after it work.
TEST(RichText, EscapedPlayerTextShowsExactlyAsTyped) {
  const std::string typed[] = {
      "<color=red>x</color>",
      "</noparse><color=red>破坏</color>",
      "<sprite=1><br><b>",
      "<noparse>",
      "普通的名字",
      "a<<b>>c",
  };
  for (const auto& t : typed) {
    std::string escaped = sl::text::EscapeRichText(t);
    auto parse = sl::text::ParseRichText(escaped);
    ASSERT_EQ(parse.runs.size(), 1u) << t;
    EXPECT_EQ(parse.runs[0].kind, RunKind::Text);
    EXPECT_EQ(parse.runs[0].text, t);
    EXPECT_FALSE(parse.runs[0].colorTagged) << t;
    // Stripping has to undo the escaping as well, not just remove tags, or plain output would
    // differ from what was typed.
    EXPECT_EQ(sl::text::StripTags(escaped), t);
  }
  // Escaped text inside a template keeps the template's own tags working.
  auto runs = sl::text::ParseRichText("<color=#A8847E>" + sl::text::EscapeRichText("<b>名</b>") + "</color>").runs;
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<b>名</b>");
  EXPECT_TRUE(runs[0].colorTagged);
}

// Sprites leave nothing behind and <br> becomes a newline, while a typed \r\n keeps both
// characters, unlike in the parser, where it turns into a single break.
TEST(RichText, StripTagsKeepsWhatAReaderSees) {
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"<color=#FF0000>红</color>字", "红字"},
      {"<sprite=100> +5", " +5"},
      {"a<br>b", "a\nb"},
      {"a\r\nb", "a\r\nb"},
      {"<unknown>x", "<unknown>x"},
      {"<noparse><b></noparse>", "<b>"},
  };
  for (const auto& c : cases) EXPECT_EQ(sl::text::StripTags(c.text), c.plain) << c.text;
}

// Switching rich text off affects tags only; a newline still splits the text into runs.
TEST(RichText, PlainStyleShowsTagsLiterally) {
  TextStyle style;
  style.richText = false;
  auto runs = sl::text::ParseRichText("<color=red>x</color>\ny", style).runs;
  EXPECT_EQ(Describe(runs), "'<color=red>x</color>' / 'y'");
}

// 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte character that the end of the string
// cuts short. Each turns into U+FFFD, the bytes EF BF BD, and the tag between them still works.
TEST(RichText, BrokenUtf8ReadsAsReplacementCharacters) {
  auto runs = sl::text::ParseRichText(std::string("a\xFF<b>b\xC3")).runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "a\xEF\xBF\xBD");
  EXPECT_EQ(runs[1].text, "b\xEF\xBF\xBD");
  EXPECT_TRUE(runs[1].bold);
}

}  // namespace
