// Web request results as events, over the in-process transport.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/MainGame.h"
#include "game/shell/WebRequestEventBridge.h"
#include "game/shell/WebRequestEvents.h"
#include "platform/framework/EventPool.h"
#include "platform/net/FakeWebTransport.h"
#include "platform/net/WebRequestManager.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

// Wires a fake transport, the request manager and the bridge into one runtime and collects what
// the bridge posts. The manager has to be in place before the bridge is built, since a bridge that
// finds no web request service does not listen.
class WebBridgeTest : public ::testing::Test {
 protected:
  WebBridgeTest() {
    auto transport = std::make_unique<sl::FakeWebTransport>();
    // The pointer is taken before the move hands ownership to the manager; it stays usable as long
    // as the manager keeps the transport.
    fake = transport.get();
    web = &game.rt().Emplace<sl::WebRequestManager>(game.rt(), std::move(transport));
    game.rt().Emplace<game::WebRequestEventBridge>(game.rt());
    auto* pool = game::MainGame::Event();
    pool->Subscribe(game::WebRequestSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      // The cast relies on the subscription being for this event id. The arguments are copied so
      // that they can be read after the handler returns.
      successes.push_back(static_cast<const game::WebRequestSuccessEventArgs&>(e));
    });
    pool->Subscribe(game::WebRequestFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      failures.push_back(static_cast<const game::WebRequestFailureEventArgs&>(e));
    });
  }
  // The handlers capture this, so they are removed while game and the result vectors still exist;
  // members are destroyed after this body.
  ~WebBridgeTest() override { game::MainGame::Event()->UnsubscribeOwner(this); }

  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  sl::FakeWebTransport* fake = nullptr;
  sl::WebRequestManager* web = nullptr;
  std::vector<game::WebRequestSuccessEventArgs> successes;
  std::vector<game::WebRequestFailureEventArgs> failures;
};

TEST_F(WebBridgeTest, EachRequestEndsInOneEventWithItsSerialId) {
  const std::string base = "http://127.0.0.1:9/login/";
  fake->SetReply(base + "serverTime/", sl::FakeWebReply::Answer(200, "1767225600000"));
  fake->SetReply(base + "getData/", sl::FakeWebReply::Answer(500, "oops"));
  fake->SetReply(base + "login/", sl::FakeWebReply::Unreachable("connection refused"));

  int time = web->AddWebRequest(base + "serverTime/", std::string("getTime"), std::string("time"));
  int data = web->AddWebRequest(base + "getData/", std::string("{}"), 7);
  int login = web->AddWebRequest(base + "login/", std::string("{}"));
  EXPECT_TRUE(successes.empty() && failures.empty());  // never inside the call that sent them
  game.Step(3);

  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0].SerialId, time);
  EXPECT_EQ(successes[0].GetWebResponseBytes(), "1767225600000");
  // std::any gives back a value only under its exact type, which is why the request was sent with
  // a std::string rather than a literal.
  EXPECT_EQ(std::any_cast<std::string>(successes[0].UserData), "time");

  ASSERT_EQ(failures.size(), 2u);
  // The two failures may come in either order, so they are told apart by serial id. A request that
  // got no answer at all carries status 0.
  for (const auto& f : failures) {
    EXPECT_FALSE(f.ErrorMessage.empty());
    if (f.SerialId == data) {
      EXPECT_EQ(f.StatusCode, 500);
      EXPECT_EQ(std::any_cast<int>(f.UserData), 7);
    } else {
      EXPECT_EQ(f.SerialId, login);
      EXPECT_EQ(f.StatusCode, 0);
    }
  }
}

TEST(WebBridgeAloneTest, WithoutWebRequestsItSaysSo) {
  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  game::WebRequestEventBridge bridge(game.rt());
  EXPECT_FALSE(bridge.IsListening());
  EXPECT_TRUE(log.Has("no web request service", sl::LogLevel::Error));
}

}  // namespace
