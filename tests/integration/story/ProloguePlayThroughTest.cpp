// A new player with the shipped content, against the real local game server
// and a store on disk: logs in, plays the prologue by tapping and choosing,
// reaches its ending and the main form; a restart goes straight to the main
// form with everything the prologue gave kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/shell/TaskComponent.h"
#include "tests/integration/story/StoryRig.h"

namespace {

using storytest::StoryGame;
using storytest::TempDir;
namespace fs = std::filesystem;

class Prologue : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(std::getenv("SL_TEST_LOG") != nullptr);
    mainscreentest::PrepareContent(dir.path / "content");
    gameserver::GameServerOptions o;
    o.databasePath = (dir.path / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(o);
    port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    fs::create_directories(dir.path / "player");
  }
  void TearDown() override {
    if (server) server->Stop();
    sl::Log::SetConsoleEnabled(true);
  }
  std::unique_ptr<StoryGame> Boot() {
    return std::make_unique<StoryGame>(dir.path / "content", dir.path / "player",
                                       "http://127.0.0.1:" + std::to_string(port) + "/");
  }

  TempDir dir;
  std::unique_ptr<gameserver::GameServer> server;
  int port = 0;
};

TEST_F(Prologue, ANewPlayerPlaysThePrologueToTheMainFormAndARestartKeepsIt) {
  int starsBefore = 0;
  int praiseBefore = 0;
  {
    auto g = Boot();
    ASSERT_TRUE(g->ReachMainGame()) << "stopped at " << g->Procedure();
    ASSERT_TRUE(g->BeginStory()) << "the prologue's start panel did not take the tap";
    EXPECT_EQ(g->Profile()->GetIntValue(game::IdType::IsFirstInGame), 0);
    starsBefore = g->Attr(game::IdType::StarNum);
    praiseBefore = g->Attr(game::IdType::PublicPraise);
    // No quitting and no schedule board during the prologue.
    EXPECT_FALSE(g->InStory("returnBtn")->ActiveInHierarchy());

    // The first line is typed, not shown at once: a tap completes it, the
    // next tap moves on.
    // The line starts once the opening background has faded in.
    game::AVGUI* s = nullptr;
    ASSERT_TRUE(g->StepUntil([&] { return (s = g->Story()) && s->CurTalk(); }, 600));
    EXPECT_TRUE(s->Typing());
    ASSERT_NE(s->CurTalk(), nullptr);
    const std::string first = s->ShownLine();
    EXPECT_EQ(first, "这座城市的夜晚，永远被霓虹灯照亮。");
    EXPECT_LT(s->CurTalk()->GetText().size(), first.size());
    g->Tap();
    g->Step();
    EXPECT_FALSE(s->Typing());
    EXPECT_EQ(s->CurTalk()->GetText(), first);
    g->Tap();
    g->Step(2);
    // The player's name goes into the line, the table keeps "{0}".
    const std::string name = g->Profile()->GetStringValue(game::IdType::Name);
    EXPECT_NE(s->ShownLine().find(name), std::string::npos) << s->ShownLine();
    const auto* row = game::MainGame::DataTable()->GetDataTable<game::PointConfigPrototype>()->GetDataRow(10101);
    EXPECT_NE(row->Talks[1].find("{0}"), std::string::npos);

    // On to the first choice, and the second option.
    ASSERT_TRUE(g->TapUntil([&] { return s->OptionsUp() && !g->Options().empty(); }));
    auto options = g->Options();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(g->TextIn(options[1], "Text"), "我……有点紧张。");
    EXPECT_FALSE(g->InStory("nextBtn")->ActiveInHierarchy()) << "no skipping past a choice";
    ASSERT_TRUE(g->Choose(1));
    EXPECT_EQ(g->Engine()->CurPointID(), 10104);

    // The backlog lists what was shown, the choice with the player's name.
    ASSERT_TRUE(g->driver->Click(g->InStory("reviewBtn")));
    ASSERT_TRUE(g->StepUntil([&] { return g->Form(game::UIType::AVGReviewUI) != nullptr; }, 300));
    g->Step(5);
    auto* review = dynamic_cast<game::AVGReviewUI*>(g->Form(game::UIType::AVGReviewUI));
    ASSERT_NE(review, nullptr);
    ASSERT_NE(review->Scroll(), nullptr);
    const auto& backlog = g->Engine()->ReViewPoint();
    EXPECT_EQ(review->Scroll()->totalCount, static_cast<int>(backlog.size()));
    auto choice = std::find_if(backlog.begin(), backlog.end(), [](const game::AVGReview& r) { return r.isChoice; });
    ASSERT_NE(choice, backlog.end());
    EXPECT_EQ(choice->talk, "我……有点紧张。");
    EXPECT_EQ(std::count_if(backlog.begin(), backlog.end(), [](const game::AVGReview& r) { return r.isChoice; }), 1)
        << "a choice stands once in the backlog";
    review->Close(true);
    g->Step(3);

    // On to the ending: the main form opens, not the end form.
    ASSERT_TRUE(g->TapUntil([&] { return g->Main() != nullptr; }));
    ASSERT_TRUE(g->StepUntil([&] { return g->Main() && g->Main()->Visible(); }, 600));
    g->Step(30);
    EXPECT_EQ(g->Story(), nullptr);
    EXPECT_EQ(g->Form(game::UIType::AVGEndUI), nullptr);
    EXPECT_EQ(g->Profile()->GetIntValue(game::IdType::IsFirstInGame), 1);
    EXPECT_EQ(g->Attr(game::IdType::StarNum), starsBefore + 1) << "the good ending gives a star";
    // A first run pays the section award alone (not the points' awards).
    EXPECT_EQ(g->Attr(game::IdType::PublicPraise), praiseBefore + 10);
    game::AVGProfile* r = g->Record();
    EXPECT_EQ(r->plotID, 2);
    EXPECT_EQ(r->secID, 201);
    EXPECT_EQ(r->curPlotID, 2);
    EXPECT_EQ(r->curSecID, 201);
    EXPECT_EQ(r->UnLockSec, (std::vector<int>{101}));
    EXPECT_EQ(r->UnLockPlot, (std::vector<int>{1}));
    EXPECT_EQ(r->FinishEnds, (std::vector<int>{10106}));
    EXPECT_EQ(r->UnLockPoint, (std::vector<int>{10101, 10102, 10104, 10105, 10106}));
    // Nothing of the closed story form runs on.
    EXPECT_EQ(s->Pending(), 0);
  }
  {
    auto g = Boot();
    ASSERT_TRUE(g->ReachMainGame()) << "stopped at " << g->Procedure();
    ASSERT_TRUE(g->StepUntil([&] { return g->Main() && g->Main()->Visible() && !g->LoadingUp(); }, 3000))
        << "a returning player goes straight to the main form";
    g->Step(30);
    EXPECT_EQ(g->Story(), nullptr);
    EXPECT_EQ(g->Attr(game::IdType::StarNum), starsBefore + 1);
    EXPECT_EQ(g->Attr(game::IdType::PublicPraise), praiseBefore + 10);
    game::AVGProfile* r = g->Record();
    EXPECT_EQ(r->plotID, 2);
    EXPECT_EQ(r->secID, 201);
    EXPECT_EQ(r->UnLockSec, (std::vector<int>{101}));
    EXPECT_EQ(r->FinishEnds, (std::vector<int>{10106}));
    EXPECT_EQ(g->Engine()->CurPlotID(), 2);
    EXPECT_EQ(g->Engine()->CurSecID(), 201);
  }
}

}  // namespace
