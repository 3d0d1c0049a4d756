#pragma once
// The publisher's game SDK as the game uses it: its core with the
// anti-addiction callback, the device account login, the real-name check,
// analytics, rewarded-video ads through the mediation service, the
// sensitive-word check, redeem codes and the personalised-ads switch.
//
// Every answer arrives on the main thread at a later step, never inside the
// call that asked for it (see SdkCallbackQueue), with one exception: the
// sensitive-word check gives its verdict before CheckSensitiveWords returns.
// Two implementations: ScriptedPublisherSdk for tests, LocalPublisherSdk for
// play without a publisher.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/sdk/RewardVideoAd.h"
#include "platform/sdk/SdkTypes.h"

namespace sl::sdk {

class PublisherSdk {
 public:
  using InitSuccess = std::function<void(const SdkInitInfo&)>;
  using Failure = std::function<void(const SdkError&)>;
  using AntiAddictionHandler = std::function<void(const AntiAddictionResult&)>;
  using LoginSuccess = std::function<void(const SdkUser&, LoginInvokeMode)>;
  using LoginFailure = std::function<void(const SdkError&, LoginInvokeMode)>;
  using RealNameSuccess = std::function<void(const RealNameInfo&)>;
  using VerdictHandler = std::function<void(SensitiveWordVerdict)>;
  using TextSuccess = std::function<void(const std::string&)>;

  virtual ~PublisherSdk() = default;

  // Core. The anti-addiction handler is global: it hears every result from
  // its registration on.
  void SetAntiAddictionHandler(AntiAddictionHandler handler) { antiAddiction_ = std::move(handler); }
  virtual void Init(InitSuccess onSuccess, Failure onFailure) = 0;
  virtual bool IsInitialised() const = 0;

  // Account: global login handlers, then a normal (device) login.
  void SetLoginHandlers(LoginSuccess onSuccess, LoginFailure onFailure) {
    loginSuccess_ = std::move(onSuccess);
    loginFailure_ = std::move(onFailure);
  }
  virtual void NormalLogin() = 0;

  // The device's real-name and adult state.
  virtual void CheckDeviceRealName(RealNameSuccess onSuccess, Failure onFailure) = 0;

  // Analytics: an event is a name and a JSON object as text.
  virtual void AnalyticsFlush() = 0;
  virtual void AnalyticsSetUserUniqueId(const std::string& userUniqueId) = 0;
  virtual void AnalyticsSetHeaderValues(const std::map<std::string, std::string>& values) = 0;
  virtual void AnalyticsEvent(const std::string& name, const std::string& jsonParams) = 0;

  // Ads through the mediation service.
  virtual std::shared_ptr<RewardVideoAd> CreateRewardVideoAd() = 0;
  virtual void SetPersonalizedAdsBlocked(bool blocked) = 0;
  virtual bool PersonalizedAdsBlocked() const = 0;

  // The sensitive-word check: `onVerdict` is called before this returns.
  virtual void CheckSensitiveWords(const std::string& text, VerdictHandler onVerdict) = 0;

  // Redeem codes: ask what a code grants (its detail as JSON text), then
  // confirm it.
  virtual void RedemptionInquire(const std::string& code, TextSuccess onSuccess, Failure onFailure) = 0;
  virtual void RedemptionConfirm(const std::string& code, TextSuccess onSuccess, Failure onFailure) = 0;

 protected:
  // Called at delivery; the handlers in force then hear the answer.
  void NotifyAntiAddiction(const AntiAddictionResult& result);
  void NotifyLoginSuccess(const SdkUser& user, LoginInvokeMode mode);
  void NotifyLoginFailure(const SdkError& error, LoginInvokeMode mode);

 private:
  AntiAddictionHandler antiAddiction_;
  LoginSuccess loginSuccess_;
  LoginFailure loginFailure_;
};

}  // namespace sl::sdk
