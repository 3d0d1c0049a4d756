#pragma once
// A publisher SDK that a test scripts operation by operation (see SdkScript.h)
// and that records every call it gets.
//
// Unscripted, every operation answers with success after one step:
//   Init: device id "scripted-device", user id "scripted-user";
//   NormalLogin: a logged-in, real-name verified adult device account;
//   CheckDeviceRealName: verified, adult;
//   ad Load: Loaded; ad Show: Shown, VideoCompleted, RewardVerified, Closed;
//   CheckSensitiveWords: Pass (synchronous);
//   RedemptionInquire: "{}"; RedemptionConfirm: "ok".
// A Fail reply calls the failure callback with its error; for an ad load it
// is a LoadError answer, for an ad show a VideoError answer; for the word
// check it is the verdict Undetermined. A reply given Times(n) is delivered n
// times, one step apart. Answers go through an SdkCallbackQueue.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SdkCallbackQueue.h"
#include "platform/sdk/SdkScript.h"

namespace sl::sdk {

class ScriptedPublisherSdk final : public PublisherSdk {
 public:
  explicit ScriptedPublisherSdk(Runtime& runtime);
  ~ScriptedPublisherSdk() override;

  // Scripts.
  ScriptSlot<SdkInitInfo>& InitScript() { return init_; }
  ScriptSlot<SdkUser>& LoginScript() { return login_; }
  ScriptSlot<RealNameInfo>& RealNameScript() { return realName_; }
  ScriptSlot<AdAnswers>& AdLoadScript() { return adLoad_; }
  ScriptSlot<AdAnswers>& AdShowScript() { return adShow_; }
  ScriptSlot<SensitiveWordVerdict>& SensitiveWordScript() { return words_; }
  // A verdict for one text, before the slot's.
  void SetSensitiveWordVerdict(const std::string& text, Reply<SensitiveWordVerdict> reply) {
    wordsByText_[text] = std::move(reply);
  }
  ScriptSlot<std::string>& RedeemInquireScript() { return inquire_; }
  ScriptSlot<std::string>& RedeemConfirmScript() { return confirm_; }
  // The SDK's anti-addiction check reports `result` after `afterSteps`.
  void FireAntiAddiction(AntiAddictionResult result, int afterSteps = 1);

  // PublisherSdk.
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

  // What the SDK was asked, in order: "Init", "NormalLogin",
  // "CheckDeviceRealName", "AnalyticsFlush", "AnalyticsSetUserUniqueId",
  // "AnalyticsSetHeaderValues", "AnalyticsEvent", "CreateRewardVideoAd",
  // "AdLoad", "AdShow", "AdDispose", "SetPersonalizedAdsBlocked",
  // "CheckSensitiveWords", "RedemptionInquire", "RedemptionConfirm".
  const std::vector<std::string>& Calls() const { return calls_; }
  int CallCount(const std::string& operation) const;
  const std::vector<AnalyticsEventRecord>& Events() const { return events_; }
  const std::string& UserUniqueId() const { return userUniqueId_; }
  const std::map<std::string, std::string>& HeaderValues() const { return headers_; }
  int FlushCount() const { return flushes_; }
  const std::vector<RewardAdRequest>& AdRequests() const { return adRequests_; }
  const std::vector<RewardAdShowParams>& AdShows() const { return adShows_; }
  const std::vector<std::string>& CheckedTexts() const { return checkedTexts_; }
  const std::vector<std::string>& InquiredCodes() const { return inquired_; }
  const std::vector<std::string>& ConfirmedCodes() const { return confirmed_; }
  // Answers still on their way.
  size_t PendingAnswers() const { return queue_.Pending(); }

 private:
  class Ad;
  template <class T, class OnAnswer, class OnFail>
  void Schedule(const Reply<T>& reply, const char* name, OnAnswer onAnswer, OnFail onFail);
  void ScheduleAd(const std::shared_ptr<RewardVideoAd>& ad, const Reply<AdAnswers>& reply, AdAnswer failure,
                  const char* name);

  SdkCallbackQueue queue_;
  ScriptSlot<SdkInitInfo> init_;
  ScriptSlot<SdkUser> login_;
  ScriptSlot<RealNameInfo> realName_;
  ScriptSlot<AdAnswers> adLoad_;
  ScriptSlot<AdAnswers> adShow_;
  ScriptSlot<SensitiveWordVerdict> words_;
  std::map<std::string, Reply<SensitiveWordVerdict>> wordsByText_;
  ScriptSlot<std::string> inquire_;
  ScriptSlot<std::string> confirm_;

  bool initialised_ = false;
  bool adsBlocked_ = false;
  std::vector<std::string> calls_;
  std::vector<AnalyticsEventRecord> events_;
  std::string userUniqueId_;
  std::map<std::string, std::string> headers_;
  int flushes_ = 0;
  std::vector<RewardAdRequest> adRequests_;
  std::vector<RewardAdShowParams> adShows_;
  std::vector<std::string> checkedTexts_;
  std::vector<std::string> inquired_;
  std::vector<std::string> confirmed_;
  // Ads made here hold a weak link back, cut when this SDK goes.
  std::shared_ptr<ScriptedPublisherSdk*> self_;
};

}  // namespace sl::sdk
