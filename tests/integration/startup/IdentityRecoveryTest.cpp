// Who the player is survives whatever happens to the local player store:
// the whole game, headless, against the real local game server, with the
// store emptied, truncated, damaged or replaced by garbage between two runs,
// and with the install's secret lost.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "game/boot/GameSetup.h"
#include "game/boot/LocalStoreOpener.h"
#include "game/boot/LoginModule.h"
#include "game/boot/ProcedureBase.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/InstallSecret.h"
#include "game/server/PlatformUtil.h"
#include "game/server/PlayerIdentity.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/boot/DeviceComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UGUIForm.h"
#include "gameserver/GameServer.h"
#include "gameserver/GameStore.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/net/WebRequestManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UITestDriver.h"
#include "platform/uimanager/UIManager.h"

namespace {

namespace fs = std::filesystem;

// Plays the game headless, run after run, against a local server that outlives each run, and
// checks that the same account and progress come back after the client's files were damaged in
// between. A test begins with FirstRun, which goes through RunGame and leaves a renamed, uploaded
// player; it then alters files in the data folder and calls RunGame again. The runs have the data
// folder, the server and the captured log in common. RunGame shuts its game down before it
// returns, so the files are altered while no game has them open.
constexpr const char* kMarkedName = "找回测试员";

// What is kept of a run once its runtime is gone: plain copies, no pointers into the game.
struct GameRun {
  bool reachedMainGame = false;
  int accountId = 0;
  std::string deviceId;
  std::string playerName;
  bool refused = false;
  // The last test reads a negative value as no retry pending. It also stays at -1 when no login
  // module is found.
  double retryIn = -1;
  std::string refusal;
  // Taken from a line in the captured log, not from the dialog form itself.
  bool dialogShown = false;
};

class IdentityRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    // Capture has to be on before the first run, since dialogShown is worked out from the captured
    // lines.
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    std::random_device rd;
    root = fs::temp_directory_path() / ("sl_identity_" + std::to_string(rd()) + std::to_string(rd()));
    data = root / "client";
    fs::create_directories(data);
    gameserver::GameServerOptions o;
    o.databasePath = (root / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(o);
    // Port 0 lets the system pick a free port. The number returned is kept, because the runs build
    // their address from it and the last test restarts the server on it.
    port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
  }
  void TearDown() override {
    // Stopped before the folder is removed below, because the server's database lies in it.
    if (server) server->Stop();
    if (HasFailure()) {
      for (const auto& m : sl::Log::Captured()) std::cerr << m.text << "\n";
    }
    sl::Log::SetCaptureEnabled(false);
    // With an error code the removal reports trouble instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // One run of the game until the main game (or a refused login), then
  // `atEnd` while it still runs.
  GameRun RunGame(const std::function<void(sl::Runtime&, GameRun&)>& atEnd = {}) {
    GameRun result;
    sl::RuntimeOptions options;
    // A frame counts as 1/60 s however fast it is stepped, so the 600 frames in the last test
    // stand for 10 seconds of game time.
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
    // A store is expected from the opener in every run, including those where the file was
    // emptied, cut or overwritten beforehand.
    EXPECT_NE(game::LocalStoreOpener::Open(runtime, (data / "playerdata.db").string()), nullptr);
    runtime.Emplace<sl::WebRequestManager>(runtime);
    game::GameSetupOptions setup;
    setup.dataDirectory = data.string();
    game::GameSetup::Install(runtime, setup);
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    EXPECT_TRUE(platform->SetServerUrl(platform->Platform, "http://127.0.0.1:" + std::to_string(port) + "/"));
    // Several runs share one process, so a value cached in the run before must not carry over into
    // this one.
    game::PlatformUtil::ResetCache();
    platform->IsShowLoginUI = false;
    platform->IsUseSDK = false;
    EXPECT_TRUE(game::GameSetup::Start(runtime, setup));
    auto* modules = game::MainGame::Module();
    auto current = [] {
      auto* p = dynamic_cast<game::ProcedureBase*>(game::MainGame::Procedure()->CurrentProcedure());
      return p ? p->ShortName() : std::string("none");
    };
    // The bound ends a stuck run instead of hanging the suite; reachedMainGame then stays false
    // and the caller's assertion fails.
    for (long i = 0; i < 30000; ++i) {
      if (current() == "ProcedureMainGame") {
        result.reachedMainGame = true;
        break;
      }
      auto* login = modules ? modules->GetModule<game::LoginModule>() : nullptr;
      // A refused login will not lead on to the main game, so waiting out the frame budget would
      // gain nothing.
      if (login && login->IsRefused()) break;
      runtime.Step();
      // Frames run far faster than real time while the server answers on its own clock. A full
      // budget sleeps 30000 / 16 = 1875 times, close to two seconds at least.
      if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runtime.StepFrames(3);
    // Read before atEnd, so the hook can replace a value with a later reading, as the last test
    // does with retryIn.
    if (auto* login = modules ? modules->GetModule<game::LoginModule>() : nullptr) {
      result.refused = login->IsRefused();
      result.retryIn = login->PendingRetryIn();
      result.refusal = login->LastRefusal();
    }
    // The captured log goes on growing from run to run until it is cleared, so a caller that
    // relies on dialogShown must clear it before the run.
    for (const auto& m : sl::Log::Captured()) {
      if (m.text.find("the player is told") != std::string::npos) result.dialogShown = true;
    }
    // Comes before the player's data is read, so a name changed in the hook is the one that ends
    // up in playerName.
    if (atEnd) atEnd(runtime, result);
    if (auto* store = game::MainGame::GetSvrData()) {
      result.accountId = store->AccountId;
      if (auto* p = store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile)) {
        result.playerName = p->GetStringValue(game::IdType::Name);
      }
    }
    if (auto* device = game::MainGame::Device()) result.deviceId = device->DeviceUniqueIdentifier();
    game::GameSetup::Shutdown(runtime);
    return result;
  }

  // The first run: a new player, renamed, with everything uploaded.
  GameRun FirstRun() {
    // The work is done in the atEnd hook, while the game can still upload. The damage that follows
    // may wipe the local records, so the server must hold them by then.
    return RunGame([](sl::Runtime& runtime, GameRun&) {
      auto* store = game::MainGame::GetSvrData();
      auto* profile = store->Get<game::PlayerProfile>(game::UserDataType::PlayerProfile);
      // A failed assertion leaves only this lambda; RunGame still goes on to its shutdown.
      ASSERT_NE(profile, nullptr);
      profile->ChangeStringValue(game::IdType::Name, kMarkedName, true, false);
      // The upload timer runs in real time: step until the server confirmed everything (a minute at most).
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // All three conditions are needed: an empty change list alone does not rule out an upload
      // still on its way or a sync that has not begun.
      while (std::chrono::steady_clock::now() < limit &&
             !(store->ChangeList().empty() && store->UploadsInFlight() == 0 && store->IsSyncStarted())) {
        runtime.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      EXPECT_TRUE(store->ChangeList().empty()) << "the first run's records were not all uploaded";
    });
  }

  // Must name the file that RunGame opens, or the damage would miss the store.
  std::string Store() const { return (data / "playerdata.db").string(); }

  fs::path root;
  fs::path data;
  std::unique_ptr<gameserver::GameServer> server;
  int port = 0;
};

// The five cases run in turn on the same data folder and server, so each one damages the store
// that the run before it brought back.
TEST_F(IdentityRecovery, ADamagedOrLostStoreKeepsTheAccountAndItsProgress) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
    // True where the file can't be read as a database and is expected to be set aside under a
    // numbered name, with the player told. False where the game can simply start on an empty
    // store.
    bool movedAside;
  };
  const Case cases[] = {
      {"the store emptied",
       [](const std::string& path) {
         sl::KeyValueStore kv(path);
         kv.DeleteAll();
         kv.Flush();
       },
       false},
      {"the store cut to 0 bytes",
       [](const std::string& path) {
         // The write-ahead log goes too; left behind, it could still hold records this case means
         // to lose.
         fs::remove(path + "-wal");
         fs::remove(path + "-shm");
         std::ofstream(path, std::ios::binary | std::ios::trunc);
       },
       false},
      {"the store's pages overwritten (database disk image is malformed)",
       [](const std::string& path) {
         { sl::KeyValueStore kv(path); }  // checkpointed into the main file on close
         std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
         // Skips the first 4096 bytes, so the header survives and the file still looks like a
         // database. Bytes 4096 to 12287 become junk.
         f.seekp(4096);
         const std::string junk(8192, '\x5a');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       },
       true},
      {"the store replaced by garbage",
       [](const std::string& path) {
         fs::remove(path + "-wal");
         fs::remove(path + "-shm");
         std::ofstream out(path, std::ios::binary | std::ios::trunc);
         // Here even the header is gone, unlike the case before, where the damage starts further
         // in.
         out << std::string(5000, '\x07') << "not a database";
       },
       true},
      {"the store deleted", [](const std::string& path) { fs::remove(path); }, false},
  };
  GameRun first = FirstRun();
  ASSERT_TRUE(first.reachedMainGame);
  // Rules out the default 0, which would make the later comparison of accounts pass between two
  // runs that never logged in.
  ASSERT_GT(first.accountId, 0);
  int asideCount = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sl::Log::ClearCaptured();
    c.damage(Store());
    GameRun after = RunGame();
    ASSERT_TRUE(after.reachedMainGame);
    EXPECT_EQ(after.deviceId, first.deviceId);
    EXPECT_EQ(after.accountId, first.accountId) << "a new account was made";
    if (c.movedAside) {
      // The count moves on only at the end of the round, hence the + 1: the first store set aside
      // is looked for as .unreadable-1, the next as .unreadable-2.
      std::ifstream kept(Store() + ".unreadable-" + std::to_string(asideCount + 1), std::ios::binary);
      std::string head(4, '\0');
      kept.read(head.data(), 4);
      // The stream turns false if fewer than four bytes could be read, so a missing or empty file
      // fails here.
      EXPECT_TRUE(kept) << "the store moved aside is kept whole";
    }
    EXPECT_EQ(after.playerName, kMarkedName) << "the progress did not come back from the server";
    // Checked both ways: the dialog must also stay away in the cases where nothing was set aside.
    EXPECT_EQ(after.dialogShown, c.movedAside) << "the player is told when the store was moved aside";
    if (c.movedAside) {
      EXPECT_TRUE(fs::exists(Store() + ".unreadable-" + std::to_string(++asideCount)))
          << "the unreadable store is kept";
    }
  }
}

// Spoils the two files in turn without restoring them by hand. In the second round the copy is
// broken as well, so it can pass only if the first round's run wrote the main file anew.
TEST_F(IdentityRecovery, EitherCopyOfTheIdentityFileIsEnough) {
  GameRun first = FirstRun();
  ASSERT_TRUE(first.reachedMainGame);
  const fs::path files[] = {data / game::PlayerIdentity::kFileName, data / game::PlayerIdentity::kCopyName};
  for (const auto& gone : files) {
    SCOPED_TRACE(gone.string());
    // The store is emptied too: only the identity files know the player.
    {
      // The block closes this store before the game opens the same file.
      sl::KeyValueStore kv(Store());
      kv.DeleteAll();
      kv.Flush();
    }
    // With the secret's own file gone too, the login has to manage with what the remaining
    // identity file holds.
    fs::remove(data / game::InstallSecret::kFileName);
    // Leaves JSON broken off in the middle of a string, as an interrupted write might.
    std::ofstream(gone, std::ios::trunc) << "{\"DeviceId\":\"x";
    GameRun after = RunGame();
    ASSERT_TRUE(after.reachedMainGame);
    EXPECT_EQ(after.accountId, first.accountId);
    EXPECT_EQ(after.deviceId, first.deviceId);
  }
}

TEST_F(IdentityRecovery, ALostSecretIsReportedPlainlyNotRetriedAndTheOperatorCanRebind) {
  GameRun first = FirstRun();
  ASSERT_TRUE(first.reachedMainGame);
  // The secret is lost; the device id is still in the store.
  fs::remove(data / game::PlayerIdentity::kFileName);
  fs::remove(data / game::PlayerIdentity::kCopyName);
  fs::remove(data / game::InstallSecret::kFileName);
  GameRun refused = RunGame([](sl::Runtime& runtime, GameRun& r) {
    // However long it waits, nothing is sent again by itself.
    runtime.StepFrames(600);
    // Replaces the reading RunGame took before the 600 frames, so the check covers the end of the
    // wait.
    r.retryIn = game::MainGame::Module()->GetModule<game::LoginModule>()->PendingRetryIn();
  });
  EXPECT_FALSE(refused.reachedMainGame);
  EXPECT_TRUE(refused.refused);
  EXPECT_LT(refused.retryIn, 0.0) << "a refused login must not be retried for ever";
  // The Chinese phrase says that the install's secret has been lost.
  EXPECT_NE(refused.refusal.find("安装密钥已丢失"), std::string::npos) << refused.refusal;
  EXPECT_NE(refused.refusal.find(first.deviceId), std::string::npos) << "the operator needs the account's name";
  // The first run and the refused one account for the two; a retry during the wait would have made
  // it three.
  EXPECT_EQ(server->Faults().RequestCount("login"), 2) << "one login per run";

  // The operator frees the account (as stagelight-server --rebind does); the next run gets back in.
  server->Stop();
  {
    // Opened directly on the database file while the server is stopped, and closed at the end of
    // the block, before the server starts again.
    gameserver::GameStore store;
    store.Open((root / "gameserver.db").string());
    store.Atomically([&] {
      auto account = store.FindAccount(first.deviceId);
      ASSERT_TRUE(account);
      store.SetAccountSecret(account->id, "");
      store.DropSessions(account->id);
    });
  }
  // Asks for the old port by number, because RunGame builds its address from the port member,
  // which is not updated here.
  ASSERT_GT(server->Start("127.0.0.1", port), 0);
  GameRun back = RunGame();
  ASSERT_TRUE(back.reachedMainGame);
  EXPECT_EQ(back.accountId, first.accountId);
  EXPECT_EQ(back.playerName, kMarkedName);
}

}  // namespace
