// A chapter of a small fixture story, played on the form against the real
// local game server and store: the typewriter and the bullet chat on the
// stepped clock, options barred by item tests, an automatic item branch, a
// failed ending and its retry, a kill before the end form, a replay from the
// story map, the end form's next section, quitting, and broken tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/story/BullChat.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "platform/ui/RawImage.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/Renderer.h"
#include "tests/unit/render/RenderTestSupport.h"
#include "platform/core/Utf8.h"
#include "tests/integration/story/StoryRig.h"

namespace {

using storytest::StoryGame;
using storytest::TempDir;
namespace fs = std::filesystem;
using game::IdType;

// Point rows: the 23 columns after the ignored first one.
struct P {
  int id;
  std::string good = "-1";
  std::string talks;
  std::string names;
  int nextSec = 0;
  std::string next;
  std::string option;
  std::string addItem;
  std::string itemFormula;
  std::string hasItem;
  std::string jump = "0";
  std::string award;
  int rollback = 0;
  std::string bullets;
  std::string tests;
};

std::string Row(const P& p) {
  const std::string id = std::to_string(p.id);
  std::vector<std::string> cells = {"",        id,        id,         p.good,   "0",         "0",
                                    p.talks,   p.names,   std::to_string(p.nextSec),        p.next,
                                    "",        p.option,  p.addItem,  p.itemFormula,         p.hasItem,
                                    p.jump,    p.award,   "",         std::to_string(p.rollback),
                                    p.bullets, "",        p.tests,    "",                    ""};
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line + "\n";
}

const char* kLongLine = "一二三四五六七八九十一二三四五六七八九十";

void WriteStory(const fs::path& content) {
  const fs::path tables = content / "Assets/GameResources/DataTables";
  std::ofstream(tables / "PlotConfig.txt")
      << "#\tfixture\n"
      << "\t1\t1\t序章\t\t101\t0\t\t\t101\n"
      << "\t2\t2\t第一章\t\t201|202|203\t5\t\t\t201\n";
  std::ofstream(tables / "SecConfig.txt")
      << "#\tfixture\n"
      << "\t101\t101\t1001\t开场\t\t1001\t1001\t\t\t\t1004,1\t\n"
      << "\t201\t201\t2001\t练习\t\t2001|2002|2003|2004|2005|2006|2007|2008\t2006\t202\t\t\t1004,10\t\n"
      << "\t202\t202\t2101\t直播\t\t2101|2102\t\t\t\t\t1004,5\t\n"
      << "\t203\t203\t2201\t坏表\t\t2201|2202\t\t\t\t\t\t\n";
  std::string points;
  points += Row({.id = 1001, .good = "1", .talks = "开场白。", .names = "2"});
  points += Row({.id = 2001, .talks = std::string(kLongLine) + "|{0}来了", .names = "5|7", .next = "2002",
                 .addItem = "1", .itemFormula = "{0}+1", .award = "1005,1",
                 .bullets = "弹幕一|弹幕二|{0}加油|弹幕四"});
  points += Row({.id = 2002, .talks = "选哪个？", .names = "5", .next = "2003|2004|2008",
                 .option = "2003,唱歌|2004,跳舞|2008,弃权", .hasItem = "2004,1|2008,1",
                 .tests = "2004,{0}>=5|2008,{0}>=1"});
  points += Row({.id = 2003, .talks = "唱歌", .names = "7", .next = "2005", .addItem = "2", .itemFormula = "{0}*0+3",
                 .award = "1006,2"});
  points += Row({.id = 2004, .talks = "跳舞", .names = "9", .next = "2005", .addItem = "2", .itemFormula = "{0}*0+6",
                 .award = "1008,1"});
  points += Row({.id = 2005, .talks = "结果如何？", .names = "2", .next = "2006|2007", .hasItem = "2006,2|2007,2",
                 .jump = "1", .tests = "2006,{0}>=6|2007,{0}<6"});
  points += Row({.id = 2006, .good = "1", .talks = "成功了！", .names = "5", .nextSec = 202});
  points += Row({.id = 2007, .good = "0", .talks = "失败了……", .names = "5", .nextSec = 202});
  points += Row({.id = 2008, .good = "2", .talks = "弃权。", .names = "2", .nextSec = 202});
  points += Row({.id = 2101, .talks = "第二节开始|第二行", .names = "5|5", .next = "2102"});
  points += Row({.id = 2102, .talks = "这里断了", .names = "5", .next = "2199"});
  points += Row({.id = 2201, .talks = "坏表", .names = "5", .next = "1|2202"});
  points += Row({.id = 2202, .good = "1", .talks = "完", .names = "5"});
  std::ofstream(tables / "PointConfig.txt") << "#\tfixture\n" << points;
}

class StoryChapter : public ::testing::Test {
 protected:
  // Each test has its own server and player: records uploaded by one test
  // must not come back in the next.
  void SetUp() override {
    sl::Log::SetConsoleEnabled(std::getenv("SL_TEST_LOG") != nullptr);
    mainscreentest::PrepareContent(dir.path / "content");
    WriteStory(dir.path / "content");
    gameserver::GameServerOptions o;
    o.databasePath = (dir.path / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(o);
    port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    fs::create_directories(dir.path / "player");
    // A new player plays the fixture's one-line prologue.
    StoryGame g(dir.path / "content", dir.path / "player", Url());
    ASSERT_TRUE(g.ReachMainGame());
    ASSERT_TRUE(g.BeginStory());
    ASSERT_TRUE(g.TapUntil([&] { return g.Main() != nullptr; }));
    g.Step(10);
    g.Profile()->ChangeIntValue(IdType::CurrentGuideId, 100, true, false);
    g.Profile()->ChangeIntValue(IdType::PhysicalStrength, 100, true, false);
    ASSERT_EQ(g.Record()->secID, 201);
  }
  void TearDown() override {
    if (server) server->Stop();
    sl::Log::SetConsoleEnabled(true);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  std::unique_ptr<StoryGame> Boot(sl::render::Renderer* renderer = nullptr) {
    auto g = std::make_unique<StoryGame>(dir.path / "content", dir.path / "player", Url(), renderer);
    EXPECT_TRUE(g->ReachMainGame());
    EXPECT_TRUE(g->StepUntil([&] { return g->Main() && g->Main()->Visible() && !g->LoadingUp(); }, 3000));
    g->Step(10);
    // The offline income panel of a returning player is not the story's.
    game::UIExtension::CloseUIForm(g->UI(), game::UIType::OffLineUiPanel);
    g->Step(10);
    return g;
  }

  TempDir dir;
  std::unique_ptr<gameserver::GameServer> server;
  int port = 0;
};

TEST_F(StoryChapter, TypewriterBulletChatOptionsAndTheAutomaticBranchOnTheSteppedClock) {
  auto g = Boot();
  const int stamina = g->Attr(IdType::PhysicalStrength);
  g->Engine()->GoToAppointAVG(-1, -1, false);
  ASSERT_TRUE(g->BeginStory());
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - 5) << "the plot's stamina is paid at the start";
  game::AVGUI* s = g->Story();
  // Twenty characters take at least a second, one at most per frame.
  int frames = 0;
  while (s->Typing() && frames < 600) {
    const size_t before = sl::utf8::CodePointCount(s->CurTalk()->GetText());
    g->Step();
    ++frames;
    EXPECT_LE(sl::utf8::CodePointCount(s->CurTalk()->GetText()), before + 1);
  }
  EXPECT_GE(frames, 60);
  EXPECT_EQ(s->CurTalk()->GetText(), kLongLine);
  // The scripted bullet lines come within two seconds, the name put in.
  g->Seconds(1.0);
  const auto& chat = game::BullChat::messageList();
  ASSERT_EQ(chat.size(), 4u);
  EXPECT_EQ(chat[2], game::AVGUIModule::PlayerName() + "加油");
  EXPECT_EQ(chat[0], "弹幕一");
  EXPECT_EQ(g->Bag()->GetPropNum(1), 1) << "the point's item formula ran once";
  // The next line starts the random lines.
  g->Tap();
  g->Step(2);
  sl::GameObject* chatWgt = g->InStory("bulltchatWgt");
  ASSERT_NE(chatWgt, nullptr);
  game::BullChat* widget = chatWgt->GetComponent<game::BullChat>();
  EXPECT_TRUE(widget->HasRandomTask());
  // A tap during typing completes the line; one more moves on.
  EXPECT_TRUE(s->Typing());
  g->Tap();
  g->Step();
  EXPECT_FALSE(s->Typing());
  EXPECT_EQ(s->ShownLine(), game::AVGUIModule::PlayerName() + "来了");
  g->Seconds(2.1);
  EXPECT_EQ(chat.size(), 5u) << "one random line every two seconds";

  ASSERT_TRUE(g->TapUntil([&] { return !g->Options().empty(); }));
  g->Step(60);
  auto options = g->Options();
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(g->TextIn(options[0], "Text"), "唱歌");
  EXPECT_TRUE(g->Choosable(options[0])) << "no test";
  EXPECT_TRUE(g->Choosable(options[1])) << "its test (item 1 >= 5) is false";
  EXPECT_FALSE(g->Choosable(options[2])) << "its test (item 1 >= 1) is true: barred";
  // A tap on the scene does nothing while options are up; a barred option
  // cannot be chosen.
  g->driver->Click(options[2]);
  g->Step(2);
  EXPECT_EQ(g->Engine()->CurPointID(), 2002);
  ASSERT_TRUE(g->Choose(1));
  EXPECT_EQ(g->Bag()->GetPropNum(2), 6);
  // The automatic branch takes the first next point whose test holds.
  ASSERT_TRUE(g->TapUntil([&] { return g->Engine()->CurPointID() == 2006; }));

  // Closing the form leaves no bullet task running.
  g->Story()->Close(true);
  g->Step(3);
  EXPECT_FALSE(widget->HasRandomTask());
  EXPECT_EQ(widget->PendingScripted(), 0u);
  EXPECT_TRUE(chat.empty());
}

TEST_F(StoryChapter, RetryKillReplayNextSectionAndQuitKeepTheStoryAndThePayRight) {
  int praise0 = 0;
  {
    auto g = Boot();
    praise0 = g->Attr(IdType::PublicPraise);
    const int singing = g->Attr(IdType::SingingSkills);
    const int acting = g->Attr(IdType::ActingSkills);
    const int stars = g->Attr(IdType::StarNum);
    g->Engine()->GoToAppointAVG(-1, -1, false);
    ASSERT_TRUE(g->BeginStory());
    game::AVGUI* s = g->Story();
    ASSERT_TRUE(g->TapUntil([&] { return !g->Options().empty(); }));
    ASSERT_TRUE(g->Choose(0));  // sing: item 2 becomes 3, too little for the good branch
    ASSERT_TRUE(g->TapUntil([&] { return g->Dialog() != nullptr; }));
    EXPECT_EQ(g->DialogMessage(), "通关失败");
    EXPECT_EQ(g->Bag()->GetPropNum(2), 3);
    const int stamina = g->Attr(IdType::PhysicalStrength);
    ASSERT_TRUE(g->ClickDialog("Modes/Mode2/Confirm")) << "重试";
    EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina - 5) << "a retry pays the stamina again";
    EXPECT_EQ(g->Engine()->CurPointID(), 2002) << "back at the last choice";
    EXPECT_FALSE(g->Bag()->CheckPropByItemID(2)) << "the bag is as it was at the choice";
    EXPECT_EQ(g->Bag()->GetPropNum(1), 1) << "what came before the choice stays";
    EXPECT_EQ(g->Engine()->Path(), (std::vector<int>{2001, 2002}));
    ASSERT_TRUE(g->TapUntil([&] { return !g->Options().empty(); }));
    ASSERT_TRUE(g->Choose(1));  // dance: item 2 becomes 6
    // The end of the section: the story form closes towards the end form.
    ASSERT_TRUE(g->TapUntil([&] { return g->Story() == nullptr; }));
    EXPECT_EQ(g->Attr(IdType::StarNum), stars + 1);
    EXPECT_EQ(g->Attr(IdType::PublicPraise), praise0 + 10) << "the section award, once";
    EXPECT_EQ(g->Attr(IdType::SingingSkills), singing) << "points of a first run pay nothing";
    EXPECT_EQ(g->Attr(IdType::ActingSkills), acting);
    // Killed here, before the end form has loaded.
  }
  {
    auto g = Boot();
    game::AVGProfile* r = g->Record();
    EXPECT_EQ(r->UnLockSec, (std::vector<int>{101, 201})) << "the unlocks were saved with the payment";
    EXPECT_EQ(r->secID, 202);
    EXPECT_EQ(r->curSecID, 202);
    EXPECT_EQ(r->FinishEnds, (std::vector<int>{1001, 2007, 2006}));
    EXPECT_EQ(g->Bag()->GetPropNum(2), 6);

    // A replay from the story map: the points the first run passed pay now,
    // a retry takes back exactly what the undone part added.
    const int praise = g->Attr(IdType::PublicPraise);
    const int singing = g->Attr(IdType::SingingSkills);
    const int acting = g->Attr(IdType::ActingSkills);
    const int eloquence = g->Attr(IdType::EloquenceLV);
    const int stars = g->Attr(IdType::StarNum);
    g->Engine()->GoToAppointAVG(2, 201, true);
    ASSERT_TRUE(g->BeginStory());
    EXPECT_FALSE(g->Engine()->IsProgression());
    EXPECT_EQ(r->secID, 202) << "a replay start leaves the position";
    game::AVGUI* s = g->Story();
    ASSERT_TRUE(g->TapUntil([&] { return !g->Options().empty(); }));
    EXPECT_EQ(*g->Engine()->RunAwards().Find(IdType::SingingSkills), 1) << "2001 was passed before";
    ASSERT_TRUE(g->Choose(0));  // sing: 2003 was never passed, adds no award
    ASSERT_TRUE(g->TapUntil([&] { return g->Dialog() != nullptr; }));
    ASSERT_TRUE(g->ClickDialog("Modes/Mode2/Confirm"));
    const int* actingAward = g->Engine()->RunAwards().Find(IdType::ActingSkills);
    EXPECT_TRUE(!actingAward || *actingAward == 0) << "nothing taken back that was never added";
    EXPECT_EQ(*g->Engine()->RunAwards().Find(IdType::SingingSkills), 1) << "the resume point is not paid twice";
    EXPECT_EQ(g->Bag()->GetPropNum(2), 6) << "the bag is back to before the undone choice";
    ASSERT_TRUE(g->TapUntil([&] { return !g->Options().empty(); }));
    ASSERT_TRUE(g->Choose(1));
    ASSERT_TRUE(g->TapUntil([&] { return g->Form(game::UIType::AVGEndUI) != nullptr; }));
    EXPECT_EQ(g->Attr(IdType::SingingSkills), singing + 1);
    EXPECT_EQ(g->Attr(IdType::EloquenceLV), eloquence + 1);
    EXPECT_EQ(g->Attr(IdType::ActingSkills), acting);
    EXPECT_EQ(g->Attr(IdType::PublicPraise), praise) << "a replay pays no section award again";
    EXPECT_EQ(g->Attr(IdType::StarNum), stars) << "a good ending gives its star once";
    EXPECT_EQ(r->secID, 202);
    EXPECT_EQ(r->curPlotID, 2);
    EXPECT_EQ(r->curSecID, 202) << "a replay does not move the map's marker";
    EXPECT_EQ(g->Bag()->GetPropNum(2), 6);

    // The end form: the finished section's name and pay, the star bar, then
    // the buttons; its next plays the story's own following section.
    auto* end = dynamic_cast<game::AVGEndUI*>(g->Form(game::UIType::AVGEndUI));
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(g->StepUntil([&] { return !end->IsUpdating(); }, 1200));
    g->Step(30);
    EXPECT_EQ(g->TextIn(&end->Owner(), "title"), "第一章练习");
    EXPECT_NE(g->TextIn(&end->Owner(), "award").find("+1"), std::string::npos) << g->TextIn(&end->Owner(), "award");
    EXPECT_FLOAT_EQ(end->CurProgress(), static_cast<float>(g->Attr(IdType::StarNum)));
    ASSERT_TRUE(end->Owner().FindChildRecursive("nextBtn")->ActiveInHierarchy());
    ASSERT_TRUE(g->driver->Click(end->Owner().FindChildRecursive("nextBtn")));
    ASSERT_TRUE(g->BeginStory());
    EXPECT_EQ(g->Engine()->CurSecID(), 202);
    EXPECT_TRUE(g->Engine()->IsProgression()) << "the following section is the story's own";

    // Quitting pays nothing and keeps the position.
    const int praiseBeforeQuit = g->Attr(IdType::PublicPraise);
    s = g->Story();
    ASSERT_TRUE(g->InStory("returnBtn")->ActiveInHierarchy());
    ASSERT_TRUE(g->driver->Click(g->InStory("returnBtn")));
    ASSERT_TRUE(g->ClickDialog("Modes/Mode2/Cancel")) << "退出";
    ASSERT_TRUE(g->StepUntil([&] { return g->Story() == nullptr; }, 120));
    EXPECT_EQ(g->Attr(IdType::PublicPraise), praiseBeforeQuit);
    EXPECT_EQ(r->secID, 202);
    EXPECT_EQ(r->UnLockSec, (std::vector<int>{101, 201}));
  }
}

TEST_F(StoryChapter, AMissingPointAndABranchToPointOneStopWithoutPayOrMove) {
  auto g = Boot();
  game::AVGProfile* r = g->Record();
  // Section 202's second point leads to a point the section does not have.
  const int praise = g->Attr(IdType::PublicPraise);
  g->Engine()->GoToAppointAVG(2, 202, true);
  ASSERT_TRUE(g->BeginStory());
  ASSERT_TRUE(g->TapUntil([&] { return g->Story() == nullptr; }));
  EXPECT_EQ(g->Attr(IdType::PublicPraise), praise) << "an aborted run pays nothing";
  EXPECT_EQ(r->secID, 201);
  EXPECT_EQ(r->UnLockSec, (std::vector<int>{101}));
  EXPECT_TRUE(g->Engine()->RunAborted());
  // A section whose point names point 1 as a way on is refused at its start.
  const int stamina = g->Attr(IdType::PhysicalStrength);
  g->Engine()->GoToAppointAVG(2, 203, true);
  ASSERT_TRUE(g->StepUntil([&] { return g->Dialog() != nullptr; }, 300));
  EXPECT_EQ(g->DialogMessage(), "剧情数据有误，本节暂时无法进入");
  g->Step(30);
  EXPECT_EQ(g->Story(), nullptr);
  EXPECT_EQ(g->Attr(IdType::PhysicalStrength), stamina);
}

bool Overlap(const sl::Rect& a, const sl::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const sl::Rect& inner, const sl::Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// With SL_RENDER_SHOTS set the frame is also written there as PNG.
TEST_F(StoryChapter, TheStoryPlayerDrawsSpeakerLineAndOptionsApartAndLegible) {
  rendertest::UseHeadlessDrivers();
  sl::render::RendererOptions renderOptions;
  renderOptions.contentRoot = (dir.path / "content").string();
  auto renderer = sl::render::Renderer::CreateOffscreen(renderOptions);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->Glyphs().HasFont()) << "a CJK font is needed (fonts-wqy-microhei)";
  auto g = Boot(renderer.get());
  g->Engine()->GoToAppointAVG(-1, -1, false);
  ASSERT_TRUE(g->BeginStory());
  ASSERT_TRUE(g->TapUntil([&] { return !g->Options().empty(); }));
  // Time for the scripted bullet lines and the stamina toast to pass.
  g->Seconds(3);
  renderer->RenderFrame(*g->scene);
  sl::render::PixelBuffer frame = renderer->CaptureFrame();
  if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
    fs::create_directories(shots);
    renderer->SaveScreenshot((fs::path(shots) / "AVGUI.png").string());
  }
  auto rectOf = [&](const std::string& name) {
    sl::GameObject* o = g->InStory(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->Transform().WorldRect() : sl::Rect(0, 0, 0, 0);
  };
  auto ink = [&](const std::string& name) {
    sl::GameObject* o = g->InStory(name);
    sl::Text* t = o ? o->GetComponent<sl::Text>() : nullptr;
    if (!t) return 0;
    const sl::Color32 c = t->GetColor().ToColor32();
    return rendertest::CountNear(frame, o->Transform().WorldRect(), sl::text::Color::Rgba(c.r, c.g, c.b), 40);
  };
  const sl::Rect screen(0, 0, 720, 1280);
  // The speaker's name box, the line box and the three options stand apart.
  std::vector<std::string> blocks = {"bulltchatWgt", "npcNameBg", "talkBg", "ChoiceBtn1", "ChoiceBtn2", "ChoiceBtn3", "nextBtn",
                                     "reviewBtn", "systemBtn", "returnBtn"};
  for (size_t i = 0; i < blocks.size(); ++i) {
    const sl::Rect a = rectOf(blocks[i]);
    EXPECT_TRUE(Inside(a, screen)) << blocks[i] << " leaves the screen";
    for (size_t j = i + 1; j < blocks.size(); ++j) {
      if (blocks[i] == "nextBtn" || blocks[j] == "nextBtn") continue;  // hidden while options are up
      EXPECT_FALSE(Overlap(a, rectOf(blocks[j]))) << blocks[i] << " overlaps " << blocks[j];
    }
  }
  EXPECT_FALSE(g->InStory("nextBtn")->ActiveInHierarchy());
  EXPECT_TRUE(Inside(rectOf("talk"), rectOf("talkBg")));
  EXPECT_TRUE(Inside(rectOf("npcName"), rectOf("npcNameBg")));
  // Each text drew its ink: the name, the line and every option's label.
  EXPECT_EQ(g->TextIn(g->InStory("npcNameBg"), "npcName"), "苏晴");
  EXPECT_GT(ink("npcName"), 150) << "苏晴";
  EXPECT_GT(ink("talk"), 200) << "选哪个？";
  // The bullet chat shows its lines legibly inside its box.
  sl::GameObject* content = g->InStory("bulltchatWgt")->FindChildRecursive("Content");
  int chatLines = 0;
  for (sl::GameObject* cell : content->Children()) {
    sl::GameObject* body = cell->FindChildRecursive("MessageBody");
    if (!cell->ActiveSelf() || !body || g->TextIn(cell, "MessageBody").empty()) continue;
    if (!Inside(body->Transform().WorldRect(), rectOf("bulltchatWgt"))) continue;  // scrolled out
    ++chatLines;
    const sl::Color32 c = body->GetComponent<sl::Text>()->GetColor().ToColor32();
    EXPECT_GT(rendertest::CountNear(frame, body->Transform().WorldRect(), sl::text::Color::Rgba(c.r, c.g, c.b), 40), 60)
        << g->TextIn(cell, "MessageBody");
  }
  EXPECT_GE(chatLines, 3);
  for (int i = 1; i <= 3; ++i) {
    sl::GameObject* label = g->InStory("ChoiceBtn" + std::to_string(i))->FindChildRecursive("Text");
    sl::Text* t = label->GetComponent<sl::Text>();
    const sl::Color32 c = t->GetColor().ToColor32();
    EXPECT_GT(rendertest::CountNear(frame, label->Transform().WorldRect(), sl::text::Color::Rgba(c.r, c.g, c.b), 40), 150)
        << t->GetText();
  }
}

}  // namespace

namespace {

// When the player speaks, the story shows her portrait, rendered from the
// main scene's performer, in place of the plain panel.
TEST_F(StoryChapter, ThePlayerSpeaksWithHerPortrait) {
  rendertest::UseHeadlessDrivers();
  sl::render::RendererOptions renderOptions;
  renderOptions.contentRoot = (dir.path / "content").string();
  auto renderer = sl::render::Renderer::CreateOffscreen(renderOptions);
  ASSERT_NE(renderer, nullptr);
  auto g = Boot(renderer.get());
  g->Engine()->GoToAppointAVG(-1, -1, false);
  ASSERT_TRUE(g->BeginStory());
  ASSERT_TRUE(g->TapUntil([&] {
    sl::GameObject* self = g->InStory("selfImage");
    return self && self->ActiveInHierarchy();
  }));
  // Past the stamina toast; the line waits for a tap with the portrait up.
  g->Seconds(3);
  renderer->RenderFrame(*g->scene);
  g->Step(3);
  renderer->RenderFrame(*g->scene);
  sl::render::PixelBuffer frame = renderer->CaptureFrame();
  if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
    fs::create_directories(shots);
    renderer->SaveScreenshot((fs::path(shots) / "AVGUI-SelfPortrait.png").string());
  }
  sl::GameObject* self = g->InStory("selfImage");
  const sl::Rect r = self->Transform().WorldRect();
  const int area = static_cast<int>(r.width * r.height);
  using sl::text::Color;
  const int face = rendertest::CountNear(frame, r, Color(0xFF, 0xF4, 0xEE, 0xFF), 24);
  const int flat = rendertest::CountNear(frame, r, Color(0xF0, 0xC8, 0xB8, 0xFF), 6);
  EXPECT_GT(face, area / 200) << rendertest::Describe(frame.AtScreen(r.x + r.width / 2, r.y + r.height * 0.8f));
  EXPECT_LT(flat, area / 2) << "the plain panel";
  auto* raw = self->GetComponent<sl::RawImage>();
  ASSERT_NE(raw, nullptr);
  ASSERT_NE(raw->Texture(), nullptr);
  EXPECT_GE(raw->Texture()->RenderCount(), 1);
  EXPECT_FLOAT_EQ(raw->Texture()->LastOrthographicSize(), 50.f);

  // Without a performer on the stage the player speaks from the plain panel,
  // logged once.
  game::MainGameSceneModule* stage = g->Stage();
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->CharacterModel(), nullptr);
  g->scene->Destroy(stage->CharacterModel());
  g->Step(2);
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  ASSERT_TRUE(g->TapUntil([&] { return !g->Options().empty(); }));
  g->driver->Click(g->Options()[0]);  // the player sings: she speaks again
  ASSERT_TRUE(g->TapUntil([&] { return self->ActiveInHierarchy(); }));
  g->Step(3);
  EXPECT_EQ(raw->Texture(), nullptr);
  EXPECT_EQ(raw->GetColor().ToColor32().r, 0xF0) << "the plain panel's own colour";
  int logged = 0;
  for (const auto& m : sl::Log::Captured()) logged += m.text.find("the player's portrait stays plain") != std::string::npos;
  EXPECT_EQ(logged, 1);
  sl::Log::SetCaptureEnabled(false);
}

}  // namespace
