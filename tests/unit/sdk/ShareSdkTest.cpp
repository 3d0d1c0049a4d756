/*
 * Drives two ShareSdk implementations through the same calls: ScriptedShareSdk, whose answers are
 * set by the test, and LocalShareSdk, which decides each answer from consent, the image path and
 * the operation. The fixture's Listen sends share results and user-info results into one list of
 * strings, so a single comparison checks ids, states, platforms, messages and arrival order
 * together. Results come out only while the runtime is stepped, so each test makes its requests,
 * checks that nothing new was heard, then steps and compares. Listen has to run before the first
 * step, or the results have nowhere to go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/LocalShareSdk.h"
#include "platform/sdk/ScriptedShareSdk.h"
#include "tests/unit/sdk/SdkTestSupport.h"

namespace {

using namespace sl::sdk;
using Strings = std::vector<std::string>;

// The handlers capture the fixture, so an sdk has to be a local of the test body: it is then
// destroyed before the fixture and its heard list.
class ShareSdkTest : public sdktest::SdkTest {
 protected:
  // "id:State:Platform:msg" for every result heard.
  void Listen(ShareSdk& sdk) {
    // The outer lambda takes the prefix and returns the real handler. It stores only the pointer,
    // which is enough because both callers pass string literals.
    auto note = [this](const char* kind) {
      return [this, kind](int id, ShareState state, SharePlatform platform, const sl::json::Json& result) {
        // A result without a msg gives an empty last field, so a plain success reads "user
        // 4:Success:WeChat:".
        std::string msg = result.contains("msg") ? result["msg"].get<std::string>() : "";
        heard.push_back(std::string(kind) + std::to_string(id) + ":" + ShareStateName(state) + ":" +
                        SharePlatformName(platform) + ":" + msg);
      };
    };
    sdk.SetShareResultHandler(note(""));
    sdk.SetUserInfoResultHandler(note("user "));
  }
  // The image path is the one field that varies, because it decides whether a local share is
  // accepted.
  static ShareContent Screenshot(std::string image) {
    ShareContent c;
    c.text = "this is a test string.";
    c.title = "test title";
    c.imagePath = std::move(image);
    c.type = ShareContentType::Image;
    c.clientShare = true;
    return c;
  }
  Strings heard;
};

TEST_F(ShareSdkTest, ScriptedSharesAnswerAsScriptedAndAreRecorded) {
  ScriptedShareSdk sdk(*runtime_);
  Listen(sdk);
  // Each operation has its own script. GetUserInfo is left unscripted below and answers with
  // Success.
  sdk.ShareScript().Set(Reply<ShareAnswer>::Fail(0, "no client"));
  ShareAnswer cancelled;
  cancelled.state = ShareState::Cancel;
  // Twice makes one request answer two times, one answer per step.
  sdk.PlatformListScript().Set(Reply<ShareAnswer>::Answer(cancelled).Twice());
  sdk.EditorScript().Set(Reply<ShareAnswer>::Silent());

  int list = sdk.ShowPlatformList({}, Screenshot("/data/lastss.png"), 100, 100);
  int direct = sdk.Share(SharePlatform::QQ, Screenshot("/data/lastss.png"));
  int editor = sdk.ShowShareContentEditor(SharePlatform::QQ, Screenshot(""));
  int user = sdk.GetUserInfo(SharePlatform::WeChat);
  // No call answers from inside itself, so a caller can store the returned id before its result
  // arrives.
  EXPECT_TRUE(heard.empty());
  // All four operations draw from one id counter that starts at 1.
  EXPECT_EQ((std::vector<int>{list, direct, editor, user}), (std::vector<int>{1, 2, 3, 4}));
  Steps(1);
  EXPECT_EQ(heard, (Strings{"1:Cancel:Unknown:", "2:Fail:QQ:no client", "user 4:Success:WeChat:"}));
  Steps(1);
  // The fourth entry is the repeated answer to request 1, under the same id and not a new one.
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard.back(), "1:Cancel:Unknown:");
  Steps(20);
  EXPECT_EQ(heard.size(), 4u);  // the editor stays silent

  // A request is recorded when it is made, so the silent editor counts and the repeated answer
  // does not.
  ASSERT_EQ(sdk.Requests().size(), 4u);
  const auto& r = sdk.Requests()[0];
  EXPECT_EQ(r.operation, "ShowPlatformList");
  EXPECT_TRUE(r.platforms.empty());
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 100);
  EXPECT_EQ(r.content.title, "test title");
  EXPECT_EQ(r.content.imagePath, "/data/lastss.png");
  EXPECT_EQ(r.content.type, ShareContentType::Image);

  sdk.SubmitPolicyGrantResult(true);
  // Consent is visible at once, without a step, unlike the restored scene below.
  EXPECT_TRUE(sdk.PolicyGranted());
  std::string restored;
  sdk.SetRestoreSceneHandler([&](const RestoredScene& s) { restored = s.path; });
  sdk.FireRestoreScene(RestoredScene{"/main", std::nullopt});
  EXPECT_TRUE(restored.empty());
  Steps(1);
  EXPECT_EQ(restored, "/main");
}

TEST_F(ShareSdkTest, LocalSharesNeedConsentAndAnExistingImage) {
  // The name is fixed and lies outside any per-test directory, which is why the last line of the
  // test removes it.
  std::filesystem::path image = std::filesystem::temp_directory_path() / "sl_share_lastss.png";
  // The temporary stream closes at the end of this statement, so the file is on disk before it is
  // shared.
  std::ofstream(image) << "png";
  LocalShareSdk sdk(*runtime_);
  Listen(sdk);
  sdk.Share(SharePlatform::QQ, Screenshot(image.string()));
  // Step before consent is given, so that request 1 is answered with the refusal.
  Steps(1);
  sdk.SubmitPolicyGrantResult(true);
  sdk.ShowPlatformList({}, Screenshot(image.string()), 100, 100);
  // An empty image path means no image and is accepted, while a path to a file that does not exist
  // is refused. With several platforms the result names the first, here WeChat; with an empty list
  // it says Unknown.
  sdk.ShowPlatformList({SharePlatform::WeChat, SharePlatform::QQ}, Screenshot(""), 0, 0);
  sdk.ShowShareContentEditor(SharePlatform::QQ, Screenshot(image.string() + ".gone"));
  sdk.GetUserInfo(SharePlatform::QQ);
  EXPECT_EQ(heard.size(), 1u);
  Steps(1);
  EXPECT_EQ(heard, (Strings{"1:Fail:QQ:privacy policy not granted", "2:Success:Unknown:", "3:Success:WeChat:",
                            "4:Fail:QQ:image not found", "user 5:Fail:QQ:no account on this machine"}));
  // Refused requests are recorded too.
  EXPECT_EQ(sdk.Requests().size(), 5u);
  EXPECT_TRUE(sl::Log::CapturedContains("Share request 2: ShowPlatformList to Unknown -> Success"));
  Steps(5);
  EXPECT_EQ(heard.size(), 5u);
  std::filesystem::remove(image);
}

}  // namespace
