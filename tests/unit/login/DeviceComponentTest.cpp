// The publisher SDK start through the device component, with the scripted SDK.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/shell/ShellTestSupport.h"
#include "game/boot/DeviceComponent.h"
#include "game/boot/GameSetup.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/ScriptedPublisherSdk.h"
#include "platform/store/KeyValueStore.h"

namespace {

using game::MainGame;

// A game runtime with the scripted SDK in place of a real one. The store and the SDK are
// registered before Install, and one step runs before the platform and device are looked up.
struct SdkRig {
  SdkRig() {
    game.rt().Emplace<sl::KeyValueStore>(game.rt(), (game.dir().path() / "playerdata.db").string());
    sdk = &game.rt().Emplace<sl::sdk::ScriptedPublisherSdk>(game.rt());
    game.rt().Provide<sl::sdk::PublisherSdk>(sdk);
    game::GameSetup::Install(game.rt(), {game.dir().str()});
    game.Step();
    platform = MainGame::Resolve<game::MainGamePlatform>();
    device = MainGame::Device();
  }
  // Declared before the game, so capture starts before the runtime is built and ends after it is
  // destroyed.
  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  sl::sdk::ScriptedPublisherSdk* sdk = nullptr;
  game::MainGamePlatform* platform = nullptr;
  game::DeviceComponent* device = nullptr;
};

TEST(DeviceComponentTest, StartsTheSdkAndKeepsTheUsersPersonalDataOutOfTheLog) {
  SdkRig rig;
  ASSERT_TRUE(rig.platform && rig.device);
  rig.platform->IsUseSDK = true;
  // Both answers are scripted before InitSDK. The test never asks for a login itself: the single
  // NormalLogin call counted below follows from the successful init.
  rig.sdk->InitScript().Set(sl::sdk::Reply<sl::sdk::SdkInitInfo>::Answer({"dev-42", "uu-7"}));
  sl::sdk::SdkUser user;
  user.nickName = "小明";
  user.isLogin = true;
  user.mobile = "13800138000";
  user.isRealNameVerified = true;
  user.isAdult = true;
  rig.sdk->LoginScript().Set(sl::sdk::Reply<sl::sdk::SdkUser>::Answer(user));
  rig.device->InitSDK("");
  rig.game.Step(10);
  EXPECT_TRUE(rig.log.Has("TxDeviceID:+dev-42"));
  EXPECT_TRUE(rig.log.Has("SDK登录成功！mode:"));
  // The nickname proves that the user's details did reach the log code, so the missing phone
  // number and flags below are left out on purpose and not merely unreached.
  EXPECT_TRUE(rig.log.Has("NickName:小明"));
  EXPECT_FALSE(rig.log.Has("13800138000"));
  EXPECT_FALSE(rig.log.Has("Mobile:"));
  EXPECT_FALSE(rig.log.Has("IsRealNameVerified"));
  EXPECT_FALSE(rig.log.Has("isAdult"));
  EXPECT_TRUE(rig.platform->IsSDKInitSuc);
  EXPECT_EQ(rig.sdk->CallCount("NormalLogin"), 1);
}

TEST(DeviceComponentTest, AnAntiAddictionPopupQuitsAndAPlainResultGoesOn) {
  struct Case {
    bool autoPopup;
    const char* logged;
    bool quits;
  };
  for (const Case& c : {Case{false, "未成年用户，是否有弹窗  False", false}, Case{true, "未成年用户，是否有弹窗  True", true}}) {
    SCOPED_TRACE(c.logged);
    // A new rig for each case, so a quit request or log line from one cannot decide the next.
    SdkRig rig;
    ASSERT_TRUE(rig.device);
    rig.device->InitSDK("");
    sl::sdk::AntiAddictionResult result;
    result.autoPopup = c.autoPopup;
    rig.sdk->FireAntiAddiction(result);
    rig.game.Step(3);
    // The logged text ends in the popup flag, and only the True case may request a quit.
    EXPECT_TRUE(rig.log.Has(c.logged));
    EXPECT_EQ(rig.game.rt().QuitRequested(), c.quits);
  }
}

}  // namespace
