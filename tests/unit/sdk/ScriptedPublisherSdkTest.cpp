/*
 * Checks that ScriptedPublisherSdk plays back the replies a test gives it, and what it answers
 * when given none. A test puts replies on the script of an operation, makes the calls, then counts
 * runtime steps to see which callbacks fire and when. Answers wait for a step, except sensitive
 * word verdicts, which are there when the check returns. The SDK also records calls, ad requests,
 * shows, events and checked texts for inspection. Ads, word checks and analytics are used here
 * without an Init.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/ScriptedPublisherSdk.h"
#include "tests/unit/sdk/SdkTestSupport.h"

namespace {

using namespace sl::sdk;
using Strings = std::vector<std::string>;

class ScriptedPublisherSdkTest : public sdktest::SdkTest {};

TEST_F(ScriptedPublisherSdkTest, EveryAnswerArrivesAtALaterStepNeverInsideTheCall) {
  ScriptedPublisherSdk sdk(*runtime_);
  Strings heard;
  sdk.SetLoginHandlers([&](const SdkUser& u, LoginInvokeMode m) { heard.push_back("login:" + u.loginType + ":" + LoginInvokeModeName(m)); },
                       nullptr);
  auto ad = sdk.CreateRewardVideoAd();
  RewardAdListener listener;
  listener.onLoaded = [&] { heard.push_back("ad loaded"); };
  ad->SetListener(listener);

  // No reply is scripted for these operations, so the table shows the defaults: one answer each,
  // at the next step.
  struct Op {
    const char* name;
    std::function<void()> call;
  } ops[] = {
      {"init", [&] { sdk.Init([&](const SdkInitInfo& i) { heard.push_back("init:" + i.deviceId); }, nullptr); }},
      {"login", [&] { sdk.NormalLogin(); }},
      {"real name", [&] { sdk.CheckDeviceRealName([&](const RealNameInfo& r) { heard.push_back(r.isAdult ? "adult" : "minor"); }, nullptr); }},
      {"inquire", [&] { sdk.RedemptionInquire("CODE1", [&](const std::string& d) { heard.push_back("detail:" + d); }, nullptr); }},
      {"confirm", [&] { sdk.RedemptionConfirm("CODE1", [&](const std::string& r) { heard.push_back("confirm:" + r); }, nullptr); }},
      {"ad load", [&] { ad->Load(RewardAdRequest{}); }},
  };
  // Looks at three points: nothing inside the call, one answer after one step, still one after
  // five more. Clearing heard first keeps the operations' counts apart.
  for (auto& op : ops) {
    heard.clear();
    op.call();
    EXPECT_TRUE(heard.empty()) << op.name << " answered inside the call";
    Steps(1);
    EXPECT_EQ(heard.size(), 1u) << op.name;
    Steps(5);
    EXPECT_EQ(heard.size(), 1u) << op.name << " answered more than once";
  }
  EXPECT_TRUE(sdk.IsInitialised());
  EXPECT_EQ(sdk.PendingAnswers(), 0u);
}

TEST_F(ScriptedPublisherSdkTest, AnAdThatAnswersTwiceIsHeardTwice) {
  ScriptedPublisherSdk sdk(*runtime_);
  // Twice repeats the answer one step later rather than within the same step: Loaded at step 1 and
  // again at step 2.
  sdk.AdLoadScript().Set(Reply<AdAnswers>::Answer({AdAnswer::Of(AdAnswerKind::Loaded)}).Twice());
  sdktest::AdLog log;
  auto ad = sdk.CreateRewardVideoAd();
  ad->SetListener(log.Listener());
  ad->Load(RewardAdRequest{});
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"Loaded"}));
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"Loaded", "Loaded"}));
  Steps(10);
  EXPECT_EQ(log.answers.size(), 2u);
}

TEST_F(ScriptedPublisherSdkTest, SilentOperationsNeverAnswer) {
  ScriptedPublisherSdk sdk(*runtime_);
  sdk.InitScript().Set(Reply<SdkInitInfo>::Silent());
  sdk.LoginScript().Set(Reply<SdkUser>::Silent());
  sdk.RealNameScript().Set(Reply<RealNameInfo>::Silent());
  // Ad load keeps its default reply, so that there is a loaded ad for the silent show to follow.
  sdk.AdShowScript().Set(Reply<AdAnswers>::Silent());
  sdk.RedeemInquireScript().Set(Reply<std::string>::Silent());
  int answers = 0;
  auto count = [&](auto&&...) { ++answers; };
  sdk.SetLoginHandlers(count, count);
  sdk.Init(count, count);
  sdk.NormalLogin();
  sdk.CheckDeviceRealName(count, count);
  sdk.RedemptionInquire("X", count, count);
  sdktest::AdLog log;
  auto ad = sdk.CreateRewardVideoAd();
  ad->SetListener(log.Listener());
  ad->Load(RewardAdRequest{});
  Steps(1);
  ASSERT_EQ(log.answers, (Strings{"Loaded"}));
  ad->Show(RewardAdShowParams{});
  // 200 steps are 4 s of manual time. A silent reply is not a late one: nothing is left pending,
  // though the call itself is still counted.
  Steps(200);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(log.answers, (Strings{"Loaded"}));
  // Being initialised depends on a successful answer, not on the call.
  EXPECT_FALSE(sdk.IsInitialised());
  EXPECT_EQ(sdk.PendingAnswers(), 0u);
  EXPECT_EQ(sdk.CallCount("AdShow"), 1);
}

TEST_F(ScriptedPublisherSdkTest, FailuresReachTheFailureCallbacksWithTheirValues) {
  ScriptedPublisherSdk sdk(*runtime_);
  sdk.InitScript().Set(Reply<SdkInitInfo>::Fail(-3, "init refused"));
  sdk.LoginScript().Set(Reply<SdkUser>::Fail(40, "no account"));
  sdk.RealNameScript().Set(Reply<RealNameInfo>::Fail(7, "offline"));
  sdk.RedeemConfirmScript().Set(Reply<std::string>::Fail(2, "used"));
  sdk.AdLoadScript().Queue(Reply<AdAnswers>::Fail(-5, "no fill"));
  // VideoError passes no values to the listener, so the code and message given here do not show up
  // in the log.
  sdk.AdShowScript().Set(Reply<AdAnswers>::Fail(0, ""));
  Strings heard;
  // The text is copied into the inner lambda because the outer call has ended when the failure
  // arrives. Parts are joined without separators: init, -3 and "init refused" give "init-3init
  // refused".
  auto failure = [&](const char* what) {
    return [&heard, what](const SdkError& e) { heard.push_back(std::string(what) + std::to_string(e.code) + e.message); };
  };
  sdk.SetLoginHandlers(nullptr, [&](const SdkError& e, LoginInvokeMode) { heard.push_back("login" + std::to_string(e.code) + e.message); });
  sdk.Init([&](const SdkInitInfo&) { heard.push_back("init ok"); }, failure("init"));
  sdk.NormalLogin();
  sdk.CheckDeviceRealName([&](const RealNameInfo&) { heard.push_back("real name ok"); }, failure("realname"));
  sdk.RedemptionConfirm("C", [&](const std::string&) { heard.push_back("confirm ok"); }, failure("confirm"));
  sdktest::AdLog log;
  auto ad = sdk.CreateRewardVideoAd();
  ad->SetListener(log.Listener());
  ad->Load(RewardAdRequest{});
  Steps(1);
  // The four failures are due at the same step and come out in the order of the calls. The failed
  // Init does not replace the replies of the operations after it.
  EXPECT_EQ(heard, (Strings{"init-3init refused", "login40no account", "realname7offline", "confirm2used"}));
  EXPECT_FALSE(sdk.IsInitialised());
  EXPECT_EQ(log.answers, (Strings{"LoadError(-5,no fill)"}));
  // The queued failure served one load; the next one loads, and its show fails.
  ad->Load(RewardAdRequest{});
  Steps(1);
  ad->Show(RewardAdShowParams{});
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"LoadError(-5,no fill)", "Loaded", "VideoError"}));
}

TEST_F(ScriptedPublisherSdkTest, AWholeAdAsTheGameDrivesIt) {
  ScriptedPublisherSdk sdk(*runtime_);
  // Later counts steps from the answer before it, not from Show. Loaded comes at step 1, Shown and
  // Clicked at step 2, Skipped at 2 + 2 = 4 with Reward beside it, and Closed at 4 + 1 = 5.
  sdk.AdShowScript().Set(Reply<AdAnswers>::Answer({AdAnswer::Of(AdAnswerKind::Shown), AdAnswer::Of(AdAnswerKind::Clicked),
                                                   AdAnswer::Of(AdAnswerKind::Skipped).Later(2), AdAnswer::Reward(true, 5, "coins"),
                                                   AdAnswer::Of(AdAnswerKind::Closed).Later(1)}));
  sdktest::AdLog log;
  auto ad = sdk.CreateRewardVideoAd();
  RewardAdListener l = log.Listener();
  auto noted = l.onLoaded;
  // The game shows the ad from its loaded answer and disposes it when closed.
  l.onLoaded = [&, noted] {
    noted();
    // Called while Loaded is being delivered; the answers to this show start at the following
    // step.
    ad->Show(RewardAdShowParams{RitScenesType::CUSTOMIZE_SCENES, "Custom_Scenes"});
  };
  auto closed = l.onClosed;
  l.onClosed = [&, closed] {
    closed();
    ad->Dispose();
  };
  ad->SetListener(l);
  RewardAdRequest request;
  request.androidAdId = "123456789";
  request.userId = "42";
  request.orientation = 2;
  ad->Load(request);
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"Loaded"}));
  Steps(1);
  EXPECT_EQ(log.answers, (Strings{"Loaded", "Shown", "Clicked"}));
  Steps(2);
  EXPECT_EQ(log.answers, (Strings{"Loaded", "Shown", "Clicked", "Skipped", "Reward(true,5,coins)"}));
  Steps(1);
  EXPECT_EQ(log.answers.back(), "Closed");
  EXPECT_TRUE(ad->IsDisposed());
  ASSERT_EQ(sdk.AdRequests().size(), 1u);
  EXPECT_EQ(sdk.AdRequests()[0].androidAdId, "123456789");
  EXPECT_EQ(sdk.AdRequests()[0].userId, "42");
  ASSERT_EQ(sdk.AdShows().size(), 1u);
  EXPECT_EQ(sdk.AdShows()[0].customSceneName, "Custom_Scenes");
  EXPECT_EQ(RitScenesTypeName(sdk.AdShows()[0].sceneType), "CUSTOMIZE_SCENES");
  EXPECT_EQ(sdk.CallCount("AdDispose"), 1);
}

TEST_F(ScriptedPublisherSdkTest, ADisposedOrDroppedAdHearsNothingMore) {
  ScriptedPublisherSdk sdk(*runtime_);
  // Reward is due three steps after Shown, so it is still pending when Dispose is called; the ten
  // steps that follow would otherwise deliver it.
  sdk.AdShowScript().Set(Reply<AdAnswers>::Answer({AdAnswer::Of(AdAnswerKind::Shown), AdAnswer::Reward().Later(3)}));
  sdktest::AdLog log;
  auto ad = sdk.CreateRewardVideoAd();
  ad->SetListener(log.Listener());
  ad->Load(RewardAdRequest{});
  Steps(1);
  ad->Show(RewardAdShowParams{});
  Steps(1);
  ad->Dispose();
  Steps(10);
  EXPECT_EQ(log.answers, (Strings{"Loaded", "Shown"}));
  ad->Load(RewardAdRequest{});  // ignored, with a warning
  EXPECT_TRUE(sl::Log::CapturedContains("after Dispose", sl::LogLevel::Warning));
  // Still 1: a load after Dispose is not counted as a call either.
  EXPECT_EQ(sdk.CallCount("AdLoad"), 1);

  // An ad the game let go of is not kept alive by its answers.
  sdktest::AdLog other;
  {
    // The load is still waiting when this ad goes out of scope. The log sits outside the block so
    // that a late answer would still be recorded and noticed.
    auto dropped = sdk.CreateRewardVideoAd();
    dropped->SetListener(other.Listener());
    dropped->Load(RewardAdRequest{});
  }
  Steps(3);
  EXPECT_TRUE(other.answers.empty());
}

TEST_F(ScriptedPublisherSdkTest, SensitiveWordVerdictIsThereWhenTheCheckReturns) {
  ScriptedPublisherSdk sdk(*runtime_);
  // These replies are tied to one text; a text without a reply gets Pass.
  sdk.SetSensitiveWordVerdict("坏名字", Reply<SensitiveWordVerdict>::Answer(SensitiveWordVerdict::Rejected));
  sdk.SetSensitiveWordVerdict("沉默", Reply<SensitiveWordVerdict>::Silent());
  sdk.SetSensitiveWordVerdict("两次", Reply<SensitiveWordVerdict>::Answer(SensitiveWordVerdict::Pass).Twice());
  // The check is given a single callback with no failure path, so a scripted failure arrives as
  // Undetermined, without its code and message.
  sdk.SetSensitiveWordVerdict("出错", Reply<SensitiveWordVerdict>::Fail(9, "busy"));
  struct Case {
    const char* text;
    std::vector<SensitiveWordVerdict> verdicts;
  } cases[] = {
      {"好名字", {SensitiveWordVerdict::Pass}},
      {"坏名字", {SensitiveWordVerdict::Rejected}},
      {"沉默", {}},
      {"两次", {SensitiveWordVerdict::Pass, SensitiveWordVerdict::Pass}},
      {"出错", {SensitiveWordVerdict::Undetermined}},
  };
  // No step is run in this test: got is read straight after the call, so both verdicts of a
  // doubled reply must come before it returns, and a silent reply leaves got empty.
  for (const auto& c : cases) {
    std::vector<SensitiveWordVerdict> got;
    sdk.CheckSensitiveWords(c.text, [&](SensitiveWordVerdict v) { got.push_back(v); });
    EXPECT_EQ(got, c.verdicts) << c.text;
  }
  // The first of the two checks below uses up this queued reply; the second, with the same text,
  // falls back to Pass.
  sdk.SensitiveWordScript().Queue(Reply<SensitiveWordVerdict>::Answer(SensitiveWordVerdict::NotInitialised));
  std::vector<SensitiveWordVerdict> got;
  sdk.CheckSensitiveWords("任何", [&](SensitiveWordVerdict v) { got.push_back(v); });
  sdk.CheckSensitiveWords("任何", [&](SensitiveWordVerdict v) { got.push_back(v); });
  EXPECT_EQ(got, (std::vector<SensitiveWordVerdict>{SensitiveWordVerdict::NotInitialised, SensitiveWordVerdict::Pass}));
  EXPECT_EQ(sdk.CheckedTexts().size(), 7u);
}

TEST_F(ScriptedPublisherSdkTest, AnalyticsKeepTheUserIdAndHeadersOfEachEvent) {
  ScriptedPublisherSdk sdk(*runtime_);
  sdk.AnalyticsEvent("quovel_game_init", "{\"initid\":1}");
  sdk.AnalyticsFlush();
  // The id and headers apply to events sent from here on. The first event keeps the empty values
  // that held when it was sent.
  sdk.AnalyticsSetUserUniqueId("u-1");
  sdk.AnalyticsSetHeaderValues({{"herderkey_test", "erdelzYfjvr_wfec"}});
  sdk.AnalyticsEvent("quovel_game_request", "{\"ad_type\":\"激励视频\",\"rit_id\":\"CUSTOMIZE_SCENES\",\"result\":\"成功\"}");
  ASSERT_EQ(sdk.Events().size(), 2u);
  EXPECT_EQ(sdk.Events()[0].userUniqueId, "");
  EXPECT_TRUE(sdk.Events()[0].headers.empty());
  EXPECT_EQ(sdk.Events()[1].name, "quovel_game_request");
  EXPECT_EQ(sdk.Events()[1].userUniqueId, "u-1");
  EXPECT_EQ(sdk.Events()[1].headers.at("herderkey_test"), "erdelzYfjvr_wfec");
  EXPECT_EQ(sdk.FlushCount(), 1);
  EXPECT_EQ(sdk.HeaderValues().size(), 1u);
  sdk.SetPersonalizedAdsBlocked(true);
  EXPECT_TRUE(sdk.PersonalizedAdsBlocked());
}

TEST_F(ScriptedPublisherSdkTest, AntiAddictionAndQueuedRepliesArriveWhenScripted) {
  ScriptedPublisherSdk sdk(*runtime_);
  Strings heard;
  sdk.SetAntiAddictionHandler([&](const AntiAddictionResult& r) { heard.push_back(r.autoPopup ? "popup" : "no popup"); });
  // Due at step 3, whereas the Init failure below is due at step 2, so delivery follows the due
  // step and not the order of the calls.
  sdk.FireAntiAddiction(AntiAddictionResult{true, 0, ""}, 3);
  sdk.InitScript().Queue(Reply<SdkInitInfo>::Fail(1, "first").AfterSteps(2));
  sdk.Init([&](const SdkInitInfo& i) { heard.push_back("init " + i.userUniqueId); },
           [&](const SdkError& e) { heard.push_back("init failed " + e.message); });
  // AfterSteps(2) means the second step, not two extra ones, so the first passes in silence.
  Steps(1);
  EXPECT_TRUE(heard.empty());
  Steps(1);
  EXPECT_EQ(heard, (Strings{"init failed first"}));
  Steps(1);
  EXPECT_EQ(heard, (Strings{"init failed first", "popup"}));
  sdk.Init([&](const SdkInitInfo& i) { heard.push_back("init " + i.userUniqueId); }, nullptr);
  Steps(1);
  EXPECT_EQ(heard.back(), "init scripted-user");
}

TEST_F(ScriptedPublisherSdkTest, AnAnswerThatShutsTheSdkDownEndsTheDeliveries) {
  auto sdk = std::make_unique<ScriptedPublisherSdk>(*runtime_);
  int later = 0;
  // Destroys the SDK from inside its own answer, while the runtime is stepping. The capture is by
  // reference so that the test's own pointer is the one reset.
  sdk->Init([&](const SdkInitInfo&) { sdk.reset(); }, nullptr);
  // Due at the same step, right behind Init. The SDK is gone by then, so this answer must be
  // dropped, and the further steps show that it does not turn up later.
  sdk->CheckDeviceRealName([&](const RealNameInfo&) { ++later; }, nullptr);
  Steps(3);
  EXPECT_EQ(sdk, nullptr);
  EXPECT_EQ(later, 0);
}

}  // namespace
