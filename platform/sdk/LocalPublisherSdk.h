#pragma once
// The publisher SDK for playing on this machine, with no publisher behind it.
//
//   Init: succeeds after one step with the caller's per-install device id
//     (fails with code -1 when it is empty); the user id is "local-" + the
//     device id.
//   NormalLogin: a logged-in device account after one step; code -2 before
//     Init has succeeded.
//   CheckDeviceRealName: the options' real-name and adult flags.
//   Anti-addiction: never reported.
//   Ads: Load answers Loaded then Cached after one step (a second Load of a
//     loaded ad answers Cached); Show answers Shown after one step and, once
//     `adVideoSeconds` of real time have passed, VideoCompleted,
//     RewardVerified (with the request's reward name and amount) and Closed.
//     Show before the ad has loaded, or a second Show, answers VideoError.
//   CheckSensitiveWords: NotInitialised before Init has succeeded,
//     Undetermined when the word list file could not be read, Rejected when
//     the text contains a listed word (see SensitiveWordList), else Pass.
//   Analytics: every event is kept in memory and, when a path is given,
//     appended to that file as a JSON line (see AnalyticsLog).
//   Redeem codes: the options' codes, each usable once; others fail with
//     code 1.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SdkCallbackQueue.h"
#include "platform/sdk/SensitiveWordList.h"

namespace sl::sdk {

struct LocalPublisherSdkOptions {
  std::string deviceId;       // stable per install, e.g. kept in the data directory
  std::string analyticsPath;  // JSON lines; empty: in memory only
  std::string wordListPath;   // empty: no words are listed
  double adVideoSeconds = 1.5;
  bool realNameVerified = true;
  bool adult = true;
  std::map<std::string, std::string> redeemCodes;  // code -> its detail as JSON text
};

class LocalPublisherSdk final : public PublisherSdk {
 public:
  LocalPublisherSdk(Runtime& runtime, LocalPublisherSdkOptions options);
  ~LocalPublisherSdk() override;

  void Init(InitSuccess onSuccess, Failure onFailure) override;
  bool IsInitialised() const override { return initialised_; }
  void NormalLogin() override;
  void CheckDeviceRealName(RealNameSuccess onSuccess, Failure onFailure) override;
  void AnalyticsFlush() override;
  void AnalyticsSetUserUniqueId(const std::string& userUniqueId) override;
  void AnalyticsSetHeaderValues(const std::map<std::string, std::string>& values) override;
  void AnalyticsEvent(const std::string& name, const std::string& jsonParams) override;
  std::shared_ptr<RewardVideoAd> CreateRewardVideoAd() override;
  void SetPersonalizedAdsBlocked(bool blocked) override;
  bool PersonalizedAdsBlocked() const override { return adsBlocked_; }
  void CheckSensitiveWords(const std::string& text, VerdictHandler onVerdict) override;
  void RedemptionInquire(const std::string& code, TextSuccess onSuccess, Failure onFailure) override;
  void RedemptionConfirm(const std::string& code, TextSuccess onSuccess, Failure onFailure) override;

  const std::vector<AnalyticsEventRecord>& Events() const { return events_; }
  int FlushCount() const { return flushes_; }
  size_t PendingAnswers() const { return queue_.Pending(); }

 private:
  class Ad;

  LocalPublisherSdkOptions options_;
  SdkCallbackQueue queue_;
  std::optional<SensitiveWordList> words_;
  bool wordsUnreadable_ = false;
  std::optional<AnalyticsLog> analytics_;
  bool initialised_ = false;
  bool adsBlocked_ = false;
  std::string userUniqueId_;
  std::map<std::string, std::string> headers_;
  std::vector<AnalyticsEventRecord> events_;
  int flushes_ = 0;
  std::set<std::string> usedCodes_;
  std::shared_ptr<LocalPublisherSdk*> self_;
};

}  // namespace sl::sdk
