// The main form put together: a returning player boots against the real local
// game server with the shipped content and plays on the main form (upgrade
// strip, message board, refresh commands, covering and uncovering), and one
// frame of it is drawn off-screen and checked by regions.
// With SL_RENDER_SHOTS set the frame is also written there as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/story/PrologueDriver.h"
#include "game/boot/BootServices.h"
#include "game/boot/GameSetup.h"
#include "game/boot/LoadingUI.h"
#include "game/boot/ProcedureBase.h"
#include "game/data/EconomyRows.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/economy/CoinModule.h"
#include "game/economy/GetMoneyCell.h"
#include "game/economy/GetMoneyCellData.h"
#include "game/guide/GuideModule.h"
#include "game/mainscreen/MainUI.h"
#include "game/mainscreen/MainUIEvents.h"
#include "game/messageboard/FansTask.h"
#include "game/messageboard/MessageBoardUI.h"
#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/StaminaManager.h"
#include "game/tools/CoinAmount.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "gameserver/GameServer.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/WebRequestManager.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UITestDriver.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIManager.h"
#include "tests/unit/mainscreen/MainScreenSession.h"
#include "tests/unit/render/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;
using mainscreentest::TempDir;
using rendertest::CountNear;
using rendertest::Inside;
using rendertest::Overlap;
using sl::Rect;
using sl::render::PixelBuffer;
using sl::text::Color;

// One run of the game on a data folder, headless, on a clock that follows the
// frames; with a renderer, drawn off-screen at 720 x 1280.
class Game : public mainscreentest::Session {
 public:
  // A null renderer, the default, runs the game without drawing. The pointer is raw and goes
  // straight to the session, so the renderer has to outlive the Game.
  Game(const fs::path& content, const fs::path& data, const std::string& serverUrl,
       sl::render::Renderer* renderer = nullptr)
      : Session(content, data, serverUrl, renderer) {}

  // Existing and visible is not enough: the form must also have faded in to full alpha and the
  // loading form must be gone. Tests wait for this after the procedure name, since the procedure
  // can be current while the form is still coming up.
  bool MainUp() const {
    game::MainUI* m = Main();
    return m && m->Visible() && m->Alpha() >= 1.f && !LoadingUp();
  }
  // The path starts below the main form's own object, so it begins with "SafePanel/". Null means
  // either that the form is not there or that the path is not.
  sl::GameObject* At(const std::string& path) const {
    game::MainUI* m = Main();
    return m ? m->Owner().Find(path) : nullptr;
  }
  // A missing object or text component gives a marker holding the path in place of text, so a
  // failed comparison says which path was wrong.
  std::string TextAt(const std::string& path) const {
    sl::GameObject* go = At(path);
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : "<no text at " + path + ">";
  }
  game::MessageBoardUI* Board() const {
    sl::GameObject* go = At(game::MainUI::kMessageBoard);
    return go ? go->GetComponent<game::MessageBoardUI>() : nullptr;
  }
  sl::LoopScrollRect* Strip() const {
    sl::GameObject* go = At(game::MainUI::kGetMoneyLoop);
    return go ? go->GetComponent<sl::LoopScrollRect>() : nullptr;
  }
  // The strip's cells that are bound now.
  std::vector<game::GetMoneyCell*> StripCells() const {
    std::vector<game::GetMoneyCell*> cells;
    sl::LoopScrollRect* strip = Strip();
    sl::RectTransform* content = strip ? strip->Content() : nullptr;
    // Without the form, the strip or its content the result is an empty list, so callers' loops
    // simply do not run.
    if (!content) return cells;
    for (sl::GameObject* child : content->Owner().Children()) {
      auto* cell = child->GetComponent<game::GetMoneyCell>();
      // Children that are inactive or have no data are left out, and callers rely on that: they
      // read Data()->type without a check. The strip binds cells as it scrolls, so the list is
      // fetched again after a scroll.
      if (cell && child->ActiveInHierarchy() && cell->Data()) cells.push_back(cell);
    }
    return cells;
  }
  // The first argument is the command number and the rest are that command's own values. The two
  // steps after firing give the form frames to act on the event before the caller looks at its
  // widgets.
  void Refresh(std::vector<std::any> args) {
    game::MainGame::Event()->Fire(std::make_shared<game::UiRefreshDataEventArgs>(game::UIType::MainUI, std::move(args)));
    Step(2);
  }
  // The recorded states pile up over the session, so to see a new one a caller notes the count
  // first and waits for it to grow.
  int Count(game::MainUIState s) const { return static_cast<int>(std::count(states.begin(), states.end(), s)); }

};

// Gives the text the player sees as the item's title: the unlocking condition while the lock is
// shown, otherwise the name. A missing child or text gives an empty string, which the strip test
// reports as a failure.
std::string CellName(const game::GetMoneyCell& cell) {
  sl::GameObject* lock = cell.Owner().FindChildRecursive("Lock");
  sl::GameObject* go = cell.Owner().FindChildRecursive(lock && lock->ActiveSelf() ? "Condition" : "Name");
  sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
  return t ? t->GetText() : std::string();
}

// The purse is stored as two profile floats, a mantissa and an exponent, which mean an amount only
// when read together. As one CoinAmount it can be subtracted and compared.
game::CoinAmount Purse(const game::PlayerProfile& p) {
  game::CoinAmount a;
  a.Mantissa = p.GetFloatValue(game::IdType::Coin1);
  a.Exponent = p.GetFloatValue(game::IdType::Coin2);
  return a;
}

// One content copy, one server, and a player who has been through the first
// run (a new player) and is marked as past the first story.
class MainForm : public ::testing::Test {
 protected:
  // Plays the first run once and leaves behind a player folder that SetUp copies for the tests.
  // The two profile marks must be uploaded before this Game is destroyed at the end of the
  // function, or later boots could still meet the first story or the tutorial.
  static void SetUpTestSuite() {
    // Comes first because it fills in the content folder, the server and the port, and Url()
    // builds the address from that port.
    ASSERT_TRUE(mainscreentest::StartSuite(suiteDir, server, port));
    fs::path player = suiteDir->path / "player";
    fs::create_directories(player);
    Game first(suiteDir->path / "content", player, Url());
    ASSERT_TRUE(first.StepUntil([&] { return first.Procedure() == "ProcedureMainGame"; }))
        << "stopped at " << first.Procedure();
    first.Step(5);
    auto* store = game::MainGame::GetSvrData();
    ASSERT_NE(store, nullptr);
    auto* profile = first.Profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetIntValue(game::IdType::IsFirstInGame), 0) << "the first run is a new player's";
    profile->ChangeIntValue(game::IdType::IsFirstInGame, 1, true, false);
    // Past the tutorial too, so that no tutorial form lies over the main form.
    profile->ChangeIntValue(game::IdType::CurrentGuideId, 100, true, false);
    store->Upload();
    // Both conditions are needed: no upload on its way, and no change still waiting to be sent.
    // Either alone could hold while a mark is not yet stored.
    ASSERT_TRUE(first.StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 5000));
    first.Step(5);
  }
  static void TearDownTestSuite() {
    mainscreentest::StopSuite(suiteDir, server);
  }
  // Reads the static port, so the address is right only once StartSuite has run.
  static std::string Url() { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  // Each test plays on its own copy of the prepared player, so what one test spends or unlocks is
  // not in the folder the next one copies. The content folder and the server stay shared.
  void SetUp() override { fs::copy(suiteDir->path / "player", dir.path / "player", fs::copy_options::recursive); }

  // Brings a returning player to a main form with nothing lying over it. Fatal assertions need a
  // void function, so the checks here are EXPECTs and a Game is returned even after a failure;
  // that is why the tests assert MainUp() again.
  std::unique_ptr<Game> Boot(sl::render::Renderer* renderer = nullptr) {
    auto g = std::make_unique<Game>(suiteDir->path / "content", dir.path / "player", Url(), renderer);
    EXPECT_TRUE(g->StepUntil([&] { return g->Procedure() == "ProcedureMainGame"; })) << "stopped at " << g->Procedure();
    EXPECT_TRUE(g->StepUntil([&] { return g->MainUp(); }, 3000)) << "the main form did not come up";
    // A returning player past the tutorial is paid the offline income first;
    // the panel is claimed through its button.
    auto offline = [&] { return game::UIExtension::GetUIForm(g->UI(), game::UIType::OffLineUiPanel); };
    EXPECT_TRUE(g->StepUntil([&] { return offline() && offline()->Alpha() >= 1.f; }, 600)) << "no offline income panel";
    // The panel is looked up again at each use, because the form goes away once it is claimed. The
    // condition keeps the click from reaching a null panel after the failed wait above; the wait
    // inside ends when the lookup finds nothing.
    if (game::UGUIForm* panel = offline()) {
      EXPECT_TRUE(g->driver->Click(panel->Owner().Find("GetBtn")));
      EXPECT_TRUE(g->StepUntil([&] { return offline() == nullptr; }, 600)) << "the offline income panel stays";
    }
    g->Step(5);
    return g;
  }

  // Belongs to one test, as a new fixture object is made for each, while the static members below
  // last for the whole suite.
  TempDir dir;
  static inline std::unique_ptr<TempDir> suiteDir;
  static inline std::unique_ptr<gameserver::GameServer> server;
  static inline int port = 0;
};

// A new player, with a data directory of their own: the prologue's dialog
// ends in the main form, whose first tutorial step points at the schedule
// button; tapping it there records the step and the tutorial moves on.
TEST_F(MainForm, ANewPlayerPlaysTheFirstTutorialStepOnTheMainForm) {
  // A sibling of the copied player folder, left empty, so this game finds no saved player in it.
  fs::path fresh = dir.path / "fresh";
  fs::create_directories(fresh);
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  // The destructor ends the capture on an early return from a failed ASSERT too. It is declared
  // before the game, so the game is destroyed first and its shutdown is still captured.
  struct StopCapture {
    ~StopCapture() { sl::Log::SetCaptureEnabled(false); }
  } stopCapture;
  // Boot() does not fit here: it expects the main form and the offline income panel straight away,
  // while a new player goes through the prologue first.
  Game g(suiteDir->path / "content", fresh, Url());
  ASSERT_TRUE(g.StepUntil([&] { return g.Procedure() == "ProcedureMainGame"; })) << "stopped at " << g.Procedure();
  // Looks through the open dialog forms for one in Mode1 that has faded in fully, and gives its
  // confirm button. Null covers both a dialog still fading in and no dialog at all, so the same
  // lookup serves to wait for opening and for closing.
  auto dialogButton = [&]() -> sl::GameObject* {
    auto attribute = game::UIExtension::GetUIDefineAttribute(game::UIType::DialogForm);
    if (!attribute) return nullptr;
    for (sl::UIForm* f : g.UI().GetUIForms(game::UIExtension::AssetPath(*attribute))) {
      auto* form = f->LogicAs<game::UGUIForm>();
      sl::GameObject* mode = form ? form->Owner().FindChildRecursive("Mode1") : nullptr;
      if (mode && mode->ActiveInHierarchy() && form->Alpha() >= 1.f) return mode->Find("Confirm");
    }
    return nullptr;
  };
  ASSERT_TRUE(storytest::PlayPrologue(g)) << "the prologue did not lead to the main form";
  ASSERT_TRUE(g.StepUntil([&] { return g.MainUp(); }, 3000)) << "the main form did not come up";
  // The prologue's label award opens a dialog over the main form just as the
  // first step comes up: the step waits, unseen, and lets the tap on the
  // dialog through; it shows once the dialog is closed.
  auto guide = [&] { return game::UIExtension::GetUIForm(g.UI(), game::UIType::GuideUI); };
  auto* guideModule = game::MainGame::Module()->GetModule<game::GuideModule>();
  ASSERT_TRUE(g.StepUntil([&] { return dialogButton() != nullptr; }, 600)) << "the label award shows no dialog";
  // The module has a current step before the step is visible. Waiting for that id makes the next
  // checks meaningful: the step has been asked for and is being held back, rather than simply not
  // started.
  ASSERT_TRUE(g.StepUntil([&] { return guideModule->CurrentGuideUIId() != 0; }, 600))
      << "the first step was not asked for while the dialog is up";
  // Half a second gives a step that wrongly ignores the dialog time to show itself. If the guide
  // form or its circle does not exist yet, that counts as not darkened.
  g.Seconds(0.5);
  sl::GameObject* dark = guide() ? guide()->Owner().FindChildRecursive("GoCircle") : nullptr;
  EXPECT_FALSE(dark && dark->ActiveInHierarchy()) << "the step darkens the screen over the open dialog";
  // A tap on the dark around the dialog answers the dialog, not the step.
  g.driver->ClickAt({360, 1240});
  g.Step(3);
  // The tap was at x 360, the middle of the 720 wide screen, and y 1240, 40 short of the 1280
  // height. The id must still be 0, as the step is recorded by the tap on its target.
  EXPECT_EQ(g.Profile()->GetIntValue(game::IdType::CurrentGuideId), 0) << "a tap on the dialog closed the waiting step";
  ASSERT_NE(dialogButton(), nullptr);
  EXPECT_TRUE(g.driver->Click(dialogButton())) << "the tutorial's mask lies over the dialog's button";
  ASSERT_TRUE(g.StepUntil([&] { return dialogButton() == nullptr; }, 300)) << "the dialog did not close";
  EXPECT_EQ(g.Profile()->GetIntValue(game::IdType::CurrentGuideId), 0);
  ASSERT_TRUE(g.StepUntil([&] { return guide() && guide()->Alpha() >= 1.f; }, 600)) << "the first step never showed";
  // The form being opaque does not yet mean the step is shown, so the circle is waited for
  // separately. The guide form is looked up afresh on each step because it may be null in between.
  ASSERT_TRUE(g.StepUntil([&] {
    sl::GameObject* circle = guide() ? guide()->Owner().FindChildRecursive("GoCircle") : nullptr;
    return circle && circle->ActiveInHierarchy();
  }, 300)) << "the first step does not show once the dialog is closed";
  // The log has been captured since before the boot, so this covers the whole way to the visible
  // step. The text looked for is the message that a target id was not found.
  for (const auto& m : sl::Log::Captured()) EXPECT_EQ(m.text.find("没有找到TargetId"), std::string::npos) << m.text;
  sl::GameObject* target = g.At("SafePanel/BottomBar/ScheduleBtn");
  ASSERT_NE(target, nullptr);
  // The tap goes to the real schedule button beneath the guide form, so it shows that the guide
  // lets its target be reached. The id going from 0 to 1 is the recorded step.
  EXPECT_TRUE(g.driver->Click(target));
  ASSERT_TRUE(g.StepUntil([&] { return g.Profile()->GetIntValue(game::IdType::CurrentGuideId) == 1; }, 600))
      << "the tap on the target did not record step 1";
}

TEST_F(MainForm, AReturningPlayerPlaysOnTheMainForm) {
  auto g = Boot();
  ASSERT_TRUE(g->MainUp());
  EXPECT_NE(g->runtime->Find<sl::TweenManager>(), nullptr) << "the forms' tweens have a manager";

  // The strip: six items, each named, seen by scrolling it from end to end.
  sl::LoopScrollRect* strip = g->Strip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->totalCount, 6);
  std::map<int, std::string> names;
  // Only cells near the view are bound, so the strip is moved on by 100, less than the 220 width
  // of a cell, and read at each stop. With a largest offset of 250 the stops are 0, 100, 200 and
  // 250, and the loop ends there because 300 is past it; with 0 it reads once. Keying by type
  // counts an item once however many stops show it.
  for (float offset = 0;; offset += 100) {
    strip->SetScrollOffset(std::min(offset, strip->MaxScrollOffset()));
    g->Step(2);
    for (game::GetMoneyCell* cell : g->StripCells()) names[static_cast<int>(cell->Data()->type)] = CellName(*cell);
    if (offset >= strip->MaxScrollOffset()) break;
  }
  strip->SetScrollOffset(0);
  g->Step(2);
  // An unlocked item shows its name, a locked one what unlocks it.
  EXPECT_EQ(names.size(), 6u);
  std::vector<std::string> distinct;
  for (const auto& [type, name] : names) {
    EXPECT_FALSE(name.empty()) << "item " << type << " shows neither its name nor its condition";
    distinct.push_back(name);
  }
  // std::unique drops neighbouring duplicates only, so the names are sorted first; it then returns
  // the end exactly when no two were equal.
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "two items share a name";

  // The board chats while the form is up; the newest line is in view.
  game::MessageBoardUI* board = g->Board();
  ASSERT_NE(board, nullptr);
  // The board found the parts of this form it works with.
  ASSERT_NE(board->GetFansTask(), nullptr);
  EXPECT_EQ(&board->GetFansTask()->Owner(), g->At(game::MainUI::kFansTask));
  g->Seconds(10);
  EXPECT_TRUE(board->IsRunning());
  // Bound by reference and read again further down, after the form has been covered and uncovered;
  // values to compare with later are copied out of it.
  const auto& lines = game::MessageBoardUI::messageList();
  ASSERT_EQ(static_cast<int>(lines.size()), board->datasNum) << "the board is full after ten seconds";
  sl::LoopScrollRect* chat = board->List();
  ASSERT_NE(chat, nullptr);
  const Rect viewport = chat->Viewport()->WorldRect();
  bool newestInView = false;
  int shown = 0;
  for (sl::GameObject* child : chat->Content()->Owner().Children()) {
    // The list keeps cells that are not in use as inactive children. Leaving them out makes the
    // count below equal to the lines really shown.
    if (!child->ActiveInHierarchy()) continue;
    sl::GameObject* body = child->FindChildRecursive("body");
    sl::Text* text = body ? body->GetComponent<sl::Text>() : nullptr;
    if (!text || text->GetText().empty()) continue;
    ++shown;
    // A cell's name carries its line index, so with 5 lines the newest is "Cell 4". Its text is
    // also compared with the last line, in case a reused cell still shows an older one.
    if (child->Name() == "Cell " + std::to_string(lines.size() - 1)) {
      newestInView = Inside(child->Transform().WorldRect(), viewport, 1.f);
      EXPECT_EQ(text->GetText(), lines.back());
    }
  }
  EXPECT_EQ(shown, board->datasNum) << "every kept line has its cell";
  EXPECT_TRUE(newestInView) << "the newest chat line lies outside the board's window";

  // One upgrade tapped through the pointer: the purse pays exactly the cost
  // and the level rises. The ticker is stopped so that no income lands between.
  auto* coins = game::MainGame::Module()->GetModule<game::CoinModule>();
  auto* tools = game::MainGame::Tools();
  game::PlayerProfile* profile = g->Profile();
  ASSERT_TRUE(coins && tools && profile);
  coins->CoinStop();
  game::GetMoneyCell* target = nullptr;
  const game::ClothesLevelPrototype* next = nullptr;
  // Picks an item that can be tapped and upgraded: unlocked, with rows for the next level and the
  // one after, and wholly inside the strip's window. At level 4 rows 5 and 6 must exist, so the
  // upgrade does not land on the last level.
  for (game::GetMoneyCell* cell : g->StripCells()) {
    sl::GameObject* lock = cell->Owner().FindChildRecursive("Lock");
    if (lock && lock->ActiveInHierarchy()) continue;
    const auto& data = cell->Data();
    const int level = profile->GetIntValue(data->IdType);
    const auto* row = data->clothesLevelPrototypes ? data->clothesLevelPrototypes->GetDataRow(level + 1) : nullptr;
    // A missing table leaves the row null, and the first half of this test then skips the item
    // before the table is used.
    if (!row || !data->clothesLevelPrototypes->GetDataRow(level + 2)) continue;
    if (!Inside(cell->Owner().Transform().WorldRect(), strip->Viewport()->WorldRect())) continue;
    target = cell;
    next = row;
    break;
  }
  ASSERT_NE(target, nullptr) << "no unlocked item fully in view";
  const auto block = next->Item(static_cast<int>(target->Data()->type));
  ASSERT_NE(block.Cost, nullptr);
  const game::CoinAmount cost = tools->ChangeCoinType(*block.Cost);
  // Three times the cost is added to whatever the purse holds, so the item can be paid for. The
  // balance to compare with is read after this, so the difference covers the tap alone.
  ASSERT_TRUE(tools->ChangePlayerCoin(true, cost * 3.0));
  g->Step(2);
  // The level's id is kept apart from the cell, so the check after the tap does not depend on what
  // the cell holds by then.
  const game::IdType levelId = target->Data()->IdType;
  const int levelBefore = profile->GetIntValue(levelId);
  const game::CoinAmount before = Purse(*profile);
  ASSERT_TRUE(g->driver->Click(&target->Owner())) << "something lies over the item";
  g->Step(2);
  EXPECT_EQ(profile->GetIntValue(levelId), levelBefore + 1);
  const game::CoinAmount after = Purse(*profile);
  EXPECT_TRUE(after == before - cost) << "paid " << tools->ChangeCoinTypeToString(before - after, false) << " for a cost of "
                                      << *block.Cost;
  // The coin display follows (command 1 from the money tools).
  EXPECT_EQ(g->TextAt(game::MainUI::kCoin).rfind(game::MainUI::HundredthsText(after.Mantissa), 0), 0u)
      << g->TextAt(game::MainUI::kCoin);

  // The upgrade raised the likes (command 3): the live-room bar has run to
  // where the likes now stand in the current level.
  g->Seconds(3);
  {
    const auto* live = game::MainGame::DataTable()->GetDataTable<game::ZhiBoJianlevelPrototype>()->GetDataRow(
        profile->GetIntValue(game::IdType::LivesLv));
    ASSERT_NE(live, nullptr);
    // The width of the current level's range of likes, made a float so that the division below
    // keeps its fraction.
    const float span = static_cast<float>(live->dianzanshangxian - live->dianzanxiaxian);
    // The share of the level's range already filled. With limits 100 and 300 and 150 likes it is
    // 50 / 200 = 0.25. The clamp keeps likes outside the range at an empty or a full bar.
    const float x = std::clamp(
        static_cast<float>(profile->GetIntValue(game::IdType::LikesNum) - live->dianzanxiaxian) / span, 0.f, 1.f);
    EXPECT_GT(profile->GetIntValue(game::IdType::LikesNum), 0) << "the upgrade gave no likes";
    EXPECT_NEAR(g->At(game::MainUI::kLevelSlider)->GetComponent<sl::Slider>()->Value(), x, 0.011f);
    EXPECT_EQ(g->TextAt(game::MainUI::kLevel), live->Levelname);
  }

  // The refresh commands reach their widgets.
  g->Refresh({2, 3.456f, std::string("K")});
  // 3.456 is shown rounded to two decimals, followed by the unit from the event and "per second".
  EXPECT_EQ(g->TextAt(game::MainUI::kCoinAdd), "3.46K/秒");
  g->Refresh({4, true});
  EXPECT_TRUE(g->At(game::MainUI::kRenQiAuto)->ActiveSelf());
  // Command 4 has two effects, the widget and the stored flag, and both are checked each way.
  // Ending on false leaves the flag off for the rest of the test.
  EXPECT_EQ(profile->GetIntValue(game::IdType::RenQiAuto), 1);
  g->Refresh({4, false});
  EXPECT_FALSE(g->At(game::MainUI::kRenQiAuto)->ActiveSelf());
  EXPECT_EQ(profile->GetIntValue(game::IdType::RenQiAuto), 0);
  ASSERT_TRUE(game::MainGame::Stamina()->ChangeStamina(-1));
  // No refresh is fired by hand here: spending stamina has to bring the display up to date by
  // itself.
  g->Step(3);
  EXPECT_EQ(g->TextAt(game::MainUI::kTiLi), std::to_string(profile->GetIntValue(game::IdType::PhysicalStrength)));

  // Command 10: the big gift is on the board at once; command 5 for the big
  // gift then frames exactly that button.
  ASSERT_EQ(board->BigGiftCount(), 0);
  g->Refresh({10});
  // The count was asserted to be 0 before the command, so 1 means that this one command put
  // exactly one big gift on the board.
  EXPECT_EQ(board->BigGiftCount(), 1);
  sl::GameObject* bigButton = g->At("SafePanel/messageBoardUI/GiftList/BigGiftButton");
  ASSERT_NE(bigButton, nullptr) << "the big gift did not move into the gift row";
  EXPECT_TRUE(bigButton->ActiveInHierarchy());
  g->Refresh({5, game::IdType::SpuerLiveGift, 100.f, 100.f});
  std::vector<sl::GameObject*> frames = g->Main()->Highlights();
  // Asserted because the lines below use the first frame, and because one frame shows that nothing
  // else was picked out with the button.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->Parent(), g->At(game::MainUI::kMessageBoard));
  // The frame hangs under the board and not under the button, so their local positions differ; the
  // centres are compared in world space, within 2 units.
  const sl::Vec2 frameCentre = frames[0]->Transform().WorldRect().Center();
  const sl::Vec2 buttonCentre = bigButton->Transform().WorldRect().Center();
  EXPECT_NEAR(frameCentre.x, buttonCentre.x, 2.f);
  EXPECT_NEAR(frameCentre.y, buttonCentre.y, 2.f);
  g->Refresh({6});
  // Just a few frames have passed since the first highlight, so it is still alive and command 6
  // brings the total to two. Both must be gone after the 2.5 seconds below.
  EXPECT_EQ(g->Main()->Highlights().size(), 2u);
  g->Seconds(2.5);
  EXPECT_TRUE(g->Main()->Highlights().empty()) << "the frames go after their lifetime";

  // Covered by the career review (tapped), the chat stops and the fans-task
  // panel closes; uncovered, the chat goes on.
  sl::GameObject* panel = g->At(game::MainUI::kFansTaskOpen);
  ASSERT_NE(panel, nullptr);
  // Switched on directly, so this part does not have to wait for the board to offer a fans task.
  panel->SetActive(true);
  // Taken before the tap because the states may already hold a pause from earlier in the session.
  const int pausedBefore = g->Count(game::MainUIState::Paused);
  ASSERT_TRUE(g->driver->Click(g->At("SafePanel/BottomBar/Career")));
  ASSERT_TRUE(g->StepUntil([&] { return g->Count(game::MainUIState::Paused) > pausedBefore; }, 600));
  g->Step(2);
  EXPECT_FALSE(board->IsRunning()) << "the chat goes on under a covering form";
  EXPECT_FALSE(panel->ActiveSelf());
  // The size and the last text are copied, since the list itself is a live reference and comparing
  // it with itself would show nothing.
  const size_t linesCovered = lines.size();
  const std::string lastCovered = lines.back();
  g->Seconds(5);
  EXPECT_EQ(lines.back(), lastCovered) << "a line was added while covered";
  EXPECT_EQ(lines.size(), linesCovered);
  game::UIExtension::CloseUIForm(g->UI(), game::UIType::CareerReviewUI);
  // Waits on the chat itself and not on a form state. The streamed lambda runs only if the wait
  // fails, and then lists the recorded states as numbers.
  ASSERT_TRUE(g->StepUntil([&] { return board->IsRunning(); }, 600)) << "the chat did not start again" << [&] {
    std::string seen;
    for (auto st : g->states) seen += std::to_string(static_cast<int>(st)) + " ";
    return seen;
  }();
  g->Seconds(5);
  // A full board keeps the same number of lines when a new one arrives, so the last text is
  // compared and not the size.
  EXPECT_NE(lines.back(), lastCovered) << "no new line after uncovering";
}

// The red dots of the main form's buttons follow the ids lit and cleared.
TEST_F(MainForm, TheButtonsShowTheirRedDots) {
  auto g = Boot();
  ASSERT_TRUE(g->MainUp());
  // Each pair ties the id carried by the red dot events to the button that must show it.
  const std::vector<std::pair<int, std::string>> dots = {
      {2, "SafePanel/TaskBtn"},          {4, "SafePanel/RightBar/FriendBtn"}, {8, "SafePanel/BottomBar/SuitBtn"},
      {11, "SafePanel/BottomBar/ScheduleBtn"}, {13, "SafePanel/RightBar/GoToMQH"}, {150, "SafePanel/BottomBar/ClothesBtn"},
  };
  // Reports a missing dot as a failure of its own; otherwise a button without one would pass as
  // unlit.
  auto lit = [&](const std::string& button) {
    sl::GameObject* dot = g->At(button + "/RedDot");
    EXPECT_NE(dot, nullptr) << button;
    return dot && dot->ActiveInHierarchy();
  };
  for (const auto& [id, button] : dots) {
    // Starting dark is asserted so that the dot seen after the event can be put down to that
    // event.
    ASSERT_FALSE(lit(button)) << button << " starts lit";
    game::MainGame::Event()->Fire(std::make_shared<game::RedDotOpenEventArgs>(id));
    g->Step(3);
    EXPECT_TRUE(lit(button)) << "red dot " << id << " on " << button;
    for (const auto& [other, otherButton] : dots) {
      if (other != id) EXPECT_FALSE(lit(otherButton)) << "red dot " << id << " also lights " << otherButton;
    }
    // Cleared before the loop goes on, since the next id's check of the other buttons would
    // otherwise find this dot still lit.
    game::MainGame::Event()->Fire(std::make_shared<game::RedDotCloseEventArgs>(id));
    g->Step(3);
    EXPECT_FALSE(lit(button)) << "red dot " << id << " stays on " << button;
  }
  // The task dot is cleared by the claim on the task panel, not by opening it.
  game::MainGame::Event()->Fire(std::make_shared<game::RedDotOpenEventArgs>(2));
  g->Step(3);
  ASSERT_TRUE(g->driver->Click(g->At("SafePanel/TaskBtn")));
  g->Step(3);
  EXPECT_TRUE(lit("SafePanel/TaskBtn"));
}

// The board offers a fans task after a few minutes of chat; its panel opens
// on a tap and closes when another form covers the main form.
TEST_F(MainForm, TheFansTaskComesUpAndItsPanelClosesWhenCovered) {
  auto g = Boot();
  ASSERT_TRUE(g->MainUp());
  sl::GameObject* widget = g->At(game::MainUI::kFansTask);
  ASSERT_NE(widget, nullptr);
  // 60 * 620 is 37,200 steps, or 620 seconds at 60 steps a second. The clock follows the frames,
  // so this is game time, not waiting time.
  ASSERT_TRUE(g->StepUntil([&] { return widget->ActiveSelf(); }, 60 * 620))
      << "no fans task within 620 s (the longest wait of the table); line " << g->Board()->FansTaskLine() << " task " << g->Profile()->GetIntValue(game::IdType::FansTaskId)
      << " running " << g->Board()->IsRunning() << " pending " << (g->Board()->PendingFansTask() != nullptr)
      << " lines " << game::MessageBoardUI::messageList().size() << " states " << g->states.size();
  EXPECT_NE(g->Profile()->GetIntValue(game::IdType::FansTaskId), 0);
  // Slightly more than one second at 60 steps a second, so a countdown that changes once a second
  // has had time to write its text.
  g->Step(70);
  EXPECT_FALSE(g->TextAt("SafePanel/FansTask/fansTaskBtn/fansTaskTime").empty()) << "no countdown";
  sl::GameObject* panel = g->At(game::MainUI::kFansTaskOpen);
  ASSERT_TRUE(g->driver->Click(g->At("SafePanel/FansTask/fansTaskBtn")));
  g->Step(2);
  ASSERT_TRUE(panel->ActiveSelf()) << "the tap did not open the panel";
  EXPECT_FALSE(g->TextAt("SafePanel/FansTask/fansTaskOpen/fansTaskTitle").empty());
  ASSERT_TRUE(g->driver->Click(g->At("SafePanel/BottomBar/Career")));
  ASSERT_TRUE(g->StepUntil([&] { return g->Count(game::MainUIState::Paused) > 0; }, 600));
  EXPECT_FALSE(panel->ActiveSelf()) << "the panel stays open under the covering form";
}

// These two colours are what the pixel counts look for, so they have to follow the card and chat
// colours of the shipped forms.
constexpr uint32_t kCardBg = 0xFFF8F0;
constexpr uint32_t kChatInk = 0x402010;

// Splits a packed 0xRRGGBB value into its channels: 0xFFF8F0 gives 255, 248 and 240.
Color Hex(uint32_t rgb) { return Color::Rgba((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

TEST_F(MainForm, TheMainFormIsDrawnWithItsPartsApart) {
  // Called before the renderer is created, so that creation already runs with the headless
  // drivers.
  rendertest::UseHeadlessDrivers();
  sl::render::RendererOptions renderOptions;
  renderOptions.contentRoot = (suiteDir->path / "content").string();
  auto renderer = sl::render::Renderer::CreateOffscreen(renderOptions);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->Glyphs().HasFont()) << "a CJK font is needed (fonts-wqy-microhei)";
  {
    auto g = Boot(renderer.get());
    ASSERT_TRUE(g->MainUp());
    // Lets the chat fill before the frame is taken; the ink count in the board's window needs
    // several lines to be there.
    g->Seconds(8);
    game::MainUI* main = g->Main();
    ASSERT_NE(main, nullptr);
    sl::GameObject& root = main->Owner();
    renderer->RenderFrame(*g->scene);
    PixelBuffer frame = renderer->CaptureFrame();
    if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
      fs::create_directories(shots);
      renderer->SaveScreenshot((fs::path(shots) / "MainForm.png").string());
    }
    const Rect screen(0, 0, 720, 1280);
    // A wrong path is reported and gives an empty rectangle, so the remaining blocks are still
    // checked in the same run.
    auto rectOf = [&](const std::string& path) {
      sl::GameObject* o = root.Find(path);
      EXPECT_NE(o, nullptr) << path;
      return o ? o->Transform().WorldRect() : Rect(0, 0, 0, 0);
    };

    // Every block of the form lies on the screen and none covers another.
    const std::vector<std::string> blocks = {
        "SafePanel/Top",           "SafePanel/LiveRoom",       "SafePanel/TaskBtn",
        "SafePanel/messageBoardUI", "SafePanel/FansTask",       "SafePanel/RightBar/FriendsCircle",
        "SafePanel/RightBar/FriendBtn", "SafePanel/RightBar/GoToMQH", "SafePanel/RightBar/Share",
        "SafePanel/RightBar/ADBtn", "SafePanel/GetMoneyLoop",   "SafePanel/BottomBar"};
    for (size_t i = 0; i < blocks.size(); ++i) {
      const Rect a = rectOf(blocks[i]);
      EXPECT_TRUE(Inside(a, screen)) << blocks[i] << " leaves the screen";
      // Starting after i takes each pair once: 12 blocks make 66 pairs.
      for (size_t j = i + 1; j < blocks.size(); ++j) {
        EXPECT_FALSE(Overlap(a, rectOf(blocks[j]))) << blocks[i] << " overlaps " << blocks[j];
      }
    }

    // The strip's cells: drawn in their card colour, named, everything of a
    // cell inside its 220 x 300.
    int drawn = 0;
    for (game::GetMoneyCell* cell : g->StripCells()) {
      const Rect r = cell->Owner().Transform().WorldRect();
      // Cells cut by the screen's edge are left out, so the count below covers whole ones. Three
      // of them take 660 of the 720 width, which is why three is the least expected.
      if (!Inside(r, screen)) continue;
      ++drawn;
      EXPECT_NEAR(r.width, 220, 0.5);
      EXPECT_NEAR(r.height, 300, 0.5);
      sl::GameObject* lock = cell->Owner().FindChildRecursive("Lock");
      const bool locked = lock && lock->ActiveSelf();
      // A quarter of a 220 x 300 cell is 16,500 pixels, which leaves room for the icon, the texts
      // and the slider over the card. A locked cell is not held to this colour.
      if (!locked) EXPECT_GT(CountNear(frame, r, Hex(kCardBg), 6), r.width * r.height / 4) << "cell " << CellName(*cell);
      // Both the name and the condition are looked up whichever of them is showing, so a hidden
      // part that would overflow later is found too.
      for (const char* part : {"Name", "Icon", "Level", "Slider", "CostMoney", "AddMoneyCount", "Condition"}) {
        sl::GameObject* o = cell->Owner().FindChildRecursive(part);
        ASSERT_NE(o, nullptr) << part;
        EXPECT_TRUE(Inside(o->Transform().WorldRect(), r)) << part << " overflows its cell";
      }
      sl::GameObject* name = cell->Owner().FindChildRecursive(locked ? "Condition" : "Name");
      // The ink colour is read from the text itself, so a recoloured label still passes as long as
      // its letters are really drawn inside its rectangle.
      sl::Color32 c = name->GetComponent<sl::Text>()->GetColor().ToColor32();
      EXPECT_GT(CountNear(frame, name->Transform().WorldRect(), Color::Rgba(c.r, c.g, c.b), 30), 60)
          << "no ink for the name " << CellName(*cell);
    }
    EXPECT_GE(drawn, 3) << "fewer than three items fit the screen";

    // The chat has ink inside the board's window.
    game::MessageBoardUI* board = g->Board();
    ASSERT_NE(board, nullptr);
    const Rect window = board->List()->Viewport()->WorldRect();
    EXPECT_GT(CountNear(frame, window, Hex(kChatInk), 40), 400) << "the chat lines are not drawn";
    // The texts of the head-up display have their ink.
    for (const char* path : {game::MainUI::kCoin, game::MainUI::kLevelSliderNum, game::MainUI::kTiLi}) {
      sl::GameObject* o = root.Find(path);
      ASSERT_NE(o, nullptr) << path;
      sl::Color32 c = o->GetComponent<sl::Text>()->GetColor().ToColor32();
      EXPECT_GT(CountNear(frame, o->Transform().WorldRect(), Color::Rgba(c.r, c.g, c.b), 30), 20) << path;
    }

    // With every gift on the board: the gift row and the banner stand between
    // the task strip and the chat window, inside the board.
    g->Refresh({10});
    // Command 10 brings the big gift only; the three small ones are put on the board directly, so
    // the row is at its fullest when it is measured.
    for (auto type : {game::GiftType::smallGift1, game::GiftType::smallGift2, game::GiftType::smallGift3}) {
      board->CreateGift(type);
    }
    g->Seconds(3);  // the banner slides in
    renderer->RenderFrame(*g->scene);
    PixelBuffer gifts = renderer->CaptureFrame();
    if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
      renderer->SaveScreenshot((fs::path(shots) / "MainForm-gifts.png").string());
    }
    const Rect boardRect = rectOf("SafePanel/messageBoardUI");
    const Rect task = rectOf("SafePanel/TaskBtn");
    std::vector<std::string> parts = {"SafePanel/messageBoardUI/GiftList/BigGiftButton"};
    for (int k = 1; k <= 3; ++k) parts.push_back("SafePanel/messageBoardUI/GiftList/SmallGiftButton" + std::to_string(k));
    // Asserted before the loop, which uses the banner for each gift. The banner has had three
    // seconds to slide in, so its resting place is what is compared.
    ASSERT_NE(board->CurrentBanner(), nullptr);
    for (const auto& path : parts) {
      sl::GameObject* o = root.Find(path);
      ASSERT_NE(o, nullptr) << path;
      EXPECT_TRUE(o->ActiveInHierarchy()) << path;
      const Rect r = o->Transform().WorldRect();
      EXPECT_TRUE(Inside(r, boardRect)) << path;
      EXPECT_FALSE(Overlap(r, window)) << path << " covers the chat";
      EXPECT_FALSE(Overlap(r, task)) << path << " covers the task strip";
      EXPECT_FALSE(Overlap(r, board->CurrentBanner()->Transform().WorldRect())) << path << " under the banner";
      for (const auto& other : parts) {
        if (other != path) EXPECT_FALSE(Overlap(r, rectOf(other))) << path << " overlaps " << other;
      }
      // At least a third of the button has to be in the gift colour. The rectangles alone would
      // pass for a button that is laid out but not painted.
      EXPECT_GT(CountNear(gifts, r, Hex(0xF6C64A), 8), r.width * r.height / 3) << path << " is not drawn";
    }
    const Rect banner = board->CurrentBanner()->Transform().WorldRect();
    EXPECT_TRUE(Inside(banner, boardRect)) << "the banner did not come to rest on the board";
    EXPECT_GT(CountNear(gifts, banner, rendertest::kWhite, 40), 150) << "the banner's text is not drawn";

    // The fans task, once offered, and its panel opened: beside the board and
    // above the strip, clear of the right-hand buttons.
    sl::GameObject* widget = root.Find(game::MainUI::kFansTask);
    ASSERT_TRUE(g->StepUntil([&] { return widget->ActiveSelf(); }, 60 * 620));
    // Opened through the button, after the widget has been offered, so the texts measured below
    // belong to a real task. Its frame is captured apart from the two earlier ones.
    ASSERT_TRUE(g->driver->Click(root.Find("SafePanel/FansTask/fansTaskBtn")));
    g->Step(3);
    renderer->RenderFrame(*g->scene);
    PixelBuffer fans = renderer->CaptureFrame();
    if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
      renderer->SaveScreenshot((fs::path(shots) / "MainForm-fanstask.png").string());
    }
    const Rect button = rectOf("SafePanel/FansTask");
    const Rect open = rectOf(game::MainUI::kFansTaskOpen);
    EXPECT_TRUE(root.Find(game::MainUI::kFansTaskOpen)->ActiveInHierarchy());
    // The closed button and the open panel have to meet the same limits, so one loop checks both;
    // that they do not cover each other is checked after it.
    for (const Rect& r : {button, open}) {
      EXPECT_TRUE(Inside(r, screen));
      EXPECT_FALSE(Overlap(r, rectOf("SafePanel/GetMoneyLoop")));
      EXPECT_FALSE(Overlap(r, rectOf("SafePanel/RightBar/FriendsCircle")));
      EXPECT_FALSE(Overlap(r, rectOf("SafePanel/RightBar/Share")));
    }
    EXPECT_FALSE(Overlap(button, open));
    for (const char* path : {"fansTaskTitle", "fansTaskNeed", "fansTaskAward"}) {
      sl::GameObject* o = root.Find(std::string(game::MainUI::kFansTaskOpen) + "/" + path);
      ASSERT_NE(o, nullptr) << path;
      EXPECT_TRUE(Inside(o->Transform().WorldRect(), open)) << path;
      sl::Color32 c = o->GetComponent<sl::Text>()->GetColor().ToColor32();
      EXPECT_GT(CountNear(fans, o->Transform().WorldRect(), Color::Rgba(c.r, c.g, c.b), 30), 60) << path;
    }
  }
  // The game held a raw pointer to the renderer, so it lives in the inner scope and is gone before
  // the renderer is released here.
  renderer.reset();
}


// Frames are painted only where they changed. Played for a while (the figure
// idling, income ticking, an item upgraded, gifts on the board, a form opened
// over the main form and closed), every frame must look exactly as the same
// frame painted whole.
TEST_F(MainForm, EveryFramePaintedInPartsLooksAsPaintedWhole) {
  rendertest::UseHeadlessDrivers();
  sl::render::RendererOptions renderOptions;
  renderOptions.contentRoot = (suiteDir->path / "content").string();
  auto renderer = sl::render::Renderer::CreateOffscreen(renderOptions);
  ASSERT_NE(renderer, nullptr);
  {
    auto g = Boot(renderer.get());
    ASSERT_TRUE(g->MainUp());
    int frames = 0, inParts = 0;
    // Steps the game once per frame and draws the same scene twice, first as the renderer chooses
    // and then whole, with no step in between. Since the whole picture is the last one drawn, the
    // next partial frame builds on a correct one and a fault is reported in the frame that caused
    // it.
    auto play = [&](int n, const std::string& what) {
      for (int i = 0; i < n; ++i) {
        g->Step();
        renderer->RenderFrame(*g->scene);
        // Read before the second drawing, which would replace it with the share of the whole
        // repaint.
        const double share = renderer->LastPaintedShare();
        const PixelBuffer parts = renderer->CaptureFrame();
        renderer->RepaintWhole();
        renderer->RenderFrame(*g->scene);
        const PixelBuffer whole = renderer->CaptureFrame();
        ++frames;
        // A share of 1 is the full screen; anything less counts as painted in parts for the check
        // at the end of the test.
        if (share < 1.0) ++inParts;
        if (parts.rgba == whole.rgba) continue;
        int differ = 0;
        // Counts pixels, four bytes apart, by red, green and blue. The comparison above includes
        // alpha, so a difference in alpha alone fails with a count of 0.
        for (size_t k = 0; k < parts.rgba.size(); k += 4) differ += parts.rgba[k] != whole.rgba[k] ||
                                                                   parts.rgba[k + 1] != whole.rgba[k + 1] ||
                                                                   parts.rgba[k + 2] != whole.rgba[k + 2];
        ADD_FAILURE() << what << ", frame " << i << ": " << differ << " pixels differ (painted " << share
                      << " of the screen)";
        if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
          fs::create_directories(shots);
          sl::render::SavePng(parts, (fs::path(shots) / "PartialPaint-parts.png").string());
          sl::render::SavePng(whole, (fs::path(shots) / "PartialPaint-whole.png").string());
        }
        // ADD_FAILURE does not leave the lambda, so the result does: the caller's ASSERT stops at
        // the first bad frame, and the two saved pictures show that frame.
        return false;
      }
      return true;
    };
    ASSERT_TRUE(play(40, "idle on the main form"));

    game::ToolsComponent* tools = game::MainGame::Tools();
    ASSERT_NE(tools, nullptr);
    // A very large sum, so the item can be paid for without looking up its cost.
    ASSERT_TRUE(tools->ChangePlayerCoin(true, game::CoinAmount(9.99f, 30.f)));
    game::GetMoneyCell* cell = nullptr;
    for (game::GetMoneyCell* c : g->StripCells()) {
      sl::GameObject* lock = c->Owner().FindChildRecursive("Lock");
      // Takes the first unlocked item that lies wholly on the screen, so that the tap on it can
      // land.
      if (!(lock && lock->ActiveInHierarchy()) && Inside(c->Owner().Transform().WorldRect(), Rect(0, 0, 720, 1280))) {
        cell = c;
        break;
      }
    }
    ASSERT_NE(cell, nullptr) << "no unlocked item in view";
    ASSERT_TRUE(g->driver->Click(&cell->Owner())) << "something lies over the item";
    ASSERT_TRUE(play(20, "an item upgraded"));

    game::MessageBoardUI* board = g->Board();
    ASSERT_NE(board, nullptr);
    g->Refresh({10});
    board->CreateGift(game::GiftType::smallGift1);
    board->CreateGift(game::GiftType::smallGift2);
    ASSERT_TRUE(play(40, "gifts on the board, the banner sliding in"));

    // The opening form changes the picture over many frames, and the play after closing covers
    // what is uncovered again: old pixels left behind would show up in either.
    ASSERT_TRUE(g->driver->Click(g->At("SafePanel/BottomBar/Career")));
    ASSERT_TRUE(play(40, "the career review opening over the main form"));
    game::UIExtension::CloseUIForm(g->UI(), game::UIType::CareerReviewUI);
    ASSERT_TRUE(play(30, "the career review closed"));
    // Guards against a renderer that passes by repainting everything. The runs add up to 170
    // frames, so more than 85 must have been painted in parts.
    EXPECT_GT(inParts, frames / 2) << "most frames are painted whole";
  }
  renderer.reset();
}

}  // namespace
