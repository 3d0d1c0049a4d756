// Rewarded videos through the ad gateway, with the scripted publisher SDK,
// and the analytics events each step of an ad sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesRig.h"
#include "game/services/AdModule.h"
#include "game/services/DataAnalysisModule.h"
#include "game/services/RewardAdData.h"

namespace {

using sl::sdk::AdAnswer;
using sl::sdk::AdAnswerKind;
using sl::sdk::AdAnswers;
using sl::sdk::Reply;

// Drives the ad gateway against a scripted SDK and compares two outcomes: what the caller's
// callback received and which analytics events the SDK recorded, in order. A test sets its scripts
// or platform flags first, asks for an ad, then steps frames, because scripted answers arrive only
// as the runtime advances. An empty result list means the callback never ran, which differs from a
// reported false. The last two tests call the analytics module directly and check the exact event
// text.
struct AdRig : servicestest::Rig {
  // The base rig has registered the modules by the time this body runs, so the lookup can happen
  // here.
  AdRig() { ad = modules->GetModule<game::AdModule>(); }
  // Asks for one ad; the results its callback reported go to `results`.
  void Ask(std::vector<bool>& results) {
    // The callback keeps a reference to `results`, so the caller's vector must still exist when a
    // later Step delivers the answer.
    ad->PlayerRewardVideoAd(game::RewardAdData(), [&results](bool r) { results.push_back(r); });
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : sdk->Events()) out.push_back(e.name);
    return out;
  }
  game::AdModule* ad = nullptr;
};

TEST(AdModule, ADefaultRequestCarriesTheFixedValuesAndTheAccount) {
  AdRig rig;
  ASSERT_NE(rig.ad, nullptr);
  game::RewardAdData d;
  EXPECT_EQ(d.tWRitScenesTypeStr, "CUSTOMIZE_SCENES");
  EXPECT_EQ(d.Type, "Custom");
  EXPECT_EQ(d.CustomRitScenes, "Custom_Scenes");
  // Only the length of the ad ids is pinned, not their values.
  EXPECT_EQ(d.androidAdID.size(), 9u);
  EXPECT_EQ(d.iosAdId.size(), 9u);

  std::vector<bool> results;
  rig.Ask(results);
  rig.Step(10);
  ASSERT_EQ(rig.sdk->AdRequests().size(), 1u);
  // The rig's constructor sets AccountId to 4242; the request carries it as text.
  EXPECT_EQ(rig.sdk->AdRequests()[0].userId, "4242");
  EXPECT_EQ(rig.sdk->AdRequests()[0].orientation, 2);
  ASSERT_EQ(rig.sdk->AdShows().size(), 1u);
  EXPECT_EQ(rig.sdk->AdShows()[0].customSceneName, "Custom_Scenes");
}

TEST(AdModule, AWatchedAdRewardsOnceAndReportsEveryStep) {
  AdRig rig;
  std::vector<bool> results;
  rig.Ask(results);
  EXPECT_TRUE(rig.ad->IsLoadingAd());
  EXPECT_TRUE(results.empty());  // never inside the call
  rig.Step(10);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(rig.ad->IsLoadingAd());
  // The whole sequence is compared, so a missing, repeated or reordered event fails.
  EXPECT_EQ(rig.EventNames(), (std::vector<std::string>{"quovel_game_request", "quovel_game_show",
                                                         "quovel_game_button_show", "quovel_game_send",
                                                         "quovel_game_show_end"}));
  const auto& ev = rig.sdk->Events();
  EXPECT_EQ(ev[0].params, R"({"ad_type":"激励视频","rit_id":"CUSTOMIZE_SCENES","result":"成功"})");
  EXPECT_EQ(ev[1].params,
            R"({"ad_type":"激励视频","ad_position":"Custom_Scenes","ad_position_type":"Custom","rit_id":"CUSTOMIZE_SCENES","rit_scene":"0","rit_scene_describe":"0"})");
  // Index 3 is quovel_game_send. A granted reward reports ad_code "2000" as a string, where a
  // failed load reports the SDK's own error code.
  EXPECT_EQ(ev[3].params, R"({"ad_type":"激励视频","rit_id":"CUSTOMIZE_SCENES","ad_code":"2000","result":"成功"})");
  EXPECT_EQ(rig.sdk->CallCount("AdDispose"), 1);  // disposed when closed
}

// Errors answer the caller with false, while an ad closed or skipped without a reward leaves the
// callback uncalled. A skip still sends the quovel_game_send and quovel_game_show_end events; a
// plain close sends neither.
TEST(AdModule, FailuresAndAdsThatEndWithoutARewardGrantNothing) {
  struct Case {
    const char* name;
    bool loadFails;
    AdAnswers show;  // the show's answers when the load works
    bool showFails;
    std::vector<bool> results;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"load error", true, {}, false, {false}, {"quovel_game_request", "quovel_game_send"}},
      {"video error", false, {}, true, {false},
       {"quovel_game_request", "quovel_game_show", "quovel_game_send", "quovel_game_show_end"}},
      {"closed without reward", false, {AdAnswer::Of(AdAnswerKind::Shown), AdAnswer::Of(AdAnswerKind::Closed)}, false,
       {}, {"quovel_game_request", "quovel_game_show", "quovel_game_button_show"}},
      {"skipped",
       false,
       {AdAnswer::Of(AdAnswerKind::Shown), AdAnswer::Of(AdAnswerKind::Skipped), AdAnswer::Of(AdAnswerKind::Closed)},
       false,
       {},
       {"quovel_game_request", "quovel_game_show", "quovel_game_button_show", "quovel_game_send",
        "quovel_game_show_end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdRig rig;
    servicestest::LogCapture log;
    if (c.loadFails) rig.sdk->AdLoadScript().Set(Reply<AdAnswers>::Fail(40020, "no fill"));
    if (c.showFails) rig.sdk->AdShowScript().Set(Reply<AdAnswers>::Fail(1, "decoder"));
    // The error rows leave `show` empty, so this line doesn't replace the failure set just above
    // for "video error".
    if (!c.show.empty()) rig.sdk->AdShowScript().Set(Reply<AdAnswers>::Answer(c.show));
    std::vector<bool> results;
    rig.Ask(results);
    rig.Step(10);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(rig.EventNames(), c.events);
    // The loading flag has to clear after every outcome, since a request made while it is set is
    // dropped.
    EXPECT_FALSE(rig.ad->IsLoadingAd());
    if (c.loadFails) {
      EXPECT_TRUE(log.Has("OnRewardVideoAdError-- code : 40020--message : no fill"));
      // A failed load sends just two events, so index 1 is quovel_game_send.
      EXPECT_EQ(rig.sdk->Events()[1].params,
                R"({"ad_type":"激励视频","rit_id":"CUSTOMIZE_SCENES","ad_code":"40020","result":"失败"})");
    }
    if (std::string(c.name) == "skipped") {
      EXPECT_NE(rig.sdk->Events()[4].params.find(R"("result":"跳过")"), std::string::npos);
    }
  }
}

// A failed SDK init refuses whether or not the SDK is in use; a good init with the SDK switched
// off grants the reward without an ad.
TEST(AdModule, TheSwitchDecidesBeforeAnyAd) {
  struct Case {
    bool sdkInitSuc;
    bool useSdk;
    bool expected;
  };
  for (const Case& c : {Case{false, true, false}, Case{false, false, false}, Case{true, false, true}}) {
    SCOPED_TRACE(std::to_string(c.sdkInitSuc) + "/" + std::to_string(c.useSdk));
    AdRig rig;
    rig.platform->IsSDKInitSuc = c.sdkInitSuc;
    rig.platform->IsUseSDK = c.useSdk;
    std::vector<bool> results;
    rig.Ask(results);
    // Checked before any Step: these answers come inside the call, unlike those of a real ad.
    EXPECT_EQ(results, std::vector<bool>{c.expected});  // at once
    // The extra frames would expose a second, delayed answer.
    rig.Step(10);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(rig.sdk->CallCount("CreateRewardVideoAd"), 0);
    EXPECT_TRUE(rig.sdk->Events().empty());
  }
}

TEST(AdModule, ASecondTapWhileTheFirstAdLoadsIsDroppedAndNeverAnswered) {
  AdRig rig;
  std::vector<bool> first, second;
  rig.Ask(first);
  rig.Ask(second);
  rig.Step(10);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(rig.sdk->CallCount("CreateRewardVideoAd"), 1);
}

TEST(AdModule, LoadedThenCachedShowsTheAdOnce) {
  AdRig rig;
  // Both answers report a usable ad, so a handler that reacted to each would show it twice and
  // double the events.
  rig.sdk->AdLoadScript().Set(
      Reply<AdAnswers>::Answer({AdAnswer::Of(AdAnswerKind::Loaded), AdAnswer::Of(AdAnswerKind::Cached)}));
  std::vector<bool> results;
  rig.Ask(results);
  rig.Step(10);
  EXPECT_EQ(rig.sdk->CallCount("AdShow"), 1);
  auto names = rig.EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "quovel_game_request"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "quovel_game_show"), 1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

// An SDK that reports the reward twice, or an error after the reward, must
// not pay twice nor take the reward back.
TEST(AdModule, OneAdAnswersItsCallerOnce) {
  // Without a once-only guard the first row would give {true, true} and the second {true, false}.
  const AdAnswers shows[] = {
      {AdAnswer::Reward(), AdAnswer::Reward(), AdAnswer::Of(AdAnswerKind::Closed)},
      {AdAnswer::Reward(), AdAnswer::Of(AdAnswerKind::VideoError)},
  };
  for (const auto& show : shows) {
    AdRig rig;
    rig.sdk->AdShowScript().Set(Reply<AdAnswers>::Answer(show));
    std::vector<bool> results;
    rig.Ask(results);
    rig.Step(10);
    EXPECT_EQ(results, std::vector<bool>{true});
  }
}

// The first ad is still on screen (loaded, its reward not yet reported)
// when a second is asked for: each reward reaches its own caller.
TEST(AdModule, ALateRewardOfAnEarlierAdGoesToItsOwnCaller) {
  AdRig rig;
  // The delayed reward leaves this ad shown but unpaid after the 4 frames below.
  rig.sdk->AdShowScript().Queue(Reply<AdAnswers>::Answer(
      {AdAnswer::Of(AdAnswerKind::Shown), AdAnswer::Reward().Later(20), AdAnswer::Of(AdAnswerKind::Closed)}));
  std::vector<bool> first, second;
  rig.Ask(first);
  rig.Step(4);
  // If the first ad were still loading, the second request would be dropped and the test would
  // prove nothing about routing.
  ASSERT_FALSE(rig.ad->IsLoadingAd());
  ASSERT_TRUE(first.empty());
  // The second ad's script has no reward, so a true in `second` could only be the first ad's,
  // misrouted.
  rig.sdk->AdShowScript().Set(Reply<AdAnswers>::Answer({AdAnswer::Of(AdAnswerKind::Shown),
                                                        AdAnswer::Of(AdAnswerKind::Closed)}));
  rig.Ask(second);
  rig.Step(40);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_TRUE(second.empty());
}

TEST(DataAnalysisModule, TheStartCounterCountsAcrossRuns) {
  // Declared outside the loop so both rigs open the same store; the second run must then report
  // initid 2.
  servicestest::TempDir dir;
  for (int run = 1; run <= 2; ++run) {
    servicestest::Rig rig(dir.Path());
    auto* da = rig.modules->GetModule<game::DataAnalysisModule>();
    ASSERT_NE(da, nullptr);
    da->InitGame();
    ASSERT_EQ(rig.sdk->Events().size(), 1u);
    EXPECT_EQ(rig.sdk->Events()[0].name, "quovel_game_init");
    EXPECT_EQ(rig.sdk->Events()[0].params, R"({"initid":)" + std::to_string(run) +
                                               R"(,"initname":"游戏初始化成功","initresult":0,"initerror":""})");
    // Writes the counter out before this rig is destroyed, for the next run to read.
    rig.kv->Flush();
  }
}

TEST(DataAnalysisModule, EventsWithoutCallersKeepTheirFixedTextsAndStayOutOfTheLog) {
  servicestest::Rig rig;
  // Capturing starts before the calls, so the last check covers whatever they log: the player name
  // belongs in the event, not in the log.
  servicestest::LogCapture log;
  auto* da = rig.modules->GetModule<game::DataAnalysisModule>();
  da->Login("小明同学");
  da->Wave(3, 1);
  da->GameGuide(7, "");
  const auto& ev = rig.sdk->Events();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].params, R"({"username":"小明同学","joinguild":0,"guildid":"","logintype":"设备ID登录"})");
  EXPECT_EQ(ev[1].params, R"({"battletype":"休闲模式","mapid":3,"battleresult":1})");
  EXPECT_EQ(ev[2].params, R"({"guideid":7,"guidedesc":""})");
  EXPECT_FALSE(log.Has("小明同学"));
}

}  // namespace
