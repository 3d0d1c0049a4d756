// The whole start-up of a fresh install against the real local game server,
// with the shipped content, then a second run on the same data directory.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/boot/BootServices.h"
#include "game/boot/DeviceComponent.h"
#include "game/boot/LoadingUI.h"
#include "game/boot/GameSetup.h"
#include "game/ui/LoadingEvents.h"
#include "game/boot/LoginModule.h"
#include "game/boot/ProcedureBase.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/uimanager/UIManager.h"
#include "gameserver/GameServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/WebRequestManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UITestDriver.h"
#include "platform/store/KeyValueStore.h"
#include "game/ui/UGUIForm.h"

namespace {

namespace fs = std::filesystem;

// Boots the game headless on a new data folder and checks its way to the main game, by silent
// login or through either login form, and then what a second run finds. A test passes RunGame the
// folder, the server's address and its RunOptions; RunGame steps the game frame by frame, calls
// the test's hooks at the login form and in the main game, and returns what it saw as a RunResult.
// Two runs in a test are linked through the files in the folder and the server's database. The
// fixture starts the server before the test and stops it before the folder is deleted.
struct TempDir {
  TempDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("sl_startup_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempDir() {
    // Taking an error code keeps the removal from throwing, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// How a run logs in: silently with the device id, or through a login form
// that `atLoginForm` fills in and taps once it is up (it gets the form).
struct RunOptions {
  // When false the game logs in by itself and atLoginForm has nothing to wait for.
  bool showLoginUI = false;
  // Unset: the platform switch decides which login form is offered.
  std::function<bool()> offersTestLogin;
  // Called at most once per run, inside the frame loop; it may step the runtime itself.
  std::function<void(sl::Runtime&, sl::UITestDriver&, game::UGUIForm&)> atLoginForm;
  // Skipped when the run does not get to the main game, so a test that relies on it needs starting
  // values that fail its checks.
  std::function<void(sl::Runtime&)> atMainGame;
  // At 60 frames to the second this is about 333 seconds of game time, after which the run is
  // given up.
  long maxFrames = 20000;
};

struct RunResult {
  // One entry per change of procedure, in order: a procedure that lasts 500 frames is listed once,
  // and one entered again later is listed again.
  std::vector<std::string> visited;
  // The login form that came up (UIType value), 0 for none.
  int loginForm = 0;
  // Set only after atLoginForm has run and no login form can be found any more.
  bool loginFormClosed = false;
  int loadingFormsOpened = 0;
  // The bar of the loading form open right after the login, when it first showed.
  float barAfterLogin = -1.f;
  // The values as the loading events reported them, in order, repeats included.
  std::vector<float> progress;
  int accountId = 0;
  std::string deviceId;
  std::string playerName;
  bool reachedMainGame = false;
};

// One run of the game, headless, until ProcedureMainGame or the frame budget.
RunResult RunGame(const fs::path& data, const std::string& serverUrl, const RunOptions& run = {}) {
  RunResult result;
  sl::RuntimeOptions options;
  options.fixedDelta = 1.0 / 60.0;
  sl::Runtime runtime(options);
  sl::FrameworkOptions framework;
  framework.settingsPath = (data / "settings.json").string();
  framework.resources.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
  framework.resources.mode = sl::ResourceMode::Package;
  sl::InstallFramework(runtime, framework);
  runtime.Emplace<sl::Screen>(720, 1280);
  auto& scene = runtime.Emplace<sl::Scene>(runtime);
  runtime.Emplace<sl::UIInput>(runtime, scene);
  runtime.Emplace<sl::KeyValueStore>(runtime, (data / "playerdata.db").string());
  runtime.Emplace<sl::WebRequestManager>(runtime);

  game::GameSetupOptions setup;
  setup.dataDirectory = data.string();
  game::GameSetup::Install(runtime, setup);
  auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
  EXPECT_NE(platform, nullptr);
  // Without the platform object the game can't be pointed at the test server, so the run ends here
  // with an empty result.
  if (!platform) return result;
  EXPECT_TRUE(platform->SetServerUrl(platform->Platform, serverUrl));
  game::PlatformUtil::ResetCache();
  platform->IsShowLoginUI = run.showLoginUI;
  platform->IsUseSDK = false;
  if (run.offersTestLogin) game::BootServices::Current().OffersTestLogin = run.offersTestLogin;
  EXPECT_TRUE(game::GameSetup::Start(runtime, setup));
  sl::UITestDriver driver(scene);

  // Only the address of this variable matters: it is the key under which both subscriptions are
  // removed together at the end.
  int owner = 0;
  game::MainGame::Event()->Subscribe(game::LoadingUIChangeProgressEventArgs::EventId(), &owner,
                                     [&](const sl::GameEventArgs& e) {
                                       result.progress.push_back(
                                           static_cast<const game::LoadingUIChangeProgressEventArgs&>(e).Progress);
                                     });
  game::MainGame::Event()->Subscribe(game::LoadingUIOpenEventArgs::EventId(), &owner,
                                     [&](const sl::GameEventArgs&) { ++result.loadingFormsOpened; });
  auto* ui = game::MainGame::UI();
  // Besides finding the form, this notes its type in the result. The same lookup later tells that
  // the form has closed, when neither type is found.
  auto loginFormUp = [&]() -> game::UGUIForm* {
    for (game::UIType t : {game::UIType::LoginUITemp, game::UIType::LoginUI}) {
      if (auto* f = game::UIExtension::GetUIForm(*ui, t)) {
        result.loginForm = static_cast<int>(t);
        return f;
      }
    }
    return nullptr;
  };
  bool loggedInThroughForm = false;
  auto current = [] {
    auto* procedures = game::MainGame::Procedure();
    auto* p = procedures ? dynamic_cast<game::ProcedureBase*>(procedures->CurrentProcedure()) : nullptr;
    return p ? p->ShortName() : std::string("none");
  };
  for (long i = 0; i < run.maxFrames; ++i) {
    std::string now = current();
    // Recorded before the check below, so ProcedureMainGame itself becomes the last entry of a
    // successful run.
    if (result.visited.empty() || result.visited.back() != now) result.visited.push_back(now);
    if (now == "ProcedureMainGame") {
      result.reachedMainGame = true;
      break;
    }
    if (run.atLoginForm && !loggedInThroughForm) {
      // Waits until the form is fully opaque, so the hook does not tap while it is still fading
      // in.
      if (game::UGUIForm* form = loginFormUp(); form && form->Alpha() >= 1.f) {
        loggedInThroughForm = true;
        run.atLoginForm(runtime, driver, *form);
      }
    } else if (loggedInThroughForm && !result.loginFormClosed && !loginFormUp()) {
      result.loginFormClosed = true;
    }
    // The bar is read once: the starting -1 marks it as not yet read. If no loading form is loaded
    // in this frame, it stays -1 and the next frame looks again.
    if (result.loginFormClosed && result.barAfterLogin < 0.f) {
      for (sl::UIForm* f : ui->GetAllLoadedUIForms()) {
        if (auto* loading = f->LogicAs<game::LoadingUI>()) result.barAfterLogin = loading->CurProgress();
      }
    }
    runtime.Step();
    // The server answers in real time; give its thread a moment.
    if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A few more frames let work begun on entering the main game go on before the hook and the
  // readings.
  runtime.StepFrames(3);
  if (result.reachedMainGame && run.atMainGame) run.atMainGame(runtime);
  // If the store or the profile is absent, the id stays 0 or the name stays empty, and the tests'
  // checks fail on that.
  if (auto* store = game::MainGame::GetSvrData()) {
    result.accountId = store->AccountId;
    if (auto* profile = store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile)) {
      result.playerName = profile->GetStringValue(game::IdType::Name);
    }
  }
  if (auto* device = game::MainGame::Device()) result.deviceId = device->DeviceUniqueIdentifier();
  // Done before the shutdown, while the event pool is still there. The handlers hold references to
  // locals of this function and must not outlive it.
  game::MainGame::Event()->UnsubscribeOwner(&owner);
  game::GameSetup::Shutdown(runtime);
  return result;
}

class StartupPlayThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    gameserver::GameServerOptions o;
    // The database lies beside the client folder, not inside it, so both runs of a test meet the
    // same server records.
    o.databasePath = (dir.path / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(o);
    port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    fs::create_directories(dir.path / "client");
  }
  void TearDown() override {
    // The files must be let go before the TempDir member deletes the folder.
    if (server) server->Stop();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  // Declared first and so destroyed last: the server object is gone before the folder holding its
  // database is removed.
  TempDir dir;
  std::unique_ptr<gameserver::GameServer> server;
  int port = 0;
};

// The first run checks the route and the loading bar; the second, on the same folder, tries the
// back key and then compares device, account and name with the first.
TEST_F(StartupPlayThrough, FreshInstallReachesTheMainGameAndARestartFindsItsRecords) {
  RunResult first = RunGame(dir.path / "client", Url());
  ASSERT_TRUE(first.reachedMainGame) << "stopped at " << (first.visited.empty() ? "none" : first.visited.back());
  // The whole list is compared, so an extra, skipped or repeated procedure fails as well as a
  // wrong order.
  EXPECT_EQ(first.visited, (std::vector<std::string>{"ProcedureStart", "ProcedureInit", "ProcedureInitResources",
                                                     "ProcedurePreload", "ProcedureLogin",
                                                     "ProcedureLoadPlayerdata", "ProcedureMainGame"}));
  std::string seen;
  for (float v : first.progress) seen += std::to_string(v) + " ";
  // Finds the first value within 0.0001 of the target, as floats may not match exactly; -1 means
  // it was not reported.
  auto indexOf = [&](float target) {
    for (size_t i = 0; i < first.progress.size(); ++i) {
      if (std::abs(first.progress[i] - target) < 1e-4f) return static_cast<long>(i);
    }
    return -1L;
  };
  // The start-up's own marks, in order, and the bar reaching its end.
  std::vector<float> marks = {0.05f, 0.1f, 0.2f, 0.4f, 1.0f};
  // Starting at -1 lets the first mark sit at index 0. Marks found at 0, 1, 2, 5 and 9 would pass,
  // since each index exceeds the one before; a missing mark gives -1, which exceeds nothing.
  long last = -1;
  for (float mark : marks) {
    long at = indexOf(mark);
    EXPECT_GT(at, last) << "progress mark " << mark << " missing or out of order in " << seen;
    last = at;
  }
  EXPECT_GT(first.accountId, 0);
  EXPECT_EQ(first.deviceId.size(), 32u);
  EXPECT_FALSE(first.playerName.empty()) << "a new player gets a name";

  // The back key, pressed again and again, keeps one exit dialog up.
  int dialogs = -1;
  bool ready = false;
  RunOptions again;
  again.atMainGame = [&](sl::Runtime& runtime) {
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    auto* ui = game::MainGame::UI();
    // Leaving early keeps ready false or dialogs at -1, so the expectations after the run fail
    // rather than pass unnoticed.
    if (!platform || !ui) return;
    ready = platform->IsInitResourceSuccess;
    auto attribute = game::UIExtension::GetUIDefineAttribute(game::UIType::DialogForm);
    if (!attribute) return;
    const std::string dialogAsset = game::UIExtension::AssetPath(*attribute);
    // Half a second of game time for dialogs of the main game to come up, so they are counted
    // before the first press and not mistaken for the exit dialog.
    runtime.StepFrames(30);
    // Other dialogs may be up already (the first story's); count the new ones.
    const int before = static_cast<int>(ui->GetUIForms(dialogAsset).size());
    // If one dialog was up before and two are up after the four presses, the difference is the
    // single exit dialog wanted.
    for (int i = 0; i < 4; ++i) {
      // The press is handed straight to the platform object instead of going through the input
      // queue.
      platform->Step(true);
      runtime.StepFrames(2);
    }
    // Gives a dialog that opens late the time to appear, so a surplus one would still be counted.
    runtime.StepFrames(30);
    dialogs = static_cast<int>(ui->GetUIForms(dialogAsset).size()) - before;
  };
  RunResult second = RunGame(dir.path / "client", Url(), again);
  EXPECT_TRUE(ready) << "the back key is armed once the resources are up";
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(second.reachedMainGame) << "stopped at " << (second.visited.empty() ? "none" : second.visited.back());
  EXPECT_EQ(second.deviceId, first.deviceId) << "the install keeps its identifier";
  EXPECT_EQ(second.accountId, first.accountId) << "the same install logs in to the same account";
  EXPECT_EQ(second.playerName, first.playerName) << "the records of the first run are found";
}

}  // namespace

namespace {

// Taps the login button of the form that is up.
void TapLogin(sl::UITestDriver& driver, game::UGUIForm& form) {
  // This path is used for both login forms, so the button has to sit in the same place in each.
  sl::GameObject* button = form.Owner().Find("TrParent/BtnLogin");
  // A failure returns from TapLogin only; the calling hook carries on.
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(driver.Click(button)) << "something lies over the login button";
}

// Covers the blank name and the trimming in the first run, then starts again on the same folder to
// see the stored name offered.
TEST_F(StartupPlayThrough, TheTestLoginFormLogsInUnderTheTypedNameAndIsFilledInNextTime) {
  RunOptions run;
  run.showLoginUI = true;
  run.atLoginForm = [](sl::Runtime& runtime, sl::UITestDriver& driver, game::UGUIForm& form) {
    sl::GameObject* input = form.Owner().Find("TrParent/IpUsername");
    ASSERT_NE(input, nullptr);
    // A blank name sends nothing; the name typed is trimmed.
    TapLogin(driver, form);
    auto* login = game::MainGame::Module()->GetModule<game::LoginModule>();
    // Looked at right after the tap, with no frame stepped in between: 0 is taken to mean that no
    // request went out.
    EXPECT_EQ(login->LoginRequestId(), 0);
    // The tap gives the field the focus, so that the queued text goes to it.
    EXPECT_TRUE(driver.Click(input));
    // Two plain spaces lead and the three escaped bytes are the UTF-8 form of U+3000, the wide
    // space of Chinese text, so trimming ASCII blanks alone would not be enough.
    driver.Input().QueueText("  tester-07\xE3\x80\x80");
    // Queued text reaches the field when a frame is stepped; tapping before that would send the
    // blank name again.
    runtime.Step();
    TapLogin(driver, form);
    EXPECT_EQ(login->LastLoginName(), "tester-07");
  };
  RunResult first = RunGame(dir.path / "client", Url(), run);
  ASSERT_TRUE(first.reachedMainGame) << "stopped at " << (first.visited.empty() ? "none" : first.visited.back());
  // This run leaves offersTestLogin unset, so the form seen here is the platform switch's own
  // choice.
  EXPECT_EQ(first.loginForm, static_cast<int>(game::UIType::LoginUITemp));
  EXPECT_TRUE(first.loginFormClosed);
  // One form belongs to the start-up and the other to the loading after the login.
  EXPECT_EQ(first.loadingFormsOpened, 2) << "a fresh loading form follows the login";
  // Also proves that the bar was read at all, since -1 is the value for not read.
  EXPECT_GE(first.barAfterLogin, 0.f);
  EXPECT_LT(first.barAfterLogin, 0.2f) << "the second loading form starts from the beginning";
  // The bar ran to its end before the form came up.
  ASSERT_GE(first.progress.size(), 4u);
  // The fourth value reported; the size check above guards the index. In the silent run the 0.4
  // mark is expected ahead of 1.0.
  EXPECT_FLOAT_EQ(first.progress[3], 1.0f);
  EXPECT_GT(first.accountId, 0);

  // Next time the form shows the name sent last.
  std::string shown;
  RunOptions second;
  second.showLoginUI = true;
  second.atLoginForm = [&](sl::Runtime&, sl::UITestDriver& driver, game::UGUIForm& form) {
    // Read before the tap and kept in the test's own variable, because the form is gone by the
    // time the run returns.
    if (auto* field = form.Owner().Find("TrParent/IpUsername")->GetComponent<sl::InputField>()) shown = field->GetText();
    // Nothing is typed this time, so the login depends on the name already in the field; the
    // matching account below confirms it.
    TapLogin(driver, form);
  };
  RunResult again = RunGame(dir.path / "client", Url(), second);
  EXPECT_EQ(shown, "tester-07");
  ASSERT_TRUE(again.reachedMainGame);
  EXPECT_EQ(again.accountId, first.accountId);
}

TEST_F(StartupPlayThrough, TheReleaseLoginFormLogsInWithTheDeviceAndClosesWhenRecordsAreFetched) {
  RunOptions run;
  run.showLoginUI = true;
  // Overrides the platform switch, so that the release form comes up instead of the test one.
  run.offersTestLogin = [] { return false; };
  bool noticeOpened = false;
  run.atLoginForm = [&](sl::Runtime& runtime, sl::UITestDriver& driver, game::UGUIForm& form) {
    // The age notice opens over it and closes again.
    ASSERT_TRUE(driver.Click(form.Owner().Find("TrParent/agLimitBtn")));
    runtime.StepFrames(30);
    auto* ui = game::MainGame::UI();
    auto* notice = game::UIExtension::GetUIForm(*ui, game::UIType::UserTipsUI);
    // Kept outside the hook so that a notice that never opened is reported after the run, while
    // the login still goes ahead.
    noticeOpened = notice != nullptr;
    if (notice) EXPECT_TRUE(driver.Click(notice->Owner().Find("BtnOk")));
    runtime.StepFrames(2);
    // The notice must be gone by now, two frames after its button was tapped, or it could cover
    // the login button tapped next.
    EXPECT_FALSE(game::UIExtension::HasUIForm(*ui, game::UIType::UserTipsUI));
    TapLogin(driver, form);
  };
  RunResult result = RunGame(dir.path / "client", Url(), run);
  ASSERT_TRUE(result.reachedMainGame) << "stopped at " << (result.visited.empty() ? "none" : result.visited.back());
  EXPECT_EQ(result.loginForm, static_cast<int>(game::UIType::LoginUI));
  EXPECT_TRUE(noticeOpened);
  EXPECT_TRUE(result.loginFormClosed);
  // No name was typed in this run, so the login rests on the device identifier, which must be
  // there in its full length.
  EXPECT_EQ(result.deviceId.size(), 32u);
  EXPECT_GT(result.accountId, 0);
}

}  // namespace
