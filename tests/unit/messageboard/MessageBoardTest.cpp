// The message board on the hand-driven clock: gift timing and payment, the
// big gift's video, chat lines and their pools, and the chat list's cells.
#include <algorithm>
#include <regex>
#include <set>
#include <tuple>

#include "game/tasks/TaskEvents.h"
#include "tests/unit/messageboard/BoardRig.h"

namespace boardtest {
namespace {

using game::ButtonType;
using game::GiftType;
using game::IdType;

// Texts of the toasts on screen now.
std::vector<std::string> Toasts(Rig& rig) {
  std::vector<std::string> out;
  auto* form = game::UIExtension::GetUIForm(*rig.ui, game::UIType::TipsUI);
  if (!form) return out;
  sl::GameObject* root = form->Owner().FindChildRecursive("TipsRoot");
  if (!root) return out;
  for (sl::Text* t : root->GetComponentsInChildren<sl::Text>()) out.push_back(t->GetText());
  return out;
}

std::string DialogText(Rig& rig, const char* child) {
  auto* d = rig.Dialog();
  if (!d) return {};
  sl::GameObject* go = d->Owner().FindChildRecursive(child);
  auto* t = go ? go->GetComponent<sl::Text>() : nullptr;
  return t ? t->GetText() : std::string();
}

bool ClickDialog(Rig& rig, const std::string& path) {
  auto* d = rig.Dialog();
  if (!d) return false;
  return rig.Click(d->Owner().Find(path));
}

// The amount in a gift toast ("小礼物： <sprite=100> +123.45" or "+8.33K"),
// read with the shipped unit names; -1 when it does not read.
double ToastAmount(Rig& rig, const std::string& toast) {
  const auto plus = toast.rfind('+');
  if (plus == std::string::npos) return -1;
  const std::string text = toast.substr(plus + 1);
  size_t end = 0;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
  const std::string number = text.substr(0, end);
  const std::string unit = text.substr(end);
  // The parser takes number and unit split by a bar: for "+8.33K" the scan above stops at K, and
  // "8.33|K" is passed. An amount without a unit goes in as the bare number.
  auto amount = rig.tools->TryChangeCoinType(unit.empty() ? number : number + "|" + unit);
  if (!amount) return -1;
  return amount->ToDouble().value_or(-1);
}

// Runs until `done` or `seconds` pass; the seconds it took, or -1.
double RunUntil(Rig& rig, const std::function<bool()>& done, double seconds) {
  const int frames = static_cast<int>(seconds / Rig::kFrame + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (done()) return i * Rig::kFrame;
    rig.Step();
  }
  // The condition is tested once more after the last step, so one met exactly at the limit still
  // counts as success. -1 is left to mean it was not met.
  return done() ? seconds : -1;
}

// ---------------------------------------------------------------- gifts

TEST(MessageBoardGifts, BigGiftComesAfterItsDrawnIntervalAndNeverTwiceOnScreen) {
  for (uint64_t seed : {1u, 2u, 99u}) {
    SCOPED_TRACE(seed);
    Rig rig;
    rig.boardRandom.Seed(seed);
    // The first frame already drew the line with the rig's seed: start over.
    rig.DestroyBoard();
    rig.MakeBoard();
    // Seeding again rewinds the generator, so draws from here on start at the seed's first number
    // whatever MakeBoard has used.
    rig.boardRandom.Seed(seed);
    const double took = RunUntil(rig, [&] { return rig.board->BigGiftCount() == 1; }, 700);
    ASSERT_GE(took, 0) << "no big gift within 700 s";
    EXPECT_GE(rig.board->BigLine(), 300.0f);
    EXPECT_LE(rig.board->BigLine(), 600.0f);
    EXPECT_GE(took + 2 * Rig::kFrame, 300.0);
    EXPECT_LE(took, 600.0 + 2 * Rig::kFrame);
    // Ties the arrival to the interval actually drawn, not just to the allowed range, so a board
    // that ignored its own draw would fail here.
    EXPECT_NEAR(took, rig.board->BigLine(), 3 * Rig::kFrame);
    EXPECT_TRUE(rig.board->Slot(ButtonType::bigBtn)->button->ActiveInHierarchy());

    // Longer than the longest interval of 600 s, so a timer that kept counting while the gift is
    // up would have come due again.
    rig.Run(700);
    EXPECT_EQ(rig.board->BigGiftCount(), 1);
    const auto& stack = rig.board->GiftStack();
    // The stack holds gift types as numbers: 1 is the big gift and 2 to 4 are the small ones.
    EXPECT_EQ(std::count(stack.begin(), stack.end(), 1), 1) << "the big gift is in the stack once";

    // The tutorial's command while the gift is there makes no second one.
    rig.board->CreteBigGift();
    EXPECT_EQ(rig.board->BigGiftCount(), 1);
    EXPECT_EQ(std::count(stack.begin(), stack.end(), 1), 1);
  }
}

TEST(MessageBoardGifts, SmallGiftsFillTheFreeTypeAndStopTheTimerWhenAllThreeAreUp) {
  Rig rig;
  rig.board->CreateGift(GiftType::smallGift1);
  rig.board->CreateGift(GiftType::smallGift2);
  EXPECT_EQ(rig.board->SmallGiftCount(), 2);
  ASSERT_GE(RunUntil(rig, [&] { return rig.board->SmallGiftCount() == 3; }, 310), 0);
  EXPECT_EQ(rig.board->GiftStack().back(), 4) << "the only free type is taken whatever was drawn";

  // The third gift was allowed 310 s, so 400 more give a timer that is still running time to try
  // for a fourth.
  rig.Run(400);
  EXPECT_EQ(rig.board->SmallGiftCount(), 3);
  const auto& stack = rig.board->GiftStack();
  EXPECT_EQ(std::count_if(stack.begin(), stack.end(), [](int t) { return t >= 2; }), 3);
}

TEST(MessageBoardGifts, CollectingASmallGiftPaysExactlyWhatItsToastShowsOnce) {
  struct Case {
    ButtonType button;
    GiftType gift;
    int down, up;  // seconds of income of the shipped row
  };
  const Case cases[] = {
      {ButtonType::smallBtn1, GiftType::smallGift1, 20, 40},
      {ButtonType::smallBtn2, GiftType::smallGift2, 30, 60},
      {ButtonType::smallBtn3, GiftType::smallGift3, 45, 90},
  };
  Rig rig;
  std::vector<std::pair<int, IdType>> taskEvents;
  game::MessageBoardServices::Get().PostGameTaskFinish = [&](int kind, int, IdType c) {
    taskEvents.emplace_back(kind, c);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.gift));
    rig.board->CreateGift(c.gift);
    sl::GameObject* button = rig.board->Slot(c.button)->button;
    ASSERT_TRUE(button->ActiveInHierarchy());
    const double before = rig.Purse();
    const size_t eventsBefore = taskEvents.size();
    ASSERT_TRUE(rig.Click(button));
    rig.Step(3);
    const double paid = rig.Purse() - before;
    // The bounds are seconds of income times the rig's 10 per second: 20 to 40 s for the first
    // gift is 200 to 400. The 1e-3 absorbs rounding.
    EXPECT_GE(paid, 10.0 * c.down - 1e-3);
    EXPECT_LE(paid, 10.0 * c.up + 1e-3);
    auto toasts = Toasts(rig);
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().rfind("小礼物： <sprite=100> +", 0), 0u) << toasts.back();
    EXPECT_NEAR(ToastAmount(rig, toasts.back()), paid, 0.01) << toasts.back();
    EXPECT_EQ(taskEvents.size(), eventsBefore + 1);
    EXPECT_EQ(taskEvents.back(), std::make_pair(10, IdType::NormalLiveGift));
    EXPECT_FALSE(button->ActiveInHierarchy());
    EXPECT_TRUE(rig.board->Slot(c.button)->shadow);

    // A tap on the banner still sliding out, or on the button again, pays nothing.
    const double after = rig.Purse();
    // Banner numbers run one below the gift values: smallGift1 is 2 and its banner is 1.
    rig.Click(rig.board->Banner(static_cast<int>(c.gift) - 1));
    // Called directly because the button is already inactive; the handler itself has to refuse a
    // slot that has been emptied.
    rig.board->ClickGift(c.button, button);
    rig.Step(2);
    EXPECT_EQ(rig.Purse(), after);
    EXPECT_EQ(taskEvents.size(), eventsBefore + 1);
  }
  EXPECT_EQ(rig.board->SmallGiftCount(), 0);
  EXPECT_TRUE(rig.board->GiftStack().empty());
}

TEST(MessageBoardGifts, TheTaskChainHearsACollectedGiftThroughItsEvent) {
  Rig rig;
  game::ConnectMessageBoard();
  std::vector<std::pair<game::GameTaskType, int>> heard;
  auto& events = rig.runtime->Get<sl::EventPool>();
  int owner = 0;
  // The address of owner serves as the subscription's key. The handler writes to the local heard,
  // so the subscription is removed with the same key before the test ends.
  events.Subscribe(game::GameTaskFinishEventArgs::EventId(), &owner, [&](const sl::GameEventArgs& e) {
    const auto& t = static_cast<const game::GameTaskFinishEventArgs&>(e);
    // any_cast throws if the condition is not stored as an int, so the payload's type is checked
    // as well as its value.
    heard.emplace_back(t.taskType, std::any_cast<int>(t.condition));
  });
  rig.board->CreateGift(GiftType::smallGift2);
  ASSERT_TRUE(rig.Click(rig.board->Slot(ButtonType::smallBtn2)->button));
  rig.Step(2);
  events.UnsubscribeOwner(&owner);
  EXPECT_EQ(heard, (std::vector<std::pair<game::GameTaskType, int>>{{game::GameTaskType::GetLiveRoomGift, 7002}}));
}

TEST(MessageBoardGifts, BannerSlidesInAndOutAndTheOlderGiftsBannerComesBack) {
  Rig rig;
  rig.board->CreateGift(GiftType::smallGift1);
  rig.Run(10);
  rig.board->CreateGift(GiftType::smallGift3);
  sl::GameObject* third = rig.board->Banner(3);
  EXPECT_EQ(rig.board->CurrentBanner(), third);
  EXPECT_FALSE(rig.board->Banner(1)->ActiveSelf()) << "the older banner makes way";
  rig.Run(10);
  // The slide may stop a little past the edge, so an x above -10.5 and up to 0 is accepted instead
  // of one exact position.
  EXPECT_LE(third->Transform().LocalPosition().x, 0.0f);
  EXPECT_GT(third->Transform().LocalPosition().x, -10.5f) << "the slide in stops at the left edge";

  // Gift 1 has not been collected, so its banner is due again once the third has slid out; the
  // five seconds cover the slide and the switch.
  rig.board->ClickGift(ButtonType::smallBtn3, rig.board->Slot(ButtonType::smallBtn3)->button);
  rig.Run(5);
  EXPECT_FALSE(third->ActiveSelf());
  EXPECT_EQ(rig.board->CurrentBanner(), rig.board->Banner(1)) << "the remaining gift's banner is shown again";
  EXPECT_TRUE(rig.board->Banner(1)->ActiveSelf());
}

TEST(MessageBoardGifts, BigGiftPaysOnlyAfterAWatchedVideoAndOnlyOnce) {
  Rig rig;
  std::vector<std::function<void(bool)>> videos;
  std::vector<IdType> taskEvents;
  auto& services = game::MessageBoardServices::Get();
  // Callbacks are kept rather than answered, so the test decides when each video ends and with
  // what result. Index 0 becomes the failed video, 1 and 2 the two rival successes.
  services.PlayRewardVideo = [&](std::function<void(bool)> cb) { videos.push_back(std::move(cb)); };
  services.PostGameTaskFinish = [&](int, int, IdType c) { taskEvents.push_back(c); };
  rig.board->CreteBigGift();
  sl::GameObject* button = rig.board->Slot(ButtonType::bigBtn)->button;
  ASSERT_TRUE(button->ActiveInHierarchy());
  const double start = rig.Purse();

  // "否": nothing happens and the gift stays.
  ASSERT_TRUE(rig.Click(button));
  rig.Step(10);
  EXPECT_EQ(DialogText(rig, "Message"), "是否看广告领取？");
  EXPECT_EQ(DialogText(rig, "Title"), "超级火箭");
  // The main button (confirm) is the one that watches the video.
  sl::GameObject* mode = rig.Dialog()->Owner().FindChildRecursive("Mode2");
  ASSERT_NE(mode, nullptr);
  auto label = [&](const char* button) {
    sl::GameObject* go = mode->Find(std::string(button) + "/Text");
    auto* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : std::string();
  };
  EXPECT_EQ(label("Confirm"), "是");
  EXPECT_EQ(label("Cancel"), "否");
  ASSERT_TRUE(ClickDialog(rig, "Modes/Mode2/Cancel"));
  rig.Step(10);
  EXPECT_TRUE(videos.empty());
  EXPECT_TRUE(taskEvents.empty());
  EXPECT_EQ(rig.board->BigGiftCount(), 1);

  // "是" with a failed video: the toast, and the gift stays.
  ASSERT_TRUE(rig.Click(button));
  rig.Step(10);
  ASSERT_TRUE(ClickDialog(rig, "Modes/Mode2/Confirm"));
  rig.Step(2);
  ASSERT_EQ(videos.size(), 1u);
  videos[0](false);
  rig.Step(3);
  auto toasts = Toasts(rig);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "请检查网络环境或重启游戏");
  EXPECT_EQ(rig.board->BigGiftCount(), 1);
  EXPECT_EQ(rig.Purse(), start);

  // Two dialogs answered "是" and both videos reporting success: paid once.
  ASSERT_TRUE(rig.Click(button));
  rig.Step(10);
  ASSERT_TRUE(ClickDialog(rig, "Modes/Mode2/Confirm"));
  rig.Step(10);
  // The first of the two videos has not reported yet, so the gift is still up and a second dialog
  // can open. That leaves two callbacks pending for one gift.
  ASSERT_TRUE(rig.Click(button));
  rig.Step(10);
  ASSERT_TRUE(ClickDialog(rig, "Modes/Mode2/Confirm"));
  rig.Step(2);
  ASSERT_EQ(videos.size(), 3u);
  videos[1](true);
  rig.Step(3);
  const double paid = rig.Purse() - start;
  // 600 to 900 s of income at 10 per second, so 6000 to 9000.
  EXPECT_GE(paid, 10.0 * 600 - 1e-2);
  EXPECT_LE(paid, 10.0 * 900 + 1e-2);
  toasts = Toasts(rig);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().rfind("大礼物： <sprite=100> +", 0), 0u) << toasts.back();
  EXPECT_NEAR(ToastAmount(rig, toasts.back()), paid, paid * 1e-5) << toasts.back();
  // The second video's success and a repeat of the first both arrive after the gift is gone;
  // payment has to depend on the gift still being there, not on the callback.
  videos[2](true);
  videos[1](true);
  rig.Step(3);
  EXPECT_EQ(rig.Purse() - start, paid);
  EXPECT_EQ(taskEvents, std::vector<IdType>{IdType::SpuerLiveGift});
  EXPECT_EQ(rig.board->BigGiftCount(), 0);
  EXPECT_FALSE(button->ActiveInHierarchy());
  EXPECT_TRUE(rig.board->GiftStack().empty());
}

TEST(MessageBoardGifts, CoveredTimeDoesNotCountAndTheTimersGoOnAfterwards) {
  Rig rig;
  rig.board->StopMessageCo();
  EXPECT_FALSE(rig.board->IsRunning());
  rig.Run(700);
  EXPECT_EQ(rig.board->BigGiftCount(), 0);
  EXPECT_EQ(rig.board->SmallGiftCount(), 0);
  rig.board->ResumeMessageCo();
  EXPECT_TRUE(rig.board->IsRunning());
  EXPECT_GE(RunUntil(rig, [&] { return rig.board->BigGiftCount() == 1; }, 610), 0);
}

TEST(MessageBoardGifts, ABoardCoveredOrAskedForTheBigGiftBeforeItsFirstFrameBehaves) {
  RigOptions o;
  o.instantiateBoard = false;
  Rig rig(o);
  std::string error;
  auto desc = sl::LayoutLoader::Parse(
      ReadFile(std::filesystem::path(SL_SOURCE_DIR) / "tests/unit/messageboard/BoardTestLayout.json"), "layout", error);
  ASSERT_NE(desc, nullptr) << error;
  rig.form = rig.scene->Instantiate(sl::LayoutLoader::BuildTemplate(*rig.scene, *desc));
  rig.board = rig.form->FindChildRecursive("MessageBoard")->GetComponent<game::MessageBoardUI>();
  // No frame has run since Instantiate, so both calls reach the board before its first frame.
  // Setup must later keep what they did: the timers stay stopped and the one gift is neither lost
  // nor doubled.
  rig.board->StopMessageCo();  // covered at once
  rig.board->CreteBigGift();   // and the tutorial's command arrives
  EXPECT_EQ(rig.board->BigGiftCount(), 1);
  rig.Step(5);
  EXPECT_TRUE(rig.board->IsSetUp());
  EXPECT_FALSE(rig.board->IsRunning()) << "still covered";
  rig.board->ResumeMessageCo();
  EXPECT_TRUE(rig.board->IsRunning());
  EXPECT_EQ(rig.board->BigGiftCount(), 1);
}

// ---------------------------------------------------------------- chat lines

std::string ChatTable() {
  // Columns are id, text, whether {0} takes a name, rank level, and 1 for a bad line. Rows 1 to 3
  // are good, 4 is good with a name, 5 and 6 are bad.
  std::string t;
  int id = 1;
  for (int i = 0; i < 3; ++i) t += "\t" + std::to_string(id++) + "\t好" + std::to_string(i) + "\t0\t1\t0\n";
  t += "\t" + std::to_string(id++) + "\t{0}好棒\t1\t1\t0\n";
  for (int i = 0; i < 2; ++i) t += "\t" + std::to_string(id++) + "\t坏" + std::to_string(i) + "\t0\t1\t1\n";
  return t;
}

enum class Kind { Good, Bad, Entry };
// Relies on the test tables writing 坏 in every bad text and in no good one. Entry lines are told
// apart first by their prefix.
Kind KindOf(const std::string& line) {
  if (line.rfind("系统：", 0) == 0) return Kind::Entry;
  return line.find("坏") != std::string::npos ? Kind::Bad : Kind::Good;
}

TEST(MessageBoardChat, LinesComeThreeGoodThenOneBadAndAllBadUnderNegativePraise) {
  for (int praise : {0, 5, -1}) {
    SCOPED_TRACE(praise);
    RigOptions o;
    o.bulletChatText = ChatTable();
    // Large enough that no line is dropped during the run, so the index in the list is also the
    // order in which the lines came.
    o.datasNum = 1000;
    o.instantiateBoard = false;
    Rig rig(o);
    rig.Profile().ChangeIntValue(IdType::PopularityLv, 1, false, false);  // rank level 1
    rig.Profile().ChangeIntValue(IdType::PublicPraise, praise, false, false);
    rig.MakeBoard();
    rig.Run(200);
    const auto& lines = game::MessageBoardUI::messageList();
    ASSERT_GT(lines.size(), 60u);
    const std::regex shape("^(<sprite=([0-9]{1,2})>.*：.+|系统：.*进入直播间)$");
    int g = 0, chats = 0, entries = 0;
    for (size_t i = 3; i < lines.size(); ++i) {  // the three opening lines come from any row
      const std::string& line = lines[i];
      EXPECT_TRUE(std::regex_match(line, shape)) << line;
      // g repeats the board's count of good lines since the last bad one: at 0, 1 and 2 a good
      // line is due and g rises to 3, then a bad one is due and g returns to 0.
      const bool bad = praise < 0 || g > 2;
      if (bad) {
        g = 0;
      } else {
        ++g;
      }
      const Kind k = KindOf(line);
      if (k == Kind::Entry) {
        // An entry line uses up a turn without being a chat line, so its step is taken back. On a
        // good turn g returns to its former value; on a bad turn 0 becomes -1, and four good lines
        // then follow before the next bad one.
        --g;
        ++entries;
        continue;
      }
      ++chats;
      EXPECT_EQ(k, bad ? Kind::Bad : Kind::Good) << "line " << i << ": " << line;
      if (line.find("好棒") != std::string::npos) {
        EXPECT_NE(line.find("小星好棒"), std::string::npos) << line;
      }
    }
    EXPECT_GT(chats, 40);
    EXPECT_GT(entries, 0);
  }
}

// The popularity module's rank level picks the chat pools: a player on
// popularity level 7 (rank level 2 on the shipped ladder) reads only the
// rank-2 lines, and rises into them from the rank-1 lines on level 6.
TEST(MessageBoardChat, ThePopularityModulesRankLevelPicksTheChatLines) {
  // Both rank levels get three good lines and a bad one, and the prefixes 一段 and 二段 show which
  // level a line belongs to.
  std::string chats;
  for (int i = 0; i < 3; ++i) chats += "\t" + std::to_string(i + 1) + "\t一段好" + std::to_string(i) + "\t0\t1\t0\n";
  chats += "\t4\t一段坏\t0\t1\t1\n";
  for (int i = 0; i < 3; ++i) chats += "\t" + std::to_string(i + 5) + "\t二段好" + std::to_string(i) + "\t0\t2\t0\n";
  chats += "\t8\t二段坏\t0\t2\t1\n";
  for (const auto& [popularityLv, expect, other] :
       {std::tuple{6, "一段", "二段"}, std::tuple{7, "二段", "一段"}}) {
    SCOPED_TRACE(popularityLv);
    RigOptions o;
    o.bulletChatText = chats;
    o.datasNum = 1000;
    o.instantiateBoard = false;
    Rig rig(o);
    rig.Profile().ChangeIntValue(IdType::PopularityLv, popularityLv, false, false);
    // Checked before the board is made, so that a change in the ladder fails here and not as a
    // puzzling chat mismatch.
    ASSERT_EQ(rig.renqi->GetPopularityRankLv(), popularityLv == 7 ? 2 : 1);
    rig.MakeBoard();
    rig.Run(60);
    const auto& lines = game::MessageBoardUI::messageList();
    int matching = 0;
    for (size_t i = 3; i < lines.size(); ++i) {  // the three opening lines come from any row
      if (KindOf(lines[i]) == Kind::Entry) continue;
      EXPECT_EQ(lines[i].find(other), std::string::npos) << lines[i];
      if (lines[i].find(expect) != std::string::npos) ++matching;
    }
    EXPECT_GT(matching, 10);
  }
}

TEST(MessageBoardChat, AFullBoardDropsTheOldestLineAndTheCellsComeBackToThePool) {
  Rig rig;  // five lines kept
  auto& lines = game::MessageBoardUI::messageList();
  EXPECT_EQ(lines.size(), 3u) << "three opening lines";
  game::Pool* pool = rig.CellPool();
  ASSERT_NE(pool, nullptr);
  for (int i = 0; i < 40; ++i) {
    rig.board->LoopAddMessage("line " + std::to_string(i));
    rig.Step();
    ASSERT_LE(lines.size(), 5u);
    // Each cell out of the pool must be bound to a line in the list; a higher use count would mean
    // a dropped line kept its cell.
    EXPECT_EQ(pool->ObjectsInUse(), static_cast<int>(rig.board->List()->BoundCount())) << "after line " << i;
  }
  EXPECT_EQ(lines.size(), 5u);
  // 40 lines were added, 0 to 39, and five are kept, so 35 is the oldest left.
  EXPECT_EQ(lines.front(), "line 35");
  EXPECT_EQ(lines.back(), "line 39");
  // Idle and used cells together give the total the pool holds so far. One more is allowed later;
  // a leak would add far more over some hundred lines.
  const size_t made = pool->IdleCount() + static_cast<size_t>(pool->ObjectsInUse());
  rig.Run(120);  // about a hundred more lines by the board itself
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(pool->ObjectsInUse(), static_cast<int>(rig.board->List()->BoundCount()));
  EXPECT_LE(pool->IdleCount() + static_cast<size_t>(pool->ObjectsInUse()), made + 1) << "no cell leaks";
  // When the oldest line goes, the remaining lines move down one index, so a cell's name and its
  // text must both follow the new position.
  for (auto [idx, cell] : rig.board->List()->BoundCells()) {
    EXPECT_EQ(cell->Name(), "Cell " + std::to_string(idx));
    auto* text = cell->FindChildRecursive("body")->GetComponent<sl::Text>();
    EXPECT_EQ(text->GetText(), lines[static_cast<size_t>(idx)]);
  }
}

}  // namespace
}  // namespace boardtest
