#pragma once
// The single gateway to rewarded-video ads of the publisher SDK: a feature
// builds a default RewardAdData, calls PlayerRewardVideoAd with a callback of
// one bool and grants its reward only when the callback reports true. Every
// step of the ad's life is reported to the analytics module.
//
//   SDK device login failed (IsSDKInitSuc false)  -> false at once
//   a build without the SDK (IsUseSDK false)       -> true at once, no ad
//   a request while an ad is loading               -> dropped, never called back
//   otherwise: a new ad object is loaded and shown when it has loaded;
//   reward verified -> true; load error or video error -> false.
//
// Each request keeps its own callback and ad object, and its callback is
// called at most once: an answer of an earlier ad never reaches a later
// caller, and a second reward or an error after the reward grants or takes
// nothing. An ad closed without reward and without error reports nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/RewardAdData.h"
#include "game/shell/BaseModule.h"
#include "platform/sdk/RewardVideoAd.h"

namespace sl::sdk {
class PublisherSdk;
}

namespace game {

class DataAnalysisModule;

class AdModule : public BaseModule {
 public:
  static constexpr const char* kAdType = "激励视频";
  static constexpr const char* kAttDeniedToast = "请开启游戏的ATT权限，否则将不为您提供广告服务影响您的游戏体验";

  AdModule();
  ~AdModule() override;

  void OnLoad() override;

  void PlayerRewardVideoAd(RewardAdData data, std::function<void(bool)> callback);
  // The personalised-ads switch of the SDK.
  void BlockPersonalizedAds(bool block);
  // The answer of the iOS tracking prompt: authorised starts the load of the
  // current request, otherwise the ATT toast.
  void iOS_RequireIDFA(bool hasAuthorized, const std::string& idfaString);

  bool IsLoadingAd() const { return isLoadingAd; }
  bool IsAdLoad() const { return isAdLoad; }

 private:
  struct Request;
  void Load();
  void Settle(Request& request, bool result);
  void End(Request& request);
  sl::sdk::PublisherSdk* Sdk() const;

  bool isLoadingAd = false;
  bool isAdLoad = false;
  DataAnalysisModule* dataAnalysisModule = nullptr;
  // The current request: its data, callback, ad object and show parameters.
  std::shared_ptr<Request> current_;
  // Requests whose ad has not ended yet (closed or failed): an ad still on
  // screen when a new one is asked for keeps reporting to its own caller.
  std::vector<std::shared_ptr<Request>> live_;
  RewardAdData data;
  std::function<void(bool)> callback;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
