// The feed hub as a player meets it: the fans' feed in pages (posts made by
// the schedule runs' reports, newest first, replies by likes, red dot 10
// cleared only by leaving the feed tab), the portfolio newest first, the rank
// tab drawn with medals and the own row; and the impression-label picker,
// whose choice reaches the player card and outlives a restart.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SocialSession.h"
#include "game/data/SocialRows.h"
#include "game/schedule/ScheduleModule.h"
#include "game/social/ChangeCommentCell.h"
#include "game/social/ChangeCommentUI.h"
#include "game/social/FriendCircleModule.h"
#include "game/social/RankingListCell.h"
#include "game/social/RankingListInterface.h"
#include "game/social/SampleReelsCell.h"
#include "game/social/SampleReelsInterFace.h"
#include "game/social/WeiBoCell.h"
#include "game/social/WeiBoCommentCell.h"
#include "game/social/WeiBoInterface.h"
#include "game/reddot/RedDotEvents.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/Renderer.h"
#include "tests/unit/render/RenderTestSupport.h"

namespace {

using namespace socialit;

class FeedHub : public Fixture {};

int64_t Ms(int y, int mon, int d) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mon - 1;
  t.tm_mday = d;
  t.tm_hour = 12;
  return static_cast<int64_t>(timegm(&t)) * 1000;
}

TEST_F(FeedHub, TheFeedPagesThePortfolioOrdersAndTheRedDotWaitsForLeavingTheFeed) {
  auto g = Boot("A");
  auto* feed = g->Feed();
  ASSERT_NE(feed, nullptr);
  // What the schedule runs report: the points of two gigs.
  auto& report = game::ScheduleModule::FansComment();
  ASSERT_TRUE(report);
  report(90135000, 3501, 0, false);
  report(90135000, 3501, 350105, true);
  report(90135001, 3511, 0, false);
  const size_t made = feed->GetAllFansCommentData().size();
  ASSERT_GE(made, 2u) << "the reports made no posts";
  // Enough further posts for three pages of ten.
  while (feed->FansCommentDataList.size() < 25) feed->FansCommentDataList.push_back(1 + feed->FansCommentDataList.size() % 13);

  // Finished S-class works, two months apart, listed oldest last in the record.
  game::ScheduleProfile* s = g->Schedules();
  s->finshScheduletime.Set(90113000, Ms(2026, 10, 3));
  s->finshScheduletime.Set(90113001, Ms(2026, 12, 5));
  s->AddFinshSchedule(90113000, 0);
  s->AddFinshSchedule(90113001, 0);
  g->Flush();
  // The finished index is built when the game starts.
  g.reset();
  g = Boot("A");
  feed = g->Feed();
  s = g->Schedules();
  while (feed->FansCommentDataList.size() < 25) feed->FansCommentDataList.push_back(1 + feed->FansCommentDataList.size() % 13);

  int dot10Closed = 0;
  game::MainGame::Event()->Subscribe(game::RedDotCloseEventArgs::EventId(), &dot10Closed, [&](const sl::GameEventArgs& e) {
    dot10Closed += static_cast<const game::RedDotCloseEventArgs&>(e).RedDotId == 10;
  });

  ASSERT_TRUE(OpenHub(*g));
  auto* hub = g->FormAs<game::WeiBoUI>(UIType::WeiBoUI);
  game::WeiBoInterface* tab = hub->Feed();
  EXPECT_EQ(hub->Shown(), game::InterfaceType::WeiBo);
  sl::GameObject& root = tab->Owner();
  EXPECT_EQ(TextOf(root, "PageCount"), "1/3");
  EXPECT_EQ(TextOf(root, "LogCount"), "我的日志 25");
  EXPECT_EQ(TextOf(root, "Name"), players()["A"].name);
  auto click = [&](const char* name) {
    ASSERT_TRUE(g->driver->Click(root.FindChildRecursive(name)));
    g->Step(2);
  };
  click("LastPageBtn");
  EXPECT_EQ(TextOf(root, "PageCount"), "1/3") << "previous on the first page";
  click("NextPageBtn");
  EXPECT_EQ(TextOf(root, "PageCount"), "2/3");
  click("EndPageBtn");
  EXPECT_EQ(TextOf(root, "PageCount"), "3/3");
  EXPECT_EQ(tab->List()->totalCount, 5);
  click("NextPageBtn");
  EXPECT_EQ(TextOf(root, "PageCount"), "3/3");
  click("FirstPageBtn");
  EXPECT_EQ(TextOf(root, "PageCount"), "1/3");
  // Newest first: the first row is the last post of the log.
  auto rows = Cells<game::WeiBoCell>(tab->List());
  ASSERT_FALSE(rows.empty());
  const auto* newest = game::MainGame::Module()->GetModule<game::FriendCircleModule>()->GetBigEventsDataById(
      feed->FansCommentDataList.back());
  EXPECT_EQ(rows[0]->Data()->Prototype, newest);
  // Unfolding shows the replies best liked first; folding returns the height.
  game::WeiBoCell* post = rows[0];
  const float folded = post->Owner().Transform().Size().y;
  ASSERT_TRUE(g->driver->Click(post->Owner().FindChildRecursive("Comment")));
  g->Step(2);
  EXPECT_TRUE(post->Data()->CemmentOpen);
  EXPECT_FLOAT_EQ(post->Owner().Transform().Size().y, game::WeiBoCell::kOpenHeight);
  int last = 1 << 30;
  int shown = 0;
  for (const auto& ref : post->CommentCells()) {
    game::WeiBoCommentCell* c = ref.Get();
    if (!c || !c->Owner().ActiveSelf()) continue;
    ++shown;
    EXPECT_LE(c->data->Thumbsup, last);
    last = c->data->Thumbsup;
    EXPECT_EQ(TextOf(c->Owner(), "Good"), "赞：" + std::to_string(c->data->Thumbsup));
  }
  EXPECT_GT(shown, 0);
  ASSERT_TRUE(g->driver->Click(post->Owner().FindChildRecursive("Comment")));
  g->Step(2);
  EXPECT_FLOAT_EQ(post->Owner().Transform().Size().y, folded);

  // The feed tab alone leaves red dot 10; the portfolio clears it.
  EXPECT_EQ(dot10Closed, 0);
  ASSERT_TRUE(g->ClickIn(UIType::WeiBoUI, "SafePanel/SampleReelsBtn"));
  EXPECT_EQ(dot10Closed, 1);
  game::SampleReelsInterFace* works = hub->Portfolio();
  EXPECT_EQ(TextOf(works->Owner(), "ProductionCount"), "我的作品数 2");
  auto timeline = Cells<game::SampleReelsCell>(works->List());
  ASSERT_EQ(timeline.size(), 4u);
  EXPECT_EQ(TextOf(timeline[0]->Owner(), "Message"), "           2026年12月");
  EXPECT_EQ(TextOf(timeline[1]->Owner(), "Message"), "综艺《星光大冒险》常驻嘉宾");
  EXPECT_EQ(TextOf(timeline[2]->Owner(), "Message"), "           2026年10月");
  EXPECT_EQ(TextOf(timeline[3]->Owner(), "Message"), "电影《逆光》女二号·沈默");
  EXPECT_EQ(timeline[1]->Data()->posType, game::SampleReelsCellPosType::Middle);
  EXPECT_EQ(timeline[3]->Data()->posType, game::SampleReelsCellPosType::None);
  EXPECT_EQ(timeline[0]->Data()->posType, game::SampleReelsCellPosType::Up);
  EXPECT_EQ(timeline[2]->Data()->posType, game::SampleReelsCellPosType::Down);
  Close(*g, UIType::WeiBoUI);

  // The hub opens on the feed again.
  ASSERT_TRUE(OpenHub(*g));
  EXPECT_EQ(hub->Shown(), game::InterfaceType::WeiBo);
  EXPECT_EQ(TextOf(root, "PageCount"), "1/3");
  game::MainGame::Event()->UnsubscribeOwner(&dot10Closed);
}

TEST_F(FeedHub, AnEmptyLogShowsNoPages) {
  auto g = Boot("C");
  g->Feed()->FansCommentDataList.clear();
  ASSERT_TRUE(OpenHub(*g));
  auto* hub = g->FormAs<game::WeiBoUI>(UIType::WeiBoUI);
  sl::GameObject& root = hub->Feed()->Owner();
  EXPECT_EQ(TextOf(root, "PageCount"), "0/0");
  for (const char* b : {"FirstPageBtn", "LastPageBtn", "NextPageBtn", "EndPageBtn"}) {
    ASSERT_TRUE(g->driver->Click(root.FindChildRecursive(b)));
    g->Step(2);
    EXPECT_EQ(TextOf(root, "PageCount"), "0/0") << b;
  }
  EXPECT_EQ(hub->Feed()->List()->totalCount, 0);
  // Before any rank reply the own row shows no place.
  game::MainGame::RankList()->MyRank.clear();
  game::MainGame::RankList()->RankList.clear();
  ASSERT_TRUE(g->ClickIn(UIType::WeiBoUI, "SafePanel/RankingListBtn"));
  EXPECT_EQ(TextOf(*hub->Rank()->Owner().FindChildRecursive("MyCell"), "Grade"), "—");
  EXPECT_EQ(hub->Rank()->List()->totalCount, 0);
}

// The rank tab drawn off-screen: medals on the first three rows only, the
// own row's place and likes in ink. With SL_RENDER_SHOTS set the hub's tabs
// are written there too.
TEST_F(FeedHub, TheRankTabShowsMedalsOnTheFirstThreeRowsAndTheOwnRow) {
  // Likes for the others, so the list has the celebrity and three players.
  for (auto [key, likes] : std::vector<std::pair<std::string, int>>{{"B", 30}, {"C", 20}}) {
    auto g = Boot(key);
    g->Profile()->ChangeIntValue(IdType::LikesNum, likes, true, false);
    g->Flush();
  }
  rendertest::UseHeadlessDrivers();
  sl::render::RendererOptions options;
  options.contentRoot = (suiteDir->path / "content").string();
  auto renderer = sl::render::Renderer::CreateOffscreen(options);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->Glyphs().HasFont()) << "a CJK font is needed (fonts-wqy-microhei)";
  auto g = Boot("A", renderer.get());
  g->Profile()->ChangeIntValue(IdType::LikesNum, 40, true, false);
  g->Flush();
  auto* ranks = game::MainGame::RankList();
  const int before = ranks->getRankListReqId;
  ranks->RefRankList();
  ASSERT_TRUE(g->StepUntil([&] {
    const auto* list = ranks->GetRankList(game::RankType::hot);
    return ranks->getRankListReqId != before && list && list->size() >= 4;
  }, 20000));
  const char* shots = std::getenv("SL_RENDER_SHOTS");
  auto capture = [&](const char* name) {
    g->Step(20);
    return rendertest::Shot(*renderer, *g->scene, name);
  };
  ASSERT_TRUE(OpenHub(*g));
  capture("FeedHubFeed.png");
  ASSERT_TRUE(g->ClickIn(UIType::WeiBoUI, "SafePanel/SampleReelsBtn"));
  capture("FeedHubPortfolio.png");
  ASSERT_TRUE(g->ClickIn(UIType::WeiBoUI, "SafePanel/RankingListBtn"));
  sl::render::PixelBuffer frame = capture("FeedHubRank.png");
  auto* hub = g->FormAs<game::WeiBoUI>(UIType::WeiBoUI);
  auto rows = Cells<game::RankingListCell>(hub->Rank()->List());
  ASSERT_GE(rows.size(), 4u);
  const sl::text::Color gold = sl::text::Color::Rgba(0xF2, 0xC2, 0x30), silver = sl::text::Color::Rgba(0xB8, 0xC0, 0xC8),
                        bronze = sl::text::Color::Rgba(0xD0, 0x88, 0x50);
  const sl::text::Color medal[3] = {gold, silver, bronze};
  for (int i = 0; i < 4; ++i) {
    const sl::Rect r = rows[i]->Owner().Transform().WorldRect();
    // The medal's place, inside the row's frame.
    const sl::Rect left(r.x + 22, r.y + 22, 76, r.height - 44);
    if (i < 3) {
      EXPECT_GT(rendertest::CountNear(frame, left, medal[i], 30), 250) << "row " << i << " lacks its medal";
    } else {
      for (int m = 0; m < 3; ++m) EXPECT_LT(rendertest::CountNear(frame, left, medal[m], 30), 60) << "row 4 shows medal " << m;
    }
  }
  EXPECT_EQ(rows[1]->Row()->NickName, players()["A"].name);
  sl::GameObject* mine = hub->Rank()->Owner().FindChildRecursive("MyCell");
  EXPECT_EQ(TextOf(*mine, "Grade"), "2");
  EXPECT_EQ(TextOf(*mine, "Info"), "点赞数：40");
  const sl::Rect own = mine->Transform().WorldRect();
  EXPECT_GT(rendertest::CountNear(frame, own, sl::text::Color::Rgba(0x40, 0x20, 0x10), 40), 80) << "the own row has no ink";
  Close(*g, UIType::WeiBoUI);

  // The friends form and the impression picker, for the eye.
  if (shots) {
    ASSERT_TRUE(OpenFriends(*g));
    capture("FriendsForm.png");
    g->ClickIn(UIType::FriendInfoUIPanel, "SafePanel/AddFriendBtn");
    capture("FriendsAdd.png");
    Close(*g, UIType::FriendInfoUIPanel);
    game::MainGame::FriendSystem()->VisitFriend(game::MainGame::FriendSystem()->GetRecommendFriendInfoByListIdx(0));
    ASSERT_TRUE(g->WaitUp(UIType::VisitPlayerUIPanel));
    capture("VisitForm.png");
    Close(*g, UIType::VisitPlayerUIPanel);
    game::UIExtension::OpenUIForm(g->UI(), UIType::ChangeCommentUI);
    ASSERT_TRUE(g->WaitUp(UIType::ChangeCommentUI));
    capture("ImpressionPicker.png");
  }
}

class Labels : public Fixture {};

TEST_F(Labels, ThePickerKeepsThreeLabelsOneOfEachKindSavedAtEachTapAndShownOnTheCardAfterARestart) {
  {
    auto g = Boot("B");
    // Titles earned: two likes labels, a praise one, a singing and an acting one.
    g->Profile()->ChangeStringValue(IdType::AllTitle, "1|2|6|10|13", true, false);
    g->Flush();
  }
  {
    auto g = Boot("B");
    // A title awarded lights the portrait's dot; choosing labels clears it.
    game::MainGame::Event()->Fire(std::make_shared<game::RedDotOpenEventArgs>(game::ChangeCommentUI::kTitlesRedDot));
    g->Step(3);
    EXPECT_TRUE(g->RedDot(game::ChangeCommentUI::kTitlesRedDot));
    ASSERT_TRUE(g->driver->Click(g->Main()->Owner().Find("SafePanel/Top/PlayerIconBtn")));
    ASSERT_TRUE(g->WaitUp(UIType::PlayerInfoUI));
    ASSERT_TRUE(g->driver->Click(g->Form(UIType::PlayerInfoUI)->Owner().FindChildRecursive("ChangeCommentBtn")));
    ASSERT_TRUE(g->WaitUp(UIType::ChangeCommentUI));
    g->Step(3);
    EXPECT_FALSE(g->RedDot(game::ChangeCommentUI::kTitlesRedDot)) << "the portrait's dot stays lit";
    auto* picker = g->FormAs<game::ChangeCommentUI>(UIType::ChangeCommentUI);
    sl::LoopScrollRect* list = picker->List();
    auto cell = [&](int id) -> game::ChangeCommentCell* {
      // The labels are listed in id order: label id is item id - 1, scrolled
      // to the top of the view so a tap lands on it.
      list->ScrollToCell(id - 1);
      g->Step(1);
      for (auto* c : Cells<game::ChangeCommentCell>(list)) {
        if (c->Data() && c->Data()->id == id) return c;
      }
      return nullptr;
    };
    auto tap = [&](int id) {
      game::ChangeCommentCell* c = cell(id);
      if (!c) return false;
      sl::GameObject* image = c->Owner().Find("image");
      if (!image->ActiveInHierarchy()) return false;
      bool ok = g->driver->Click(image);
      g->Step(2);
      return ok;
    };
    auto state = [&](int id) { return cell(id)->Data()->isClick; };
    auto stored = [&] { return g->Profile()->GetStringValue(IdType::playerComment); };
    using S = game::ChangeCommentClickState;
    EXPECT_TRUE(cell(3)->Data()->isLock) << "a title not earned";
    EXPECT_NE(TextOf(cell(3)->Owner(), "LockText").find("(未解锁)"), std::string::npos);
    EXPECT_FALSE(tap(3));
    ASSERT_TRUE(tap(2));
    EXPECT_EQ(stored(), "2");
    EXPECT_EQ(state(1), S::Lock) << "one label of each kind";
    EXPECT_FALSE(tap(1));
    ASSERT_TRUE(tap(6));
    ASSERT_TRUE(tap(10));
    EXPECT_EQ(stored(), "2|6|10");
    EXPECT_EQ(state(13), S::Lock) << "three at most";
    // Taking one back frees the others, but not those of the kinds kept.
    ASSERT_TRUE(tap(6));
    EXPECT_EQ(stored(), "2|10");
    EXPECT_EQ(state(13), S::UnClick);
    EXPECT_EQ(state(1), S::Lock);
    ASSERT_TRUE(tap(13));
    EXPECT_EQ(stored(), "2|10|13");
    picker->Close(true);
    g->Step(5);
    EXPECT_NE(TextOf(g->Form(UIType::PlayerInfoUI)->Owner(), "Comment").find("点赞收割机"), std::string::npos);
    g->Flush();
  }
  {
    auto g = Boot("B");
    EXPECT_EQ(g->Profile()->GetStringValue(IdType::playerComment), "2|10|13");
    ASSERT_TRUE(g->driver->Click(g->Main()->Owner().Find("SafePanel/Top/PlayerIconBtn")));
    ASSERT_TRUE(g->WaitUp(UIType::PlayerInfoUI));
    const std::string line = TextOf(g->Form(UIType::PlayerInfoUI)->Owner(), "Comment");
    for (const char* label : {"点赞收割机", "小小歌手", "戏精本精"}) {
      EXPECT_NE(line.find(label), std::string::npos) << label << " is not on the card: " << line;
    }
  }
}

}  // namespace
