// The login against the real local game server on loopback, and its answer
// to replies that name no account.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/shell/ShellTestSupport.h"
#include "game/boot/DeviceComponent.h"
#include "game/boot/GameSetup.h"
#include "game/boot/LoginEvents.h"
#include "game/boot/LoginModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/WebRequestEvents.h"
#include "gameserver/GameServer.h"
#include "platform/framework/EventPool.h"
#include "platform/net/WebRequestManager.h"
#include "platform/store/KeyValueStore.h"

namespace {

using game::LoginModule;
using game::MainGame;

// Drives a LoginModule by hand inside a full game runtime. Tests either talk to a real server
// through StartServer and StepUntil, or point the module at a dead address and inject the answer
// with Reply.
class LoginRig : public ::testing::Test {
 protected:
  void SetUp() override {
    kv = &game.rt().Emplace<sl::KeyValueStore>(game.rt(), (game.dir().path() / "playerdata.db").string());
    game.rt().Emplace<sl::WebRequestManager>(game.rt());
    game::GameSetup::Install(game.rt(), {game.dir().str()});
    game.Step();
    platform = MainGame::Resolve<game::MainGamePlatform>();
    ASSERT_NE(platform, nullptr);
    // The fixture is the owner of the subscription, so TearDown can drop it with one call before
    // the captured pointer goes stale.
    MainGame::Event()->Subscribe(game::LoLoginSuccessEventArgs::EventId(), this,
                                 [this](const sl::GameEventArgs&) { ++successes; });
    login.OnLoad();
  }
  // Login and subscription go first, while the runtime they use still exists. The PlatformUtil
  // cache is static and would otherwise carry this test's server address into the next test.
  void TearDown() override {
    login.Release();
    if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
    if (server) server->Stop();
    game::PlatformUtil::ResetCache();
  }
  void StartServer() {
    gameserver::GameServerOptions o;
    o.databasePath = (game.dir().path() / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(o);
    // Port 0 lets the system pick a free port; Start returns the one it bound, which then goes
    // into the URL.
    int port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    UseServer("http://127.0.0.1:" + std::to_string(port) + "/");
  }
  // The cache is reset after the URL is set, so the next lookup sees the new address.
  void UseServer(const std::string& url) {
    ASSERT_TRUE(platform->SetServerUrl(platform->Platform, url));
    game::PlatformUtil::ResetCache();
  }
  // Steps (real time passes for the network) until `done` or the budget ends.
  template <class F>
  bool StepUntil(F done, int frames = 20000) {
    // Login is not stepped by the runtime here, so Update is called next to each step. The sleep
    // makes the default 20000 frames last at least 4 seconds of real time. The condition is tested
    // once more after the last frame.
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      game.Step();
      login.Update();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // Answers the current request with a made-up body. The event carries the module's own request
  // id, and FireNow delivers it before returning, so callers can check the result on the next
  // line.
  void Reply(const std::string& body) {
    auto e = std::make_shared<game::WebRequestSuccessEventArgs>();
    e->SerialId = login.LoginRequestId();
    e->WebResponseBytes = body;
    MainGame::Event()->FireNow(e);
  }

  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  sl::KeyValueStore* kv = nullptr;
  game::MainGamePlatform* platform = nullptr;
  std::unique_ptr<gameserver::GameServer> server;
  // Declared after the game, so it is destroyed before the runtime it uses.
  LoginModule login;
  int successes = 0;
};

TEST_F(LoginRig, LogsInOverTheServerAndHandsTheAccountToTheStore) {
  StartServer();
  login.Login("玩家甲", "");
  EXPECT_EQ(kv->GetString(LoginModule::kAccountNameKey), "玩家甲");
  ASSERT_GT(login.LoginRequestId(), 0);
  ASSERT_TRUE(StepUntil([&] { return successes > 0; }));
  EXPECT_EQ(successes, 1);
  auto* store = MainGame::GetSvrData();
  ASSERT_NE(store, nullptr);
  EXPECT_GT(store->AccountId, 0);
  EXPECT_TRUE(login.IsLoggedIn());
  // A negative value means that no retry is waiting.
  EXPECT_LT(login.PendingRetryIn(), 0.0);
  const int first = store->AccountId;

  // The same name from the same install is the same account.
  login.Login("玩家甲", "");
  // The counter is not reset between logins, so the second success is the one that takes it past
  // 1.
  ASSERT_TRUE(StepUntil([&] { return successes > 1; }));
  EXPECT_EQ(store->AccountId, first);
  // The session token is a secret: never in the log.
  if (!store->SessionToken().empty()) {
    EXPECT_FALSE(log.Has(store->SessionToken()));
  }
}

TEST_F(LoginRig, OnlyTheLatestRequestsReplyCounts) {
  StartServer();
  login.Login("玩家乙", "");
  const int older = login.LoginRequestId();
  login.Login("玩家丙", "");
  ASSERT_NE(login.LoginRequestId(), older);
  ASSERT_TRUE(StepUntil([&] { return successes > 0; }));
  // Extra steps give a late answer to the older request time to arrive; if it were accepted,
  // successes would be 2.
  game.Step(5);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(kv->GetString(LoginModule::kAccountNameKey), "玩家丙");
}

TEST_F(LoginRig, ARepliesThatNamesNoAccountIsRetriedWithAGrowingDelay) {
  struct Case {
    const char* what;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"empty reply", ""},
      {"not JSON", "<html>busy</html>"},
      {"success without an account", R"({"Msg":"","Code":1,"AccountId":0})"},
      {"success with a negative account", R"({"Msg":"","Code":1,"AccountId":-3})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The real request goes to a port where no game server runs. No step happens between Login and
    // Reply, so the injected body is the first answer the module sees.
    UseServer("http://127.0.0.1:1/");
    login.Login("玩家丁", "");
    ASSERT_GT(login.LoginRequestId(), 0);
    Reply(c.body);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(MainGame::GetSvrData()->AccountId, 0);
    // The same module goes through all the cases, yet each one waits the first delay again: a
    // login by hand starts the delay sequence over.
    EXPECT_NEAR(login.PendingRetryIn(), LoginModule::kFirstRetrySeconds, 0.05);
    EXPECT_TRUE(log.Has("登录失败"));
  }
}

// A refusal is the server's answer: asking again by itself would only be
// refused again for ever. The player is told why, and nothing is resent.
TEST_F(LoginRig, ARefusalIsToldForWhatItIsAndNotRetried) {
  // Code 0 marks a refusal, and told is the part of the player's text that must appear. The very
  // long message must be cut to under 1000 bytes while its full size is still mentioned.
  struct Case {
    const char* what;
    std::string msg;
    const char* told;
  };
  const Case cases[] = {
      {"bound to another install", LoginModule::kBoundElsewhereMsg, "安装密钥与账号 玩家己 不符"},
      {"another refusal", "请更新游戏", "服务器拒绝了登录：请更新游戏"},
      {"a hostile message", std::string(100000, 'x'), "bytes in all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseServer("http://127.0.0.1:1/");
    login.Login("玩家己", "");
    // The message is pasted into the JSON unescaped, so a case's msg must not contain quotes or
    // backslashes.
    Reply(R"({"Msg":")" + c.msg + R"(","Code":0,"AccountId":0})");
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(login.IsRefused());
    EXPECT_LT(login.PendingRetryIn(), 0.0);
    EXPECT_NE(login.LastRefusal().find(c.told), std::string::npos) << login.LastRefusal().substr(0, 300);
    EXPECT_LT(login.LastRefusal().size(), 1000u);
  }
  // With the last argument true, the same server message yields a different explanation: the
  // install key was lost.
  EXPECT_NE(LoginModule::RefusalText(LoginModule::kBoundElsewhereMsg, "dev-1", true).find("安装密钥已丢失"),
            std::string::npos);
  // A new login by hand is sent and may succeed.
  StartServer();
  login.Login("玩家己", "");
  EXPECT_FALSE(login.IsRefused());
  ASSERT_TRUE(StepUntil([&] { return successes > 0; }));
}

TEST_F(LoginRig, AnUnreachableServerIsAskedAgainEverLongerUntilItAnswers) {
  UseServer("http://127.0.0.1:1/");
  login.Login("玩家戊", "");
  std::vector<double> delays;
  int lastId = login.LoginRequestId();
  while (delays.size() < 3) {
    // Each round waits for a failure to schedule a retry, notes the delay, then waits for the
    // retry to go out under a new id. An id of 0 does not count as a request.
    ASSERT_TRUE(StepUntil([&] { return login.PendingRetryIn() >= 0; }));
    delays.push_back(login.PendingRetryIn());
    ASSERT_TRUE(StepUntil([&] { return login.LoginRequestId() != 0 && login.LoginRequestId() != lastId; }));
    lastId = login.LoginRequestId();
  }
  // Each delay is twice the one before: 1, 2, then 4 seconds.
  EXPECT_NEAR(delays[0], 1.0, 0.1);
  EXPECT_NEAR(delays[1], 2.0, 0.1);
  EXPECT_NEAR(delays[2], 4.0, 0.1);
  EXPECT_EQ(successes, 0);

  // The server comes back: the next retry logs in.
  StartServer();
  // The larger budget, at least 12 seconds of real time, leaves room for the next delay, which
  // would be 8 seconds if the doubling goes on.
  ASSERT_TRUE(StepUntil([&] { return successes > 0; }, 60000));
  EXPECT_GT(MainGame::GetSvrData()->AccountId, 0);
}

TEST_F(LoginRig, TheDeviceKeepsOneIdentifierPerInstall) {
  auto* device = MainGame::Device();
  ASSERT_NE(device, nullptr);
  // The identifier is made without any login and written to the store, so asking again gives the
  // same 32 characters.
  const std::string id = device->DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(device->DeviceUniqueIdentifier(), id);
  EXPECT_EQ(kv->GetString(game::DeviceComponent::kDeviceIdKey), id);
  EXPECT_TRUE(login.LastLoginName().empty());
}

}  // namespace
