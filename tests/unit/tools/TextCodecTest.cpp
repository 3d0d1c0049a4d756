// Lists and dictionaries as texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Random.h"
#include "ToolsTestSupport.h"

namespace {

using game::OrderedDictionary;
using game::TextCodec;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

// Checks the text forms of lists and dictionaries in both directions: items are parted by '|'
// unless another character is given, and a dictionary entry puts its key before a ','. StringToDic
// reads a list of values for each key, while ParseDataRowToDic reads one value. Text that cannot
// be read costs the rest of its list or its whole entry and leaves a log line quoting the full
// input. The closing test runs the same codecs through ToolsComponent.
TEST(TextCodec, IntegerListsCutAtTheFirstBadItem) {
  struct Case {
    const char* text;
    Ints want;
    bool logged;
  };
  // A trailing or leading '|' makes an empty item, which is no integer: "3|7|" keeps 3 and 7 and
  // logs, "|1" keeps nothing. Spaces around a number and a plus sign are accepted. 2147483648 is
  // one past the largest 32-bit int and counts as bad.
  for (const Case& c : {Case{"", {}, false}, Case{"3|7", {3, 7}, false}, Case{"3|7|", {3, 7}, true},
                        Case{"-4| 5 |+6", {-4, 5, 6}, false}, Case{"1|x|3", {1}, true}, Case{"|1", {}, true},
                        Case{"1.5", {}, true}, Case{"2147483647|2147483648", {2147483647}, true},
                        Case{"-1", {-1}, false}}) {
    toolstest::LogCapture log;
    EXPECT_EQ(TextCodec::StringToList<int>(c.text), c.want) << c.text;
    const std::string line = std::string("数据") + c.text + "不符合规则";
    // One line at most for each text, since reading stops at the first bad item.
    EXPECT_EQ(log.Count(line), c.logged ? 1u : 0u) << c.text;
    if (c.logged) {
      EXPECT_TRUE(log.Has(line, sl::LogLevel::Error));
    }
  }
}

TEST(TextCodec, TextListsNeverFailAndKeepEmptyItems) {
  toolstest::LogCapture log;
  EXPECT_EQ(TextCodec::StringToList<std::string>("唱歌||跳舞"), (Strings{"唱歌", "", "跳舞"}));
  // Nine separators part ten items, all empty; only the wholly empty text gives no items.
  EXPECT_EQ(TextCodec::StringToList<std::string>("|||||||||"), Strings(10, ""));
  EXPECT_EQ(TextCodec::StringToList<std::string>(""), Strings{});
  EXPECT_EQ(TextCodec::StringToList<std::string>("2024a5a3", 'a'), (Strings{"2024", "5", "3"}));
  EXPECT_EQ(TextCodec::StringToList<int>("1,2,3", ','), (Ints{1, 2, 3}));
  EXPECT_TRUE(log.Empty());
}

TEST(TextCodec, ListsRoundTrip) {
  EXPECT_EQ(TextCodec::ListToString(Ints{}), "");
  EXPECT_EQ(TextCodec::ListToString(Ints{5, 12}), "5|12");
  EXPECT_EQ(TextCodec::ListToString(Strings{"a", "", "b"}), "a||b");
  // Enum items are written as their numbers, not their names.
  EXPECT_EQ(TextCodec::ListToString(std::vector<game::IdType>{game::IdType::LikesNum, game::IdType::Coin1}), "1002|1021");
  // A fixed seed makes a failing list come back on the next run.
  sl::Random rng(8);
  for (int i = 0; i < 500; ++i) {
    Ints list;
    const int n = rng.Range(1, 12);
    for (int k = 0; k < n; ++k) list.push_back(rng.Range(INT32_MIN, INT32_MAX));
    ASSERT_EQ(TextCodec::StringToList<int>(TextCodec::ListToString(list)), list);
  }
  // A text list with one empty item is the empty text, which reads as no items.
  EXPECT_EQ(TextCodec::StringToList<std::string>(TextCodec::ListToString(Strings{""})), Strings{});
}

TEST(TextCodec, DictionariesOfListsRoundTripInTheirOrder) {
  OrderedDictionary<std::string, Ints> dic;
  dic.Set("B", {3});
  dic.Set("A", {1, 2});
  const std::string text = TextCodec::DicToString(dic);
  // B stays before A because the dictionary keeps the order of insertion. A sorted container would
  // swap them and break the comparison with the stored text.
  EXPECT_EQ(text, "B,3|A,1,2");
  EXPECT_EQ((TextCodec::StringToDic<std::string, int>(text)), dic);

  // An empty list is the key and one ",", and comes back as the one item 0.
  OrderedDictionary<int, Ints> empty;
  empty.Set(7, {});
  EXPECT_EQ(TextCodec::DicToString(empty), "7,");
  EXPECT_EQ((*TextCodec::StringToDic<int, int>("7,").Find(7)), Ints{0});
  // In a list of texts an empty item after the key is read as "0", unlike in StringToList, where
  // it stays empty.
  EXPECT_EQ((*TextCodec::StringToDic<int, std::string>("7,a,,b").Find(7)), (Strings{"a", "0", "b"}));

  // The later entry with the same key wins, in the place of the first.
  auto twice = TextCodec::StringToDic<int, int>("1,5|2,6|1,7,8");
  // The second "1" replaces the whole list: 5 is gone and 7, 8 stand in its place, still ahead of
  // key 2.
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice.begin()->first, 1);
  EXPECT_EQ(twice.begin()->second, (Ints{7, 8}));

  // std::map works as input too, in its own order.
  std::map<int, Ints> sorted{{2, {1}}, {1, {4, 5}}};
  EXPECT_EQ(TextCodec::DicToString(sorted), "1,4,5|2,1");
  EXPECT_EQ(TextCodec::DicToString(OrderedDictionary<int, Ints>{}), "");
  EXPECT_TRUE((TextCodec::StringToDic<int, int>("").empty()));
}

TEST(TextCodec, BadDictionaryEntriesAreLoggedAndSkipped) {
  toolstest::LogCapture log;
  // A bad key drops the entry "x,1"; a bad value only shortens its list, so "2,3,y,4" keeps 3 and
  // loses the 4 behind the y.
  auto dic = TextCodec::StringToDic<int, int>("x,1|2,3,y,4|5,6");
  ASSERT_EQ(dic.size(), 2u);
  EXPECT_EQ(*dic.Find(2), Ints{3});  // cut at the bad item
  EXPECT_EQ(*dic.Find(5), Ints{6});
  // One line for the key x and one for the item y, both quoting the whole text.
  EXPECT_EQ(log.Count("数据x,1|2,3,y,4|5,6不符合规则"), 2u);

  // With one value for each key, "2" has no value, "x,3" a bad key and "4,y" a bad value, which
  // makes the three log lines. "1,11" replaces 10 in the first place, and the third part of
  // "5,50,extra" is ignored without a line.
  auto plain = TextCodec::ParseDataRowToDic<int, int>("1,10|2|x,3|4,y|1,11|5,50,extra");
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(*plain.Find(1), 11);
  EXPECT_EQ(*plain.Find(5), 50);
  EXPECT_EQ(plain.begin()->first, 1);
  EXPECT_EQ(log.Count("数据1,10|2|x,3|4,y|1,11|5,50,extra不符合规则"), 3u);
}

TEST(TextCodec, PlainDictionariesRoundTrip) {
  OrderedDictionary<int, std::string> dic{{3, "三"}, {1, ""}, {2, "二"}};
  const std::string text = TextCodec::DicToString(dic);
  // The empty value of key 1 is written as "1," and read back as an empty text, not as "0" as in
  // the list form.
  EXPECT_EQ(text, "3,三|1,|2,二");
  EXPECT_EQ((TextCodec::ParseDataRowToDic<int, std::string>(text)), dic);
  EXPECT_TRUE((TextCodec::ParseDataRowToDic<int, int>("").empty()));
  OrderedDictionary<game::IdType, int> props{{game::IdType::SingingSkills, 3}};
  EXPECT_EQ(TextCodec::DicToString(props), "1005,3");
  EXPECT_EQ((TextCodec::ParseDataRowToDic<game::IdType, int>("1005,3")), props);
}

TEST(TextCodec, TheComponentHandsTheSameCodecsOut) {
  game::ToolsComponent tools;
  EXPECT_EQ(tools.StringToList<int>("3|7"), (Ints{3, 7}));
  EXPECT_EQ(tools.StringToList<std::string>("a-b", '-'), (Strings{"a", "b"}));
  EXPECT_EQ(tools.ListToString(Ints{5, 12}), "5|12");
  auto dic = tools.StringToDic<std::string, int>("A,1,2|B,3");
  EXPECT_EQ(tools.DicToString(dic), "A,1,2|B,3");
  EXPECT_EQ(tools.DicToString(tools.ParseDataRowToDic<int, int>("1,2|3,4")), "1,2|3,4");
}

}  // namespace
