/*
 * Drives LocalPublisherSdk through its public calls on a runtime whose time moves only when a test
 * moves it. A test builds the SDK from Options, records callbacks as strings or values, then
 * advances time with Steps or Pass and compares what was heard. Init, login, redeem and ad answers
 * wait for a later step, while word checks answer and analytics lines reach the disk inside the
 * call. Login, redeem and word checks need a completed Init; ads and analytics work without one.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/sdk/LocalPublisherSdk.h"
#include "tests/unit/sdk/SdkTestSupport.h"

namespace {

using namespace sl::sdk;
using Strings = std::vector<std::string>;

// Relative to the working directory, so the tests have to start where this path resolves.
const char* kWordList = "tests/fixtures/sdk/sensitive_words.txt";

class LocalPublisherSdkTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // mkdtemp replaces the six X characters in place, which is why it gets a writable string and
    // dir_ is set only afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl_sdk_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    SdkTest::TearDown();
  }
  LocalPublisherSdkOptions Options() {
    LocalPublisherSdkOptions o;
    o.deviceId = "install-7f3a";
    o.analyticsPath = (dir_ / "analytics.jsonl").string();
    o.wordListPath = kWordList;
    return o;
  }
  // Init answers at the next step, so one Steps call completes it while ok is still in scope. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void InitNow(LocalPublisherSdk& sdk) {
    bool ok = false;
    sdk.Init([&](const SdkInitInfo&) { ok = true; }, nullptr);
    Steps(1);
    ASSERT_TRUE(ok);
  }
  static Strings Lines(const std::string& path) {
    std::ifstream in(path);
    Strings out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  std::filesystem::path dir_;
};

TEST_F(LocalPublisherSdkTest, InitAndLoginUseTheInstallDeviceId) {
  LocalPublisherSdk sdk(*runtime_, Options());
  Strings heard;
  sdk.SetLoginHandlers([&](const SdkUser& u, LoginInvokeMode) { heard.push_back(std::string("login ") + (u.isLogin ? "in" : "out")); },
                       [&](const SdkError& e, LoginInvokeMode) { heard.push_back("login failed " + std::to_string(e.code)); });
  // Login ahead of Init is not dropped: it queues failure -2, which lands before the Init answer
  // because it was asked for first.
  sdk.NormalLogin();  // before Init
  sdk.Init([&](const SdkInitInfo& i) { heard.push_back(i.deviceId + "/" + i.userUniqueId); }, nullptr);
  EXPECT_TRUE(heard.empty());
  Steps(1);
  EXPECT_EQ(heard, (Strings{"login failed -2", "install-7f3a/local-install-7f3a"}));
  sdk.NormalLogin();
  sdk.CheckDeviceRealName([&](const RealNameInfo& r) { heard.push_back(r.isAdult && r.isRealNameVerified ? "adult" : "minor"); },
                          nullptr);
  Steps(1);
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[2], "login in");
  EXPECT_EQ(heard[3], "adult");

  // With deviceId left at its default, Init fails with -1 and the SDK stays uninitialised.
  LocalPublisherSdkOptions noId;
  LocalPublisherSdk anonymous(*runtime_, noId);
  int code = 0;
  anonymous.Init(nullptr, [&](const SdkError& e) { code = e.code; });
  Steps(1);
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(anonymous.IsInitialised());
}

TEST_F(LocalPublisherSdkTest, AdGrantsItsRewardAfterTheSimulatedVideo) {
  LocalPublisherSdk sdk(*runtime_, Options());
  sdktest::AdLog log;
  auto ad = sdk.CreateRewardVideoAd();
  RewardAdListener l = log.Listener();
  auto loaded = l.onLoaded;
  l.onLoaded = [&, loaded] {
    loaded();
    ad->Show(RewardAdShowParams{RitScenesType::CUSTOMIZE_SCENES, "Custom_Scenes"});
  };
  ad->SetListener(l);
  RewardAdRequest request;
  request.rewardName = "体力";
  request.rewardAmount = 5;
  ad->Load(request);
  EXPECT_TRUE(log.answers.empty());
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"Loaded", "Cached"}));
  // Show ran inside the Loaded answer, yet Shown waits for the next step, behind the Cached that
  // was due together with Loaded.
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"Loaded", "Cached", "Shown"}));
  // 1.0 s plus three steps of 0.02 s puts the clock 1.06 s past Shown, short of the default video
  // length. The later 0.5 s brings it to 1.56 s, and completion, reward and close then arrive
  // together in that order.
  Pass(1.0);
  Steps(3);
  EXPECT_EQ(log.answers.size(), 3u);  // the video is still on screen
  Pass(0.5);
  EXPECT_EQ(log.answers, (Strings{"Loaded", "Cached", "Shown", "VideoCompleted", "Reward(true,5,体力)", "Closed"}));
  Pass(5.0);
  EXPECT_EQ(log.answers.size(), 6u);
  EXPECT_EQ(sdk.PendingAnswers(), 0u);
}

TEST_F(LocalPublisherSdkTest, AdShownTooEarlyOrTwiceFailsAndDisposeSilencesIt) {
  LocalPublisherSdkOptions o = Options();
  o.adVideoSeconds = 0;
  LocalPublisherSdk sdk(*runtime_, o);
  sdktest::AdLog log;
  auto ad = sdk.CreateRewardVideoAd();
  ad->SetListener(log.Listener());
  ad->Show(RewardAdShowParams{});
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"VideoError"}));
  // A first load answers Loaded and Cached; loading again while that ad is still unshown answers
  // Cached alone.
  ad->Load(RewardAdRequest{});
  Steps(1);
  ad->Load(RewardAdRequest{});
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"VideoError", "Loaded", "Cached", "Cached"}));
  // One loaded ad serves one show: the first uses it up and the second gets VideoError in the same
  // step.
  ad->Show(RewardAdShowParams{});
  ad->Show(RewardAdShowParams{});
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"VideoError", "Loaded", "Cached", "Cached", "Shown", "VideoError"}));
  ad->Dispose();
  Steps(5);
  EXPECT_EQ(log.answers.size(), 6u);
}

TEST_F(LocalPublisherSdkTest, WordCheckReadsTheListAndAnswersAtOnce) {
  LocalPublisherSdk sdk(*runtime_, Options());
  // No step runs between the call and the size check, so the answer has to come before
  // CheckSensitiveWords returns, exactly once.
  auto verdict = [&](const std::string& text) {
    std::vector<SensitiveWordVerdict> got;
    sdk.CheckSensitiveWords(text, [&](SensitiveWordVerdict v) { got.push_back(v); });
    EXPECT_EQ(got.size(), 1u) << text;
    return got.empty() ? SensitiveWordVerdict::Undetermined : got[0];
  };
  EXPECT_EQ(verdict("小星星"), SensitiveWordVerdict::NotInitialised);
  InitNow(sdk);
  // A listed word is found anywhere in the text, so xxBADWORDxx is rejected, but a blank inside it
  // breaks the match, so "bad word" passes. Empty text contains no listed word and passes.
  struct Case {
    const char* text;
    SensitiveWordVerdict verdict;
  } cases[] = {
      {"小星星", SensitiveWordVerdict::Pass},
      {"", SensitiveWordVerdict::Pass},
      {"爱赌博的人", SensitiveWordVerdict::Rejected},
      {"赌 博", SensitiveWordVerdict::Pass},  // Chinese words match exactly
      {"色情", SensitiveWordVerdict::Rejected},
      {"badword", SensitiveWordVerdict::Rejected},
      {"xxBADWORDxx", SensitiveWordVerdict::Rejected},  // Latin in any case
      {"bad word", SensitiveWordVerdict::Pass},
      {"my fake name", SensitiveWordVerdict::Rejected},  // blanks around a listed word are not part of it
      {"注释行不是词", SensitiveWordVerdict::Pass},       // comment lines list nothing
  };
  for (const auto& c : cases) EXPECT_EQ(verdict(c.text), c.verdict) << c.text;

  LocalPublisherSdkOptions missing = Options();
  missing.wordListPath = (dir_ / "no-such-list.txt").string();
  LocalPublisherSdk unsure(*runtime_, missing);
  EXPECT_TRUE(sl::Log::CapturedContains("Sensitive-word list cannot be read", sl::LogLevel::Warning));
  InitNow(unsure);
  // Starts as Pass so that an unanswered check fails the test. An unreadable list is reported at
  // construction and does not stop Init, but checks then answer Undetermined.
  SensitiveWordVerdict got = SensitiveWordVerdict::Pass;
  unsure.CheckSensitiveWords("小星星", [&](SensitiveWordVerdict v) { got = v; });
  EXPECT_EQ(got, SensitiveWordVerdict::Undetermined);
}

TEST_F(LocalPublisherSdkTest, AnalyticsEventsAreAppendedAsPrivateJsonLines) {
  LocalPublisherSdkOptions o = Options();
  // The data folder does not exist yet; the SDK has to create it before the first line can be
  // written.
  o.analyticsPath = (dir_ / "data" / "analytics.jsonl").string();
  LocalPublisherSdk sdk(*runtime_, o);
  // Sent before the user id is set, so its user field stays empty instead of being filled in
  // later.
  sdk.AnalyticsEvent("quovel_game_init", "{\"initid\":1,\"initname\":\"游戏初始化成功\",\"initresult\":0,\"initerror\":\"\"}");
  sdk.AnalyticsSetUserUniqueId("local-install-7f3a");
  sdk.AnalyticsSetHeaderValues({{"herderkey_test", "erdelzYfjvr_wfec"}});
  sdk.AnalyticsEvent("quovel_game_send", "{\"ad_type\":\"激励视频\",\"rit_id\":\"CUSTOMIZE_SCENES\",\"ad_code\":\"2000\",\"result\":\"成功\"}");
  // Parameters that do not parse are kept as a plain JSON string, so the line itself remains valid
  // JSON.
  sdk.AnalyticsEvent("broken", "not json");
  sdk.AnalyticsFlush();

  Strings lines = Lines(o.analyticsPath);
  ASSERT_EQ(lines.size(), 3u);
  auto first = sl::json::Parse(lines[0]);
  auto second = sl::json::Parse(lines[1]);
  auto third = sl::json::Parse(lines[2]);
  ASSERT_FALSE(first.is_discarded());
  ASSERT_FALSE(second.is_discarded());
  ASSERT_FALSE(third.is_discarded());
  EXPECT_EQ(first["event"], "quovel_game_init");
  EXPECT_EQ(first["params"]["initid"], 1);
  EXPECT_EQ(first["user"], "");
  EXPECT_EQ(second["event"], "quovel_game_send");
  EXPECT_EQ(second["user"], "local-install-7f3a");
  EXPECT_EQ(second["headers"]["herderkey_test"], "erdelzYfjvr_wfec");
  // Comparing the dump pins the key order as sent; sorted keys would put ad_code ahead of ad_type.
  EXPECT_EQ(second["params"].dump(), "{\"ad_type\":\"激励视频\",\"rit_id\":\"CUSTOMIZE_SCENES\",\"ad_code\":\"2000\",\"result\":\"成功\"}");
  EXPECT_EQ(second["time"], time_->NowUtcMs());
  EXPECT_EQ(third["params"], "not json");
  EXPECT_EQ(sdk.Events().size(), 3u);
  EXPECT_EQ(sdk.FlushCount(), 1);

  struct stat st {};
  ASSERT_EQ(stat(o.analyticsPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A file left readable by others is made private at the next event, and a
  // new SDK appends rather than overwrites.
  chmod(o.analyticsPath.c_str(), 0644);
  LocalPublisherSdk again(*runtime_, o);
  again.AnalyticsEvent("quovel_game_guide", "{\"guideid\":3,\"guidedesc\":\"\"}");
  ASSERT_EQ(stat(o.analyticsPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Lines(o.analyticsPath).size(), 4u);
}

TEST_F(LocalPublisherSdkTest, UnwritableAnalyticsFileIsReportedOnceAndEventsAreKept) {
  LocalPublisherSdkOptions o = Options();
  // Opening a folder for writing fails even for a privileged user, which a read-only file would
  // not.
  o.analyticsPath = dir_.string();  // a folder, not a file
  LocalPublisherSdk sdk(*runtime_, o);
  sdk.AnalyticsEvent("a", "{}");
  sdk.AnalyticsEvent("b", "{}");
  EXPECT_EQ(sdk.Events().size(), 2u);
  int errors = 0;
  for (const auto& m : sl::Log::Captured()) {
    if (m.level == sl::LogLevel::Error && m.text.find("Analytics file cannot be written") != std::string::npos) ++errors;
  }
  EXPECT_EQ(errors, 1);
}

TEST_F(LocalPublisherSdkTest, RedeemCodesWorkOnce) {
  LocalPublisherSdkOptions o = Options();
  o.redeemCodes["STAR2024"] = "{\"reward\":\"1001,100\"}";
  LocalPublisherSdk sdk(*runtime_, o);
  Strings heard;
  auto ok = [&](const char* what) { return [&heard, what](const std::string& s) { heard.push_back(std::string(what) + s); }; };
  auto bad = [&](const char* what) { return [&heard, what](const SdkError& e) { heard.push_back(std::string(what) + std::to_string(e.code)); }; };
  sdk.RedemptionInquire("STAR2024", ok("detail "), bad("inquire failed "));
  Steps(1);
  InitNow(sdk);
  sdk.RedemptionInquire("STAR2024", ok("detail "), bad("inquire failed "));
  sdk.RedemptionInquire("NOPE", ok("detail "), bad("inquire failed "));
  Steps(1);
  // The earlier inquiry left the code usable, but confirming uses it up: from here on confirm and
  // inquire both fail with 1, the same code as for an unknown one.
  sdk.RedemptionConfirm("STAR2024", ok("confirmed "), bad("confirm failed "));
  Steps(1);
  sdk.RedemptionConfirm("STAR2024", ok("confirmed "), bad("confirm failed "));
  sdk.RedemptionInquire("STAR2024", ok("detail "), bad("inquire failed "));
  Steps(1);
  EXPECT_EQ(heard, (Strings{"inquire failed -2", "detail {\"reward\":\"1001,100\"}", "inquire failed 1", "confirmed success",
                            "confirm failed 1", "inquire failed 1"}));
}

}  // namespace
