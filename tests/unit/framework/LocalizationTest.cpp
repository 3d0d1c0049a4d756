/*
 * Checks language names, the current and system language, and the key and text dictionary. Tests
 * that need a Localization build their own, fill it through ParseDictionary or AddRawString, and
 * read it back with GetString, which marks a missing key in its result, or GetRawString, which
 * gives no value for one. Parsing is expected to be all or nothing: one bad line must leave the
 * dictionary as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/Localization.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

TEST(Localization, LanguageNamesReadBackAndUnknownNamesDoNot) {
  for (auto l : {sl::Language::Unspecified, sl::Language::ChineseSimplified, sl::Language::ChineseTraditional,
                 sl::Language::English, sl::Language::Japanese, sl::Language::Korean}) {
    EXPECT_EQ(sl::ParseLanguage(sl::LanguageName(l)), l);
  }
  EXPECT_STREQ(sl::LanguageName(sl::Language::ChineseSimplified), "ChineseSimplified");
  // Parsing is exact: wrong case, a shortened name, a leading space and a number in place of a
  // name give no value instead of a near match.
  for (const char* bad : {"", "chinesesimplified", "Chinese", " English", "1"}) {
    EXPECT_FALSE(sl::ParseLanguage(bad).has_value()) << bad;
  }
}

TEST(Localization, CurrentLanguageStartsAsTheSystemLanguage) {
  sl::Localization loc(sl::Language::English);
  EXPECT_EQ(loc.GetLanguage(), sl::Language::English);
  loc.SetLanguage(sl::Language::ChineseSimplified);
  // Once a language has been chosen, a later change of the system language must not replace it, so
  // the order of these two calls matters.
  loc.SetSystemLanguage(sl::Language::Korean);
  EXPECT_EQ(loc.GetLanguage(), sl::Language::ChineseSimplified);
  EXPECT_EQ(loc.SystemLanguage(), sl::Language::Korean);
}

TEST(Localization, DictionaryTextWithCommentsEscapesAndLineEnds) {
  sl::Localization loc;
  // The text opens with a UTF-8 byte order mark, mixes both line ends and stops without one. Only
  // the first tab splits key from value, so "Tabbed" keeps its second tab, and "Empty" counts as
  // an entry.
  ASSERT_TRUE(
      loc.ParseDictionary("\xEF\xBB\xBF# title\r\n\r\nGame.Title\t\xE6\x98\x9F\xE5\x85\x89\r\n"
                          "Tip.Two\tline one\\nline two\\tend\\\\\n"
                          "Empty\t\n"
                          "Tabbed\ta\tb"));
  EXPECT_EQ(loc.DictionaryCount(), 4u);
  EXPECT_EQ(loc.GetString("Game.Title"), "\xE6\x98\x9F\xE5\x85\x89");
  EXPECT_EQ(loc.GetString("Tip.Two"), "line one\nline two\tend\\");
  EXPECT_EQ(loc.GetString("Empty"), "");
  EXPECT_EQ(loc.GetString("Tabbed"), "a\tb");
  EXPECT_EQ(loc.GetString("Missing"), "<NoKey>Missing");
  EXPECT_FALSE(loc.GetRawString("Missing").has_value());
}

TEST(Localization, ABadDictionaryAddsNothingAndNamesTheLine) {
  fwtest::LogCapture log;
  struct Case {
    const char* text;
    const char* fragment;
  };
  // The first three texts begin with a good line, so a count of 1 below shows that even entries
  // read before the error are dropped.
  const Case cases[] = {
      {"A\t1\nno tab here\n", "line 2: no tab"},
      {"A\t1\n\tvalue\n", "line 2: empty key"},
      {"A\t1\n#\nA\t2\n", "line 3: key 'A' repeats line 1"},
      {"Old\tx\n", "line 1: key 'Old' is already in the dictionary"},
  };
  for (const auto& c : cases) {
    sl::Localization loc;
    loc.AddRawString("Old", "kept");
    std::string error;
    EXPECT_FALSE(loc.ParseDictionary(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(loc.DictionaryCount(), 1u) << c.text;
    EXPECT_EQ(loc.GetString("Old"), "kept");
  }
}

TEST(Localization, RawStringsAreAddedOnceAndRemovable) {
  sl::Localization loc;
  EXPECT_TRUE(loc.AddRawString("k", "v"));
  EXPECT_FALSE(loc.AddRawString("k", "other"));
  EXPECT_FALSE(loc.AddRawString("", "v"));
  EXPECT_EQ(loc.GetString("k"), "v");
  EXPECT_TRUE(loc.RemoveRawString("k"));
  EXPECT_FALSE(loc.HasRawString("k"));
  loc.AddRawString("a", "1");
  loc.RemoveAllRawStrings();
  EXPECT_EQ(loc.DictionaryCount(), 0u);
}

}  // namespace
