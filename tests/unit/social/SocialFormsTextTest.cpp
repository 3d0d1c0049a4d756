// The rules of the social forms that need no running game: what a search
// text asks for, how many pages a log has, the own row's place, the
// portfolio's order, the picker's states and conditions, and how another
// player's text is made safe.
#include <gtest/gtest.h>

#include "game/data/SharedRows.h"
#include "game/social/ChangeCommentUI.h"
#include "game/social/FriendInfoUIPanel.h"
#include "game/social/RankingListCell.h"
#include "game/social/RankingListInterface.h"
#include "game/social/SampleReelsCell.h"
#include "game/social/SampleReelsInterFace.h"
#include "game/social/SocialUIKit.h"
#include "game/social/WeiBoInterface.h"
#include "platform/core/Log.h"

namespace {

using game::FriendInfoUIPanel;

// The whole text must read as a 32-bit integer once blanks around it are dropped, or it becomes a
// name. So 12ab and 12345678901 are searched as names, while -7 is still an id.
TEST(SocialFormsText, ASearchTextAsksForAnIdANameOrNothing) {
  struct Case {
    std::string text;
    bool any, byId;
    int id;
    std::string name;
  };
  const Case cases[] = {
      {" 1024 ", true, true, 1024, ""},
      {"\u30001024\u3000", true, true, 1024, ""},  // full-width blanks of a Chinese keyboard
      {"-7", true, true, -7, ""},
      {"小白", true, false, 0, "小白"},
      {"12345678901", true, false, 0, "12345678901"},  // beyond 32 bits: a name
      {"12ab", true, false, 0, "12ab"},
      {"   ", false, false, 0, ""},
      {"", false, false, 0, ""},
  };
  // The number is compared for id searches and the name for name searches, because the other field
  // in a table row is only a filler. A blank text must fail on the any flag alone.
  for (const Case& c : cases) {
    auto ask = FriendInfoUIPanel::ReadSearch(c.text);
    EXPECT_EQ(ask.any, c.any) << c.text;
    EXPECT_EQ(ask.byId, c.byId) << c.text;
    if (c.byId) {
      EXPECT_EQ(ask.id, c.id) << c.text;
    }
    if (c.any && !c.byId) {
      EXPECT_EQ(ask.name, c.name) << c.text;
    }
  }
}

TEST(SocialFormsText, PagesAreCountedWithAtLeastOnePostEach) {
  // A part-filled last page counts as a page, so 25 posts at 10 each give 3 pages, while an exact
  // 20 gives 2 with no empty page after them.
  EXPECT_EQ(game::WeiBoInterface::PageCountFor(25, 10), 3);
  EXPECT_EQ(game::WeiBoInterface::PageCountFor(20, 10), 2);
  EXPECT_EQ(game::WeiBoInterface::PageCountFor(0, 10), 0);
  // No per-page count (the Tips row is absent): never a division by zero.
  EXPECT_EQ(game::WeiBoInterface::PageCountFor(3, 0), 3);
  // A negative page size is treated like zero: one post per page, so 3 posts make 3 pages.
  EXPECT_EQ(game::WeiBoInterface::PageCountFor(3, -4), 3);
}

TEST(SocialFormsText, TheOwnRowShowsThePlaceAsDrawnUnderTheCelebrity) {
  using game::RankingListInterface;
  // The place counts from 0 and the text adds 2, one to count from 1 and one for the celebrity's
  // row on top. Place 0 therefore reads 2 and place 41 reads 43. A place of -1 gets the fixed text
  // 999+, and a false first argument gives a dash even though the place passed is 0.
  EXPECT_EQ(RankingListInterface::PlaceText(false, 0), "—");
  EXPECT_EQ(RankingListInterface::PlaceText(true, -1), "999+");
  EXPECT_EQ(RankingListInterface::PlaceText(true, 0), "2");
  EXPECT_EQ(RankingListInterface::PlaceText(true, 41), "43");
  // Points keep about seven significant digits and drop trailing zeros. 108888 fits and prints in
  // full, but the nine digits of 123456789 don't, so the text switches to exponent form.
  EXPECT_EQ(game::RankingListCell::PointText(108888.f), "108888");
  EXPECT_EQ(game::RankingListCell::PointText(2.5f), "2.5");
  EXPECT_EQ(game::RankingListCell::PointText(123456789.f), "1.234568e+08");
}

TEST(SocialFormsText, ThePortfolioListsGroupsNewestFirstWhateverTheRecordsOrder) {
  using game::SampleReelsCellPosType;
  using game::SampleReelsCellType;
  // The keys are year, month, day, hour and minute without zero padding, so they have to be
  // compared field by field as numbers. Compared as plain text, 2026|3 would sort above 2026|11
  // and March would come before November.
  game::OrderedDictionary<std::string, std::vector<int>> index;
  index.Set("2026|3|1|10|5", {1, 2});
  index.Set("2026|11|2|9|0", {3});
  index.Set("2025|12|30|8|0", {4});
  auto rows = game::SampleReelsInterFace::Rows(index);
  // Three group headers plus four works make seven rows, each header standing directly above its
  // own works.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].time, "2026|11|2|9|0");
  // The position type runs along the list of groups: Up on the first header, Middle on the rows
  // after it, Down on the last header. The works under that last header get None.
  EXPECT_EQ(rows[0].posType, SampleReelsCellPosType::Up);
  EXPECT_EQ(rows[1].firstId, 3);
  EXPECT_EQ(rows[1].posType, SampleReelsCellPosType::Middle);
  EXPECT_EQ(rows[2].time, "2026|3|1|10|5");
  EXPECT_EQ(rows[2].posType, SampleReelsCellPosType::Middle);
  EXPECT_EQ(rows[3].firstId, 2) << "a group's works in the reverse of the record's order";
  EXPECT_EQ(rows[4].firstId, 1);
  EXPECT_EQ(rows[5].time, "2025|12|30|8|0");
  EXPECT_EQ(rows[5].posType, SampleReelsCellPosType::Down);
  EXPECT_EQ(rows[6].posType, SampleReelsCellPosType::None);
  EXPECT_EQ(rows[6].type, SampleReelsCellType::Sample);
  // With one group its header is both first and last, so there is nothing to join and both rows
  // get None.
  game::OrderedDictionary<std::string, std::vector<int>> one;
  one.Set("2026|1|1|0|0", {7});
  auto single = game::SampleReelsInterFace::Rows(one);
  ASSERT_EQ(single.size(), 2u);
  EXPECT_EQ(single[0].posType, SampleReelsCellPosType::None);
  EXPECT_EQ(single[1].posType, SampleReelsCellPosType::None);
  EXPECT_TRUE(game::SampleReelsInterFace::Rows({}).empty());
  // Only year and month reach the header text; day, hour and minute are dropped. The leading
  // blanks are part of the expected string.
  EXPECT_EQ(game::SampleReelsCell::HeaderText("2026|12|5|1|2"), "           2026年12月");
}

TEST(SocialFormsText, PickerStatesKeepOneLabelOfEachKindAndThreeAtMost) {
  using game::ChangeCommentCellData;
  using game::ChangeCommentCellType;
  using S = game::ChangeCommentClickState;
  auto label = [](int id, ChangeCommentCellType t) {
    auto d = std::make_shared<ChangeCommentCellData>();
    d->id = id;
    d->type = t;
    return d;
  };
  std::vector<std::shared_ptr<ChangeCommentCellData>> labels = {
      label(1, ChangeCommentCellType::Popularity),    label(2, ChangeCommentCellType::Popularity),
      label(6, ChangeCommentCellType::PublicPraise),  label(7, ChangeCommentCellType::PublicPraise),
      label(10, ChangeCommentCellType::SingingSkills), label(13, ChangeCommentCellType::ActingSkills)};
  // With nothing picked, no label is held back, whatever its kind.
  game::ChangeCommentUI::ApplyStates(labels, {});
  for (auto& l : labels) EXPECT_EQ(l->isClick, S::UnClick);
  // A pick locks the other labels of its own kind: label 1 locks label 2, and label 6 locks label
  // 7. The singing label has no picked rival and stays open while fewer than three are chosen.
  game::ChangeCommentUI::ApplyStates(labels, {labels[0], labels[2]});
  EXPECT_EQ(labels[0]->isClick, S::Click);
  EXPECT_EQ(labels[1]->isClick, S::Lock);
  EXPECT_EQ(labels[3]->isClick, S::Lock);
  EXPECT_EQ(labels[4]->isClick, S::UnClick);
  // The third pick fills the limit, so the acting label locks although nothing of its kind is
  // picked. Picked labels stay Click, and label 10 moves on from its earlier UnClick.
  game::ChangeCommentUI::ApplyStates(labels, {labels[0], labels[2], labels[4]});
  EXPECT_EQ(labels[5]->isClick, S::Lock);
  EXPECT_EQ(labels[4]->isClick, S::Click);
}

TEST(SocialFormsText, ConditionTextsAndMissingBoundsAreLoggedNotGuessed) {
  // Capture is turned on and cleared first, so the warning looked for at the end can only come
  // from this test.
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  game::ImpressionLablePrototype row;
  std::string error;
  // The fourth and fifth tab-separated fields are the lower and upper bound, each written as a
  // type and a number. This row's text uses the upper bound, -10, and the next row's uses the
  // lower one, 60. The singing row has 30 and 0, so an upper bound may be smaller than the lower.
  ASSERT_TRUE(row.ParseDataRow("\t6\t2\t1004|-999999\t1004|-10\t黑红体质\t1001|60", error)) << error;
  EXPECT_EQ(game::ChangeCommentUI::ConditionText(row, game::ChangeCommentCellType::PublicPraise), "口碑低于-10");
  ASSERT_TRUE(row.ParseDataRow("\t8\t2\t1004|60\t1004|100\t口碑担当\t1001|60", error)) << error;
  EXPECT_EQ(game::ChangeCommentUI::ConditionText(row, game::ChangeCommentCellType::PublicPraise), "口碑高于60");
  ASSERT_TRUE(row.ParseDataRow("\t10\t3\t1005|30\t1005|0\t小小歌手\t1001|60", error)) << error;
  EXPECT_EQ(game::ChangeCommentUI::ConditionText(row, game::ChangeCommentCellType::SingingSkills), "唱功达到30");
  // A bound cell without its number: no condition text, and a log line.
  ASSERT_TRUE(row.ParseDataRow("\t11\t3\t1005\t1005|0\t实力唱将\t1001|60", error)) << error;
  // The row parses even without the number, so the gap only shows when the text is built.
  EXPECT_EQ(game::ChangeCommentUI::ConditionText(row, game::ChangeCommentCellType::SingingSkills), "");
  EXPECT_TRUE(sl::Log::CapturedContains("has no lower bound", sl::LogLevel::Warning));
  sl::Log::SetCaptureEnabled(false);
}

TEST(SocialFormsText, AnotherPlayersTextIsShownAsPlainCappedText) {
  using game::social::ForeignText;
  EXPECT_EQ(ForeignText("小白"), "小白");
  const std::string tagged = ForeignText("<color=red>{0}</color>");
  EXPECT_EQ(tagged.find("<color"), std::string::npos);
  EXPECT_NE(tagged.find("{0}"), std::string::npos) << "braces stay as written: never a format";
  // The cap counts characters, not UTF-8 bytes: 18 characters are cut to the first 16 and an
  // ellipsis is added.
  EXPECT_EQ(ForeignText("一二三四五六七八九十一二三四五六七八"), "一二三四五六七八九十一二三四五六…");
  EXPECT_EQ(ForeignText("a\nb"), "a b");
  // Bytes that are not valid UTF-8 must not survive into the shown text.
  EXPECT_EQ(ForeignText(std::string("\xff\xfe ok")).find('\xff'), std::string::npos);
}

}  // namespace
