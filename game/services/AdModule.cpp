/*
 * Takes a rewarded-video ad from request to disposal. PlayerRewardVideoAd applies the platform
 * checks and stores the data and callback; Load copies both into a new Request, creates the SDK ad
 * and attaches the listener. Handlers reach their Request through a weak pointer, live_ keeps it
 * until End, and Settle passes the answer on once. isLoadingAd and isAdLoad describe only the
 * newest request, whatever earlier ads still report.
 */
#include "game/services/AdModule.h"

#include <utility>

#include "game/server/GetSvrDataComponent.h"
#include "game/services/DataAnalysisModule.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/uimanager/UIManager.h"

namespace game {

// Owned by live_ until the ad ends and by current_ until the next Load replaces it. The request
// can therefore still receive events after End, which is why settled is kept in it.
struct AdModule::Request {
  RewardAdData data;
  std::function<void(bool)> callback;
  std::shared_ptr<sl::sdk::RewardVideoAd> ad;
  sl::sdk::RewardAdShowParams show;
  bool loading = false;
  bool loaded = false;
  // The caller has had its answer; nothing more reaches it.
  bool settled = false;
};

AdModule::AdModule() = default;

// Ads that have not ended are disposed here. The token expires once alive_ is released, and SDK
// events after that are dropped before they touch the module.
AdModule::~AdModule() {
  *alive_ = false;
  for (auto& r : live_) {
    if (r->ad) r->ad->Dispose();
  }
}

// Matches by address, so other ads in progress stay. The reference remains valid after the erase
// because the handler calling this holds its own shared pointer.
void AdModule::End(Request& request) {
  if (request.ad) request.ad->Dispose();
  std::erase_if(live_, [&](const std::shared_ptr<Request>& r) { return r.get() == &request; });
}

void AdModule::OnLoad() {
  if (ModuleComponent* modules = MainGame::Module()) dataAnalysisModule = modules->GetModule<DataAnalysisModule>();
  if (!dataAnalysisModule) sl::Log::Warning("AdModule: there is no analytics module; ad events are not reported.");
}

sl::sdk::PublisherSdk* AdModule::Sdk() const {
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->Find<sl::sdk::PublisherSdk>() : nullptr;
}

void AdModule::Settle(Request& request, bool result) {
  if (request.settled) return;
  // Set before the callback runs, so an answer arriving from inside the callback finds the request
  // already settled.
  request.settled = true;
  if (request.callback) {
    auto cb = request.callback;
    sl::Runtime::Guard("AdModule callback", [&] { cb(result); });
  }
}

// The checks run in a fixed order: a missing platform or failed SDK login refuses first, so a
// build without the SDK gets its immediate true only when IsSDKInitSuc is set.
void AdModule::PlayerRewardVideoAd(RewardAdData adData, std::function<void(bool)> cb) {
  MainGamePlatform* platform = MainGame::Resolve<MainGamePlatform>();
  if (!platform || !platform->IsSDKInitSuc) {
    if (!platform) sl::Log::Error("AdModule: there is no platform switch; the ad is refused.");
    if (cb) cb(false);
    return;
  }
  if (!platform->IsUseSDK) {
    if (cb) cb(true);
    return;
  }
  // Returning before the assignments keeps the stored data and callback of the request that is
  // loading, which iOS_RequireIDFA would load from.
  if (isLoadingAd) return;
  data = std::move(adData);
  callback = std::move(cb);
  Load();
}

void AdModule::iOS_RequireIDFA(bool hasAuthorized, const std::string& idfaString) {
  sl::Log::Info(sl::Format("是否有权限 : {0} \n idfaString : {1}", {hasAuthorized ? "True" : "False", idfaString}));
  if (hasAuthorized) {
    // Load uses whatever the last accepted PlayerRewardVideoAd stored, so that call has to come
    // first for the ad to have a caller.
    if (!isLoadingAd) Load();
  } else if (sl::UIManager* ui = MainGame::UI()) {
    UIExtension::OpenTips(*ui, std::vector<std::any>{std::string(kAttDeniedToast)});
  }
}

void AdModule::BlockPersonalizedAds(bool block) {
  if (sl::sdk::PublisherSdk* sdk = Sdk()) {
    sdk->SetPersonalizedAdsBlocked(block);
  } else {
    sl::Log::Warning("AdModule.BlockPersonalizedAds: there is no publisher SDK.");
  }
}

// Builds a request from the stored data and callback. The two early failures settle with false
// before the request enters live_ or the loading flag is raised, so they leave nothing to undo.
void AdModule::Load() {
  sl::sdk::PublisherSdk* sdk = Sdk();
  auto request = std::make_shared<Request>();
  request->data = data;
  request->callback = callback;
  if (!sdk) {
    sl::Log::Error("AdModule: there is no publisher SDK to show an ad with.");
    Settle(*request, false);
    return;
  }
  request->ad = sdk->CreateRewardVideoAd();
  if (!request->ad) {
    sl::Log::Error("AdModule: the SDK made no rewarded-video ad.");
    Settle(*request, false);
    return;
  }
  sl::sdk::RewardAdRequest params;
  params.androidAdId = data.androidAdID;
  params.iosAdId = data.iosAdId;
  params.orientation = data.videoPlayOrientation;
  GetSvrDataComponent* store = MainGame::GetSvrData();
  // Without a data store the user id is sent as "0".
  params.userId = std::to_string(store ? store->AccountId : 0);
  params.rewardName = data.rewardName;
  params.rewardAmount = data.rewardAmount;
  params.mediaExtra = data.mediaExtra;
  request->show.sceneType = data.TWRitScenesType;
  request->show.customSceneName = data.CustomRitScenes;

  // The request has to be registered before the SDK starts loading. The handlers hold it only
  // weakly, so without these two owners it would be gone when Load returns and every event would
  // be ignored.
  current_ = request;
  live_.push_back(request);
  request->loading = true;
  isLoadingAd = true;
  isAdLoad = false;

  // Every handler holds its own request, so a late answer of an earlier ad
  // acts on that ad only.
  std::weak_ptr<bool> alive = alive_;
  // Weak, since the request owns the ad and the ad receives the listener; a strong capture could
  // keep both alive in a circle.
  std::weak_ptr<Request> weak = request;
  // Wraps a handler so that it runs only while both module and request exist. The locked pointer
  // lives until the body returns, which lets a body call End and still use its request.
  auto with = [this, alive, weak](auto body) {
    return [this, alive, weak, body](auto&&... args) {
      auto r = weak.lock();
      if (alive.expired() || !r) return;
      body(*r, args...);
    };
  };
  auto analytics = [this] { return dataAnalysisModule; };
  // Guards the shared flags: an event of an earlier ad must not mark the newest request as loaded
  // or no longer loading.
  auto isCurrent = [this](const Request& r) { return current_.get() == &r; };
  auto showAd = [this, analytics](Request& r) {
    r.ad->Show(r.show);
    if (DataAnalysisModule* da = analytics()) {
      const RewardAdData& d = r.data;
      da->GameRequest(kAdType, d.tWRitScenesTypeStr, "成功");
      da->GameShow(kAdType, d.CustomRitScenes, d.Type, d.tWRitScenesTypeStr, "0", d.CustomRitScenesId);
    }
  };

  sl::sdk::RewardAdListener l;
  l.onLoaded = with([this, showAd, isCurrent](Request& r) {
    r.loading = false;
    r.loaded = true;
    if (isCurrent(r)) {
      isLoadingAd = false;
      isAdLoad = true;
    }
    showAd(r);
  });
  l.onCached = with([this, showAd, isCurrent](Request& r) {
    // When onLoaded has already shown the ad, the cached event must not show it again; when the
    // cached event comes first, it does the showing.
    if (r.loaded) return;
    r.loading = false;
    r.loaded = true;
    if (isCurrent(r)) {
      isLoadingAd = false;
      isAdLoad = true;
    }
    showAd(r);
  });
  // Ends the request: the caller gets false, the flag is lowered so that a new request passes the
  // loading check, and the failure is reported with the SDK's code.
  l.onLoadError = with([this, analytics, isCurrent](Request& r, int code, const std::string& message) {
    sl::Log::Error("OnRewardVideoAdError-- code : " + std::to_string(code) + "--message : " + message);
    r.ad->Dispose();
    Settle(r, false);
    r.loading = false;
    if (isCurrent(r)) isLoadingAd = false;
    if (DataAnalysisModule* da = analytics()) {
      da->GameRequest(kAdType, r.data.tWRitScenesTypeStr, "失败");
      da->GameSend(kAdType, r.data.tWRitScenesTypeStr, std::to_string(code), "失败");
    }
    End(r);
  });
  // GameShow was already sent when the ad was asked to show; the SDK's own shown event goes out as
  // GameButtonShow.
  l.onShown = with([analytics](Request& r) {
    if (DataAnalysisModule* da = analytics())
      da->GameButtonShow(kAdType, r.data.CustomRitScenes, r.data.Type, r.data.tWRitScenesTypeStr);
  });
  l.onClicked = with([analytics](Request& r) {
    if (DataAnalysisModule* da = analytics())
      da->GameButtonClick(kAdType, r.data.CustomRitScenes, r.data.Type, r.data.tWRitScenesTypeStr);
  });
  // Does not settle. A verification that comes after closing still reaches the caller while this
  // is the current request, because current_ keeps it alive.
  l.onClosed = with([this](Request& r) { End(r); });
  // The SDK's reward flag, amount and name are not examined: the verified
  // answer itself is the reward.
  l.onRewardVerified = with([this](Request& r, bool, float, const std::string&) { Settle(r, true); });
  // Settling with false has no effect if the reward was verified before the error.
  l.onVideoError = with([this, analytics](Request& r) {
    Settle(r, false);
    if (DataAnalysisModule* da = analytics()) {
      da->GameSend(kAdType, r.data.tWRitScenesTypeStr, "0", "失败");
      da->GameShowEnd(kAdType, r.data.CustomRitScenes, r.data.Type, r.data.tWRitScenesTypeStr, "失败");
    }
    End(r);
  });
  // Only analytics: watching to the end does not grant anything, the verified event does.
  l.onVideoCompleted = with([analytics](Request& r) {
    if (DataAnalysisModule* da = analytics()) {
      da->GameSend(kAdType, r.data.tWRitScenesTypeStr, "2000", "成功");
      da->GameShowEnd(kAdType, r.data.CustomRitScenes, r.data.Type, r.data.tWRitScenesTypeStr, "成功");
    }
  });
  // A skip is sent with the same code and result as a completed video; only the GameShowEnd result
  // tells them apart.
  l.onSkipped = with([analytics](Request& r) {
    if (DataAnalysisModule* da = analytics()) {
      da->GameSend(kAdType, r.data.tWRitScenesTypeStr, "2000", "成功");
      da->GameShowEnd(kAdType, r.data.CustomRitScenes, r.data.Type, r.data.tWRitScenesTypeStr, "跳过");
    }
  });
  // The listener is attached before loading starts, so no load event can arrive without a handler.
  request->ad->SetListener(std::move(l));
  request->ad->Load(params);
}

}  // namespace game
