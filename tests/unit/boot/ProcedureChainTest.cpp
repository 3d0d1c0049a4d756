// The start-up chain from ProcedureStart to ProcedureMainGame, driven frame
// by frame with the parts that join it later scripted through the boot hooks:
// a scripted loading form, server time, preloading, login and record store
// answer the way the real ones do, by events at a later frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/boot/BootServices.h"
#include "game/boot/BootWiring.h"
#include "game/boot/GameSetup.h"
#include "game/ui/LoadingEvents.h"
#include "game/boot/LoginEvents.h"
#include "game/boot/LoginModule.h"
#include "game/boot/ProcedureBase.h"
#include "game/boot/ProcedureCheckVersion.h"
#include "game/boot/ProcedureInit.h"
#include "game/boot/ProcedureInitResources.h"
#include "game/boot/ProcedureLoadPlayerdata.h"
#include "game/boot/ProcedureLogin.h"
#include "game/boot/ProcedureMainGame.h"
#include "game/boot/ProcedurePreload.h"
#include "game/boot/ProcedureStart.h"
#include "game/server/ServerEvents.h"
#include "game/shell/Constant.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeEvents.h"
#include "game/story/AVGUIModule.h"
#include "platform/framework/Base.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Localization.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/framework/Settings.h"
#include "platform/scene/Scene.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using game::BootServices;
using game::IdType;
using game::MainGame;

// Fixture for the whole chain. The hooks capture this and read the flags and maps below each time
// they are called, so a test may set them before StartGame or change them while the chain runs.
// Left as they are, the members describe a new player for whom every service answers.
class BootChain : public ::testing::Test {
 protected:
  // The hooks are in place before GameSetup::Start runs, which leaves room between construction
  // and StartGame for a test to replace or clear one of them.
  BootChain() {
    game.rt().Emplace<sl::Scene>(game.rt());
    boot = &game.rt().Emplace<BootServices>();
    Script();
  }
  // The handlers added in StartGame capture this, so they must be gone before the fixture is. The
  // body of a destructor runs before the members are destroyed, so the runtime and its event pool
  // are still alive here.
  ~BootChain() override {
    if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  }

  // Builds the event in place and fires it with the fixture as sender. Tests step at least one
  // frame after posting before they look at the effect.
  template <class E, class... A>
  void Post(A&&... args) {
    MainGame::Event()->Fire(std::make_shared<E>(std::forward<A>(args)...), this);
  }

  // Every hook answers like the part it stands for, and notes the call.
  void Script() {
    auto& b = *boot;
    b.OpenLoadingForm = [this] {
      calls.push_back("OpenLoadingForm");
      Post<game::LoadingUIOpenEventArgs>();  // a new loading form reports itself
    };
    b.CloseLoadingForm = [this] { calls.push_back("CloseLoadingForm"); };
    b.OpenUIForm = [this](int type) { calls.push_back("Open:" + std::to_string(type)); };
    b.InitSDK = [this](const std::string& json) { calls.push_back("InitSDK:" + json); };
    b.DeviceUniqueIdentifier = [] { return std::string("device-7f3a"); };
    // With timeAnswers off the call is still noted but nothing comes back, which holds the chain
    // in ProcedureStart until a test posts the success event itself.
    b.SyncServerTime = [this] {
      calls.push_back("SyncServerTime");
      if (timeAnswers) Post<game::TimeSyncSuccessEventArgs>();
    };
    b.CurrentTimeText = [] { return std::string("2026-01-01 08:00:00"); };
    b.IsShowLoginUI = [this] { return showLoginUI; };
    b.Platform = [this] { return platform; };
    b.StartPreload = [this] { calls.push_back("StartPreload"); };
    b.IsPreloadComplete = [this] { return preloadDone; };
    // Keeps the requested types in the order given, since the order is checked as well as the
    // content.
    b.GetDataFromServer = [this](const std::vector<int>& types) {
      fetched = types;
      calls.push_back("GetDataFromServer");
      if (storeAnswers) Post<game::GetDataSuccessEventArgs>();
    };
    // Shares `held` with NewRecord below: a type counts as present from the moment it is created,
    // so a later question about it gets yes.
    b.HasRecord = [this](int type) { return held.count(type) != 0; };
    b.NewRecord = [this](int type) {
      calls.push_back("New:" + std::to_string(type));
      held.insert(type);
    };
    b.SaveRecord = [this](int type) { calls.push_back("Save:" + std::to_string(type)); };
    b.SaveName = [this](const std::string& name) { calls.push_back("SaveName:" + name); };
    b.StartSyncData = [this] { calls.push_back("StartSyncData"); };
    b.RandomFakeName = [] { return std::string("林小星"); };
    // Tells a missing record from a missing value. Without record 1 there is no answer at all;
    // with it, an id that was never set reads as 0. A new player therefore has IsFirstInGame 0
    // once record 1 exists.
    b.GetPlayerInt = [this](IdType id) -> std::optional<int> {
      if (!held.count(1)) return std::nullopt;
      auto it = ints.find(id);
      return it == ints.end() ? 0 : it->second;
    };
    // Stores the value, so later reads see it, and writes both flags into the note. Id 1055 set to
    // 4 with save but without notify becomes "Set:1055=4:save"; the exact text thus also proves
    // that no event was asked for.
    b.ChangePlayerInt = [this](IdType id, int value, bool save, bool notify) {
      ints[id] = value;
      calls.push_back("Set:" + std::to_string(static_cast<int>(id)) + "=" + std::to_string(value) +
                      (save ? ":save" : "") + (notify ? ":notify" : ""));
    };
    // Texts are only noted, not stored; no hook here reads one back.
    b.ChangePlayerString = [this](IdType id, const std::string& value, bool save, bool notify) {
      calls.push_back("SetText:" + std::to_string(static_cast<int>(id)) + "=" + value + (save ? ":save" : "") +
                      (notify ? ":notify" : ""));
    };
    b.InitTools = [this] { calls.push_back("InitTools"); };
    b.InitRedDots = [this] { calls.push_back("InitRedDots"); };
    b.InitStamina = [this] { calls.push_back("InitStamina"); };
    b.InitGameTasks = [this] { calls.push_back("InitGameTasks"); };
    b.PrepareTaskRecord = [this] { calls.push_back("PrepareTaskRecord"); };
  }

  // Call it after the flags, records and hooks of the case are set. A failed ASSERT in here leaves
  // only this helper, not the test that called it.
  void StartGame() {
    game::GameSetupOptions options;
    options.dataDirectory = game.dir().str();
    options.connectAvailableParts = false;  // only the scripted hooks
    ASSERT_TRUE(game::GameSetup::Start(game.rt(), options));
    // Subscribed with the fixture as owner, which is the key the destructor uses to remove both
    // handlers at once.
    MainGame::Event()->Subscribe(game::LoadingUIChangeProgressEventArgs::EventId(), this,
                                 [this](const sl::GameEventArgs& e) {
                                   progress.push_back(
                                       static_cast<const game::LoadingUIChangeProgressEventArgs&>(e).Progress);
                                 });
    MainGame::Event()->Subscribe(game::LoginUICloseEventArgs::EventId(), this,
                                 [this](const sl::GameEventArgs&) { ++loginCloses; });
  }

  // Gives an empty string when there is no current procedure or it is not a ProcedureBase, as
  // dynamic_cast yields null in both cases.
  std::string Current() const {
    auto* p = dynamic_cast<game::ProcedureBase*>(MainGame::Procedure()->CurrentProcedure());
    return p ? p->ShortName() : "";
  }

  // Steps frame by frame, noting each procedure met, until `target` is
  // current or `limit` frames have passed. The login server answers a login
  // request, when told to, in the frame after it was sent.
  bool StepUntil(const std::string& target, int limit = 200) {
    // The target is tested before each step, so nothing is stepped when it is already current, and
    // a wait that fails has run exactly `limit` frames. Tests use that to show that the chain
    // stays put.
    for (int i = 0; i < limit && Current() != target; ++i) {
      // loginPosted keeps this to one answer per test, however many frames the chain spends in
      // ProcedureLogin or how often this helper is called.
      if (Current() == "ProcedureLogin" && loginAnswers && !loginPosted && LoginWasSent()) {
        Post<game::LoLoginSuccessEventArgs>();
        loginPosted = true;
      }
      game.Step();
      // Adds a name only when it differs from the last one, so many frames in one procedure leave
      // one entry. Frames run directly through game.Step are not noted here.
      if (visited.empty() || visited.back() != Current()) visited.push_back(Current());
    }
    return Current() == target;
  }
  // Two signs count as a login on its way. The silent path leaves a login name in LoginModule; on
  // the path with a form the name stays empty, so the opening of form 3 or 43 stands for the
  // player's login.
  bool LoginWasSent() {
    auto* modules = MainGame::Module();
    auto* login = modules ? modules->GetModule<game::LoginModule>() : nullptr;
    bool formOpened = std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
      return c == "Open:3" || c == "Open:43";
    });
    return (login && !login->LastLoginName().empty()) || formOpened;
  }
  // Position of the first matching call, or calls.size() when there is none. Comparing with
  // calls.size() therefore asks whether a call was made. An absent call sorts after every noted
  // one, so an order check needs its own check that the second call is there.
  size_t IndexOf(const std::string& call) const {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }

  // Declared before `game` so that it is constructed first and destroyed last, and outlives the
  // runtime whose lines it collects.
  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  // Points at the object created inside the runtime, which owns it; valid as long as `game` is.
  BootServices* boot = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> visited;
  std::vector<float> progress;
  std::vector<int> fetched;
  // Record types the player already has. Empty means a new player, and the tests for a returning
  // player fill in 1 to 10.
  std::set<int> held;
  std::map<IdType, int> ints;
  int loginCloses = 0;
  bool showLoginUI = false;
  int platform = -100;
  // This flag and the next three let each outside part answer at once. A test turns one off to
  // hold the chain at the step that depends on it, then releases it by setting the flag or posting
  // the event.
  bool preloadDone = true;
  bool timeAnswers = true;
  bool storeAnswers = true;
  bool loginAnswers = true;
  bool loginPosted = false;
};

// Rounds to two decimals by adding a half and cutting off, which suits the non-negative progress
// values: 0.989999 becomes 99.4999, then 99, then 0.99. Dividing the whole number by 100 gives the
// same float as the literal, so whole vectors can be compared with ==.
std::vector<float> Rounded(const std::vector<float>& values) {
  std::vector<float> out;
  for (float v : values) out.push_back(static_cast<float>(static_cast<int>(v * 100.0f + 0.5f)) / 100.0f);
  return out;
}

// Leaves `held` and `ints` empty, so all ten records must be created and IsFirstInGame reads as 0.
TEST_F(BootChain, NewPlayerOnTheSilentPathReachesTheFirstStory) {
  StartGame();
  EXPECT_EQ(Current(), "ProcedureStart");
  ASSERT_TRUE(StepUntil("ProcedureMainGame"));
  game.Step(3);

  // ProcedureInitResources is on the path because the resource mode is left untouched;
  // ResourceModes below shows that this way belongs to the package mode.
  EXPECT_EQ(visited, (std::vector<std::string>{"ProcedureStart", "ProcedureInit", "ProcedureInitResources",
                                               "ProcedurePreload", "ProcedureLogin", "ProcedureLoadPlayerdata",
                                               "ProcedureMainGame"}));
  // One loading form from launch to the main game.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenLoadingForm"), 1);
  EXPECT_LT(IndexOf("InitSDK:"), IndexOf("SyncServerTime"));
  EXPECT_TRUE(log.Has("与服务器同步时间成功！当前时间：2026-01-01 08:00:00"));
  EXPECT_TRUE(log.Has("资源初始化成功！"));
  EXPECT_TRUE(log.Has("单机模式"));

  // The silent login used the device's identifier.
  auto* login = MainGame::Module()->GetModule<game::LoginModule>();
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->LastLoginName(), "device-7f3a");
  EXPECT_EQ(loginCloses, 1);
  // The request is not in numeric order: 6 comes before 4 and 7 before 5. The records are created
  // in this same order further down.
  EXPECT_EQ(fetched, (std::vector<int>{1, 2, 3, 6, 4, 7, 5, 8, 9, 10}));

  // Every record created in order; the player record gets its name before its save.
  std::vector<std::string> records;
  // rfind with position 0 is a test for a prefix. "Save" has no colon here so that it catches both
  // the "Save:" and the "SaveName:" notes.
  for (const auto& c : calls) {
    if (c.rfind("New:", 0) == 0 || c.rfind("Save", 0) == 0 || c.rfind("SetText:", 0) == 0) records.push_back(c);
  }
  EXPECT_EQ(records, (std::vector<std::string>{"New:1", "SetText:1012=林小星:save:notify", "SaveName:林小星", "Save:1",
                                               "New:2",  "Save:2", "New:3", "Save:3", "New:6", "Save:6",
                                               "New:4",  "Save:4", "New:7", "Save:7", "New:5", "Save:5",
                                               "New:8",  "Save:8", "New:9", "Save:9", "New:10", "Save:10"}));
  EXPECT_EQ(MainGame::Scene()->ActiveSceneName(), "Assets/GameResources/Scenes/RenWuChangJing.scene.json");

  // IsFirstInGame 0: the story, not the main form.
  auto* story = MainGame::Module()->GetModule<game::AVGUIModule>();
  ASSERT_NE(story, nullptr);
  EXPECT_TRUE(story->IsStandInStoryOpen());
  // An index equal to calls.size() means the form was never opened: neither the main form 4 nor
  // the board 17.
  EXPECT_EQ(IndexOf("Open:4"), calls.size());
  EXPECT_EQ(IndexOf("Open:17"), calls.size());

  // The exact list matters, with order and repeats. The silent path passes 0.4 and reaches 1.0
  // only at the end, unlike the path with a login form.
  EXPECT_EQ(Rounded(progress), (std::vector<float>{0.05f, 0.1f, 0.2f, 0.4f, 0.8f, 0.99f, 1.0f}));

  // The bar's end closes the loading screen; the story can be finished.
  Post<game::LoadingUIProgressCompleteEventArgs>();
  // The scripted loading form has no bar of its own, so the test posts the bar's completion and
  // this frame lets the chain react to it.
  game.Step();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CloseLoadingForm"), 1);
  EXPECT_TRUE(story->FinishStandInStory());
  EXPECT_FALSE(story->IsStandInStoryOpen());

  // Language and variant.
  EXPECT_EQ(MainGame::Localization()->GetLanguage(), sl::Language::ChineseSimplified);
  EXPECT_EQ(MainGame::Setting()->GetString(game::Constant::Setting::Language), "ChineseSimplified");
  EXPECT_EQ(MainGame::Resource()->CurrentVariant(), "zh-cn");
}

// Uses a returning player with every record present, so no creation or saving of records mixes
// into the calls that are compared.
TEST_F(BootChain, MainGameSetsUpEverythingInItsFixedOrder) {
  held = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ints[IdType::IsFirstInGame] = 1;
  StartGame();
  ASSERT_TRUE(StepUntil("ProcedureMainGame"));
  auto* main = MainGame::Procedure()->GetProcedure<game::ProcedureMainGame>();
  const std::vector<std::string> expected{
      "ToolsComponent.Init",          "RedDotManager.Init",
      "StaminaManager.Init",          "GameTaskComponent.Init",
      "FriendSystemComponent.Init",   "RankListComponent.Init",
      "MainGameSceneModule.Init",     "CoinModule.Init",
      "RenQiModule.Init",             "LoopCellModule.Init",
      "ScheduleModule.InitProfile",   "ChangeClothesModule.InitProfile",
      "AVGUIModule.Init",             "BigEventsModule.Init",
      "PlayerModule.Init",            "FriendCircleModule.Init",
      "MQHAnaDataModule.InitModuleData", "TaskProfile",
      "MainGameSceneModule.ShowMainGameBG", "MainGameSceneModule.ShowMainGameCharacterModel",
      "GetSvrDataComponent.StartSyncData", "progress 0.99"};
  // Compares the steps that really ran, then the declared list, with the same literal. Adding,
  // removing or moving a step means changing `expected` too.
  EXPECT_EQ(main->StepsRun(), expected);
  EXPECT_EQ(game::ProcedureMainGame::InitStepNames(), expected);
  // The hooks behind the steps ran in that order too.
  std::vector<std::string> hooks;
  for (const auto& c : calls) {
    // "InitSDK:" shares the prefix but is called before the server time is asked for, long before
    // the main game, so it is kept out of the list.
    if (c.rfind("Init", 0) == 0 && c != "InitSDK:") hooks.push_back(c);
    if (c == "PrepareTaskRecord" || c == "StartSyncData") hooks.push_back(c);
  }
  EXPECT_EQ(hooks, (std::vector<std::string>{"InitTools", "InitRedDots", "InitStamina", "InitGameTasks",
                                             "PrepareTaskRecord", "StartSyncData"}));
  EXPECT_FALSE(log.Has("is not registered"));
}

// One tutorial step and what entering the main game must do with it.
struct GuideCase {
  int guide;
  bool setBack;  // 5 becomes 4, saved, without an event
  bool board;    // the schedule board opens over the first form
};

// Joins the fixture with a parameter, so the cases run with the same scripted hooks as the plain
// tests.
class ReturningPlayer : public BootChain, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(ReturningPlayer, CreatesNothingOpensTheMainFormAndTheBoardByTutorialStep) {
  const GuideCase c = GetParam();
  held = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // IsFirstInGame 1 leads to the main form instead of the story; the guide id alone then decides
  // about the board.
  ints = {{IdType::IsFirstInGame, 1}, {IdType::CurrentGuideId, c.guide}};
  StartGame();
  ASSERT_TRUE(StepUntil("ProcedureMainGame"));
  game.Step(2);
  // No note may begin with "New:" or "Save". Setting back the guide id does not clash with this,
  // since its note begins with "Set:".
  for (const auto& call : calls) {
    EXPECT_NE(call.rfind("New:", 0), 0u) << call;
    EXPECT_NE(call.rfind("Save", 0), 0u) << call;
  }
  EXPECT_LT(IndexOf("Open:4"), calls.size());
  EXPECT_FALSE(MainGame::Module()->GetModule<game::AVGUIModule>()->IsStandInStoryOpen());
  // Both sides are truth values, so the case fails when the call is missing and also when it is
  // made without being expected. For guide 5 the stored id ends as 4; for guide 7 it stays 7.
  EXPECT_EQ(IndexOf("Set:1055=4:save") < calls.size(), c.setBack);
  EXPECT_EQ(ints[IdType::CurrentGuideId], c.setBack ? 4 : c.guide);
  EXPECT_EQ(IndexOf("Open:17") < calls.size(), c.board);
  if (c.board) {
    EXPECT_LT(IndexOf("Open:4"), IndexOf("Open:17"));
  }
  // The id must be corrected before the board opens, or the board would open while the guide still
  // stood at 5.
  if (c.setBack) {
    EXPECT_LT(IndexOf("Set:1055=4:save"), IndexOf("Open:17"));
  }
}

// The values sit on both sides of each border: 1 gives no board and 2 does, 7 still does and 8 no
// longer. 5 is the one tested value that is set back.
INSTANTIATE_TEST_SUITE_P(TutorialSteps, ReturningPlayer,
                         ::testing::Values(GuideCase{0, false, false}, GuideCase{1, false, false},
                                           GuideCase{2, false, true}, GuideCase{4, false, true},
                                           GuideCase{5, true, true}, GuideCase{7, false, true},
                                           GuideCase{8, false, false}));

// Shows that the two choices are independent: IsFirstInGame 0 picks the story, while guide 5 is
// still set back to 4 and still opens the board.
TEST_F(BootChain, NewPlayerInTheTutorialGetsTheStoryAndTheBoard) {
  ints = {{IdType::IsFirstInGame, 0}, {IdType::CurrentGuideId, 5}};
  StartGame();
  ASSERT_TRUE(StepUntil("ProcedureMainGame"));
  game.Step(2);
  EXPECT_TRUE(MainGame::Module()->GetModule<game::AVGUIModule>()->IsStandInStoryOpen());
  EXPECT_EQ(IndexOf("Open:4"), calls.size());
  EXPECT_LT(IndexOf("Set:1055=4:save"), IndexOf("Open:17"));
}

// A platform value and the note left by the login form it must open.
struct LoginFormCase {
  int platform;
  const char* form;
};

class LoginFormPath : public BootChain, public ::testing::WithParamInterface<LoginFormCase> {};

TEST_P(LoginFormPath, BarRunsToTheEndThenTheLoginFormAndASecondLoadingForm) {
  showLoginUI = true;
  platform = GetParam().platform;
  held = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ints[IdType::IsFirstInGame] = 1;
  // Without this, StepUntil would post the login's success as soon as the form had opened, and the
  // checks in between would have nothing to wait on.
  loginAnswers = false;
  StartGame();
  ASSERT_TRUE(StepUntil("ProcedureLogin"));
  game.Step(3);
  // No login form before the bar has reached its end.
  EXPECT_EQ(IndexOf(GetParam().form), calls.size());
  Post<game::LoadingUIProgressCompleteEventArgs>();
  game.Step();
  ASSERT_LT(IndexOf("CloseLoadingForm"), calls.size());
  EXPECT_LT(IndexOf("CloseLoadingForm"), IndexOf(GetParam().form));
  // An empty name shows that the silent login with the device's identifier was not used on this
  // path.
  EXPECT_EQ(MainGame::Module()->GetModule<game::LoginModule>()->LastLoginName(), "");
  game.Step(5);
  EXPECT_EQ(Current(), "ProcedureLogin");  // no login yet

  // The form is already noted in `calls`, so LoginWasSent holds and the next StepUntil posts the
  // answer before its first step.
  loginAnswers = true;
  ASSERT_TRUE(StepUntil("ProcedureMainGame"));
  game.Step(2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenLoadingForm"), 2);
  EXPECT_EQ(loginCloses, 1);
  // The bar runs from 0.2 to 1.0 before the login form, and the second loading form goes on at
  // 0.8. The 0.4 of the silent path does not occur.
  EXPECT_EQ(Rounded(progress), (std::vector<float>{0.05f, 0.1f, 0.2f, 1.0f, 0.8f, 0.99f}));
}

INSTANTIATE_TEST_SUITE_P(Platforms, LoginFormPath,
                         ::testing::Values(LoginFormCase{-100, "Open:3"}, LoginFormCase{-98, "Open:3"},
                                           LoginFormCase{0, "Open:43"}, LoginFormCase{1, "Open:43"},
                                           LoginFormCase{100, "Open:43"}));

// Withholds all four answers and then gives them one by one. After each, the chain must move on to
// the next wait and stay there.
TEST_F(BootChain, EachStepWaitsForItsConditionOnly) {
  timeAnswers = false;
  preloadDone = false;
  loginAnswers = false;
  storeAnswers = false;
  StartGame();
  EXPECT_FALSE(StepUntil("ProcedureInit", 30));
  EXPECT_EQ(Current(), "ProcedureStart");
  EXPECT_EQ(Rounded(progress), (std::vector<float>{0.05f}));  // the bar stays at 0.05
  // A later answer of the time service: on it goes, to the preloading, and waits.
  Post<game::TimeSyncSuccessEventArgs>();
  EXPECT_FALSE(StepUntil("ProcedureLogin", 30));
  EXPECT_EQ(Current(), "ProcedurePreload");
  EXPECT_EQ(MainGame::Module()->ModuleCount(), 0u);  // nothing registered before the end of preloading
  preloadDone = true;
  game.Step(2);
  EXPECT_EQ(Current(), "ProcedureLogin");
  EXPECT_EQ(MainGame::Module()->ModuleCount(), 17u);
  // Steps the game directly, so the login answer built into StepUntil plays no part and only the
  // event posted below can move the chain on.
  game.Step(30);
  EXPECT_EQ(Current(), "ProcedureLogin");
  Post<game::LoLoginSuccessEventArgs>();
  game.Step(2);
  EXPECT_EQ(Current(), "ProcedureLoadPlayerdata");
  game.Step(30);
  EXPECT_EQ(Current(), "ProcedureLoadPlayerdata");
  Post<game::GetDataSuccessEventArgs>();
  EXPECT_TRUE(StepUntil("ProcedureMainGame", 5));
}

// Withholding the records keeps the chain in ProcedureLoadPlayerdata while a foreign scene loads,
// so its success flag can be examined there.
TEST_F(BootChain, ASceneLoadOfAnotherSceneIsNotTheMainScene) {
  storeAnswers = false;
  held = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  StartGame();
  ASSERT_TRUE(StepUntil("ProcedureLoadPlayerdata"));
  MainGame::Scene()->LoadScene("Assets/GameResources/Scenes/Other.scene.json");
  game.Step(5);
  auto* load = MainGame::Procedure()->GetProcedure<game::ProcedureLoadPlayerdata>();
  EXPECT_FALSE(load->LoadSceneSuccess());
  Post<game::GetDataSuccessEventArgs>();
  ASSERT_TRUE(StepUntil("ProcedureMainGame", 5));
}

// `unset` is a plain function pointer, so the lambdas in the table must not capture anything.
// `stuckIn` is the procedure where the chain must stop and `line` is what it must log there.
struct WaitCase {
  const char* name;
  void (*unset)(BootServices&);
  const char* stuckIn;
  const char* line;
};

class WaitingStep : public BootChain, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitingStep, LogsWhatItWaitsFor) {
  // Clears the hook after the fixture has set it and before the start. StartGame does not connect
  // the available parts, so nothing fills it again.
  GetParam().unset(*boot);
  StartGame();
  EXPECT_FALSE(StepUntil("ProcedureMainGame", 60));
  EXPECT_EQ(Current(), GetParam().stuckIn);
  EXPECT_TRUE(log.Has(GetParam().line, sl::LogLevel::Info)) << GetParam().line;
  EXPECT_EQ(log.CountOf(GetParam().line), 1);  // once, not every frame
}

// Each case clears one hook and leaves the others answering, so the chain gets as far as the
// procedure that needs it. The last argument names the cases; googletest accepts only letters,
// digits and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(
    Hooks, WaitingStep,
    ::testing::Values(
        WaitCase{"LoadingForm", [](BootServices& b) { b.OpenLoadingForm = nullptr; }, "ProcedureStart",
                 "ProcedureStart: waiting for the loading screen"},
        WaitCase{"ServerTime", [](BootServices& b) { b.SyncServerTime = nullptr; }, "ProcedureStart",
                 "ProcedureStart: waiting for the server time"},
        WaitCase{"Preload", [](BootServices& b) { b.IsPreloadComplete = nullptr; }, "ProcedurePreload",
                 "ProcedurePreload: waiting for the preloading"},
        WaitCase{"DeviceId", [](BootServices& b) { b.DeviceUniqueIdentifier = nullptr; }, "ProcedureLogin",
                 "ProcedureLogin: waiting for the login (there is no device identifier)"},
        WaitCase{"Records", [](BootServices& b) { b.GetDataFromServer = nullptr; }, "ProcedureLoadPlayerdata",
                 "ProcedureLoadPlayerdata: waiting for the player records"}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// `path` lists the procedures from the start up to and including ProcedurePreload.
struct ModeCase {
  const char* name;
  sl::ResourceMode mode;
  std::vector<std::string> path;
  const char* line;
};

class ResourceModes : public BootChain, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ResourceModes, InitChoosesTheWayToThePreloading) {
  // Set before the start, because ProcedureInit picks the next procedure by this mode.
  MainGame::Resource()->SetMode(GetParam().mode);
  StartGame();
  ASSERT_TRUE(StepUntil("ProcedurePreload"));
  EXPECT_EQ(visited, GetParam().path);
  EXPECT_TRUE(log.Has(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ResourceModes,
    ::testing::Values(
        ModeCase{"Editor", sl::ResourceMode::Editor, {"ProcedureStart", "ProcedureInit", "ProcedurePreload"}, "编辑器模式"},
        ModeCase{"Package",
                 sl::ResourceMode::Package,
                 {"ProcedureStart", "ProcedureInit", "ProcedureInitResources", "ProcedurePreload"},
                 "单机模式"},
        ModeCase{"Updatable",
                 sl::ResourceMode::Updatable,
                 {"ProcedureStart", "ProcedureInit", "ProcedureCheckVersion", "ProcedurePreload"},
                 "可更新模式"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(BootChain, PackagedResourcesThatCannotInitialiseKeepTheChainWaiting) {
  // With the content folder gone, the initialisation of the packaged resources cannot succeed, and
  // the chain must log a wait and not go on.
  std::filesystem::remove_all(MainGame::Resource()->ContentRoot());
  StartGame();
  EXPECT_FALSE(StepUntil("ProcedurePreload", 30));
  EXPECT_EQ(Current(), "ProcedureInitResources");
  EXPECT_TRUE(log.Has("ProcedureInitResources: waiting for the packaged resources"));
}

// A stored setting and a current language before the start, and whether the start must write the
// settings file.
struct LanguageCase {
  const char* name;
  const char* stored;  // null: no setting
  sl::Language current;
  bool saved;  // the language had to change, so the settings are written
};

class LanguageAtStart : public BootChain, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageAtStart, IsAlwaysSimplifiedChineseOutsideDevelopment) {
  auto* settings = MainGame::Setting();
  // Changes the setting in memory only; it is not saved here, which the check of the file at the
  // end relies on.
  if (GetParam().stored) settings->SetString(game::Constant::Setting::Language, GetParam().stored);
  MainGame::Localization()->SetLanguage(GetParam().current);
  StartGame();
  ASSERT_TRUE(StepUntil("ProcedureInit"));
  EXPECT_EQ(MainGame::Localization()->GetLanguage(), sl::Language::ChineseSimplified);
  EXPECT_EQ(settings->GetString(game::Constant::Setting::Language), "ChineseSimplified");
  EXPECT_EQ(MainGame::Resource()->CurrentVariant(), "zh-cn");
  EXPECT_TRUE(log.Has("Init language settings complete, current language is 'ChineseSimplified'."));
  EXPECT_TRUE(log.Has("Init current variant complete."));
  // What was stored reaches the settings file.
  sl::Settings reread(settings->FilePath());
  // A second Settings object on the same path sees what is on disk, not what is in memory. For
  // StoredChinese nothing was written, so the key reads as empty there although the live settings
  // hold "ChineseSimplified".
  reread.Load();
  EXPECT_EQ(reread.GetString(game::Constant::Setting::Language), GetParam().saved ? "ChineseSimplified" : "");
}

// The write depends on the stored setting, not on the current language: StoredEnglish is saved
// although Chinese is already current, while StoredChinese is not saved although English is.
INSTANTIATE_TEST_SUITE_P(
    Settings, LanguageAtStart,
    ::testing::Values(LanguageCase{"NoSetting", nullptr, sl::Language::Unspecified, true},
                      LanguageCase{"StoredEnglish", "English", sl::Language::ChineseSimplified, true},
                      LanguageCase{"Unreadable", "not-a-language", sl::Language::Korean, true},
                      LanguageCase{"StoredChinese", "ChineseSimplified", sl::Language::English, false}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// In editor mode the start takes the editor's language, leaves the variant "dev" alone and stores
// no language setting.
TEST_F(BootChain, DevelopmentRunKeepsTheChosenLanguageAndVariant) {
  MainGame::Resource()->SetMode(sl::ResourceMode::Editor);
  MainGame::Base()->SetEditorLanguage(sl::Language::English);
  MainGame::Resource()->SetCurrentVariant("dev");
  StartGame();
  ASSERT_TRUE(StepUntil("ProcedurePreload"));
  EXPECT_EQ(MainGame::Localization()->GetLanguage(), sl::Language::English);
  EXPECT_EQ(MainGame::Resource()->CurrentVariant(), "dev");
  EXPECT_FALSE(MainGame::Setting()->HasSetting(game::Constant::Setting::Language));
}

// EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare pointers. Japanese
// gets the same variant as simplified Chinese.
TEST(ProcedureVariants, ByLanguage) {
  EXPECT_STREQ(game::ProcedureStart::VariantOf(sl::Language::ChineseSimplified), "zh-cn");
  EXPECT_STREQ(game::ProcedureStart::VariantOf(sl::Language::ChineseTraditional), "zh-tw");
  EXPECT_STREQ(game::ProcedureStart::VariantOf(sl::Language::English), "en-us");
  EXPECT_STREQ(game::ProcedureStart::VariantOf(sl::Language::Korean), "ko-kr");
  EXPECT_STREQ(game::ProcedureStart::VariantOf(sl::Language::Japanese), "zh-cn");
}

// Asks freshly made procedures with no runtime behind them, so the answer must not depend on a
// running game.
TEST(ProcedureDialogs, NativeDialogsUntilTheLoginAndAgainWhileLoadingRecords) {
  EXPECT_TRUE(game::ProcedureStart().UseNativeDialog());
  EXPECT_TRUE(game::ProcedureInit().UseNativeDialog());
  EXPECT_TRUE(game::ProcedureCheckVersion().UseNativeDialog());
  EXPECT_TRUE(game::ProcedureInitResources().UseNativeDialog());
  EXPECT_TRUE(game::ProcedurePreload().UseNativeDialog());
  EXPECT_FALSE(game::ProcedureLogin().UseNativeDialog());
  EXPECT_TRUE(game::ProcedureLoadPlayerdata().UseNativeDialog());
  EXPECT_FALSE(game::ProcedureMainGame().UseNativeDialog());
}

TEST(GameSetupTest, AMissingComponentStopsTheStartWithItsName) {
  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  game::GameSetup::Install(game.rt(), {game.dir().str()});
  // Passing first with everything installed proves that the failure below comes from the one
  // component removed.
  ASSERT_TRUE(game::GameSetup::CheckStartupComponents());
  ASSERT_TRUE(game.rt().Get<sl::ComponentRegistry>().Remove<game::TaskComponent>());
  EXPECT_FALSE(game::GameSetup::CheckStartupComponents());
  EXPECT_TRUE(log.Has("the component TaskComponent is missing", sl::LogLevel::Fatal));
}

// Both names must be logged, so the check has to go on after the first missing component and not
// stop there.
TEST(GameSetupTest, WithoutTheFrameworkNothingStarts) {
  shelltest::LogCapture log;
  shelltest::GameRuntime bare(false);
  EXPECT_FALSE(game::GameSetup::Start(bare.rt(), {bare.dir().str()}));
  EXPECT_TRUE(log.Has("the component EventPool is missing", sl::LogLevel::Fatal));
  EXPECT_TRUE(log.Has("the component ProcedureManager is missing", sl::LogLevel::Fatal));
}

TEST(BootWiringTest, FillsOnlyTheHooksNobodySetFromThePartsThatAreThere) {
  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  auto& boot = game.rt().Emplace<BootServices>();
  bool ownTime = false;
  // Set before Connect; the flag proves afterwards that this hook was kept and not replaced.
  boot.SyncServerTime = [&] { ownTime = true; };
  game::GameSetup::Install(game.rt(), {game.dir().str()});
  game::BootWiring::Connect(boot);
  boot.SyncServerTime();
  EXPECT_TRUE(ownTime);
  // Calling an empty std::function throws, so the hooks are checked before they are used.
  ASSERT_TRUE(boot.IsShowLoginUI && boot.Platform);
  auto* platform = MainGame::Resolve<game::MainGamePlatform>();
  ASSERT_NE(platform, nullptr);
  // The fields change after Connect and the hooks must return the new values, so they have to read
  // the component on each call and not keep a copy.
  platform->IsShowLoginUI = false;
  platform->Platform = game::PlatformType::Android_Quovel;
  EXPECT_FALSE(boot.IsShowLoginUI());
  EXPECT_EQ(boot.Platform(), 1);
  ASSERT_TRUE(boot.HasRecord && boot.GetPlayerInt);
  EXPECT_FALSE(boot.HasRecord(1));
  // An empty optional, not 0: the wired hook must tell a missing record from a zero value, just as
  // the scripted one in BootChain does.
  EXPECT_FALSE(boot.GetPlayerInt(IdType::IsFirstInGame).has_value());  // no record yet
  // Parts that are not there leave their hooks empty, so the chain says it waits.
  EXPECT_FALSE(boot.OpenLoadingForm);
  EXPECT_FALSE(boot.StartPreload);
  // The device component is installed with the game, so its hooks are there.
  EXPECT_TRUE(boot.DeviceUniqueIdentifier && boot.InitSDK);
}

}  // namespace
