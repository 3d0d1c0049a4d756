/*
 * Answers the publisher SDK's calls from the options and a little state in memory. Most answers
 * are posted to one queue and worked out when they are delivered, so login, real-name and redeem
 * requests succeed only if Init has succeeded by then. The sensitive-word check answers inside the
 * call, and analytics events are recorded at once. Ads hold a weak link to the SDK, and their
 * queued answers a weak link to the ad, so neither keeps the other alive.
 */
#include "platform/sdk/LocalPublisherSdk.h"

#include <cmath>

#include "platform/core/Log.h"

namespace sl::sdk {

// Must be owned by a shared_ptr, since Post calls shared_from_this.
class LocalPublisherSdk::Ad final : public RewardVideoAd, public std::enable_shared_from_this<Ad> {
 public:
  explicit Ad(std::weak_ptr<LocalPublisherSdk*> sdk) : sdk_(std::move(sdk)) {}

  void Load(const RewardAdRequest& request) override {
    LocalPublisherSdk* sdk = Sdk("Load");
    if (!sdk) return;
    // Stored before the loaded_ test, so a second Load still replaces the reward name and amount
    // that a later Show reports.
    request_ = request;
    if (loaded_) {
      Post(*sdk, AdAnswer::Of(AdAnswerKind::Cached));
      return;
    }
    loaded_ = true;
    Post(*sdk, AdAnswer::Of(AdAnswerKind::Loaded));
    Post(*sdk, AdAnswer::Of(AdAnswerKind::Cached));
  }

  void Show(const RewardAdShowParams& params) override {
    LocalPublisherSdk* sdk = Sdk("Show");
    if (!sdk) return;
    if (!loaded_ || shown_) {
      Log::Warning(std::string("Local reward video ad: Show ") + (shown_ ? "a second time" : "before it loaded"));
      Post(*sdk, AdAnswer::Of(AdAnswerKind::VideoError));
      return;
    }
    // Nothing clears this flag, so one ad object can be shown once; another showing needs a new
    // object.
    shown_ = true;
    Log::Info("Local reward video ad shown for scene \"" + params.customSceneName + "\"");
    Post(*sdk, AdAnswer::Of(AdAnswerKind::Shown));
    // With the queue's clock at 10.0 and a 1.5 second video, the closing answers wait until 11.5.
    // They also wait two steps against one for Shown, which keeps Shown ahead of them even when
    // the length is 0.
    double end = sdk->queue_.Now() + sdk->options_.adVideoSeconds;
    Post(*sdk, AdAnswer::Of(AdAnswerKind::VideoCompleted), 2, end);
    Post(*sdk, AdAnswer::Reward(true, static_cast<float>(request_.rewardAmount), request_.rewardName), 2, end);
    Post(*sdk, AdAnswer::Of(AdAnswerKind::Closed), 2, end);
  }

 private:
  // Returns null, with a warning, once the ad is disposed or the SDK is gone. The lock covers only
  // the small holder of the pointer, not the SDK itself, so the result is for use within the
  // current call and must not be stored.
  LocalPublisherSdk* Sdk(const char* what) {
    if (IsDisposed()) {
      Log::Warning(std::string("Reward video ad: ") + what + " after Dispose ignored");
      return nullptr;
    }
    auto p = sdk_.lock();
    if (!p) {
      Log::Warning(std::string("Reward video ad: ") + what + " after its SDK was shut down ignored");
      return nullptr;
    }
    return *p;
  }

  void Post(LocalPublisherSdk& sdk, AdAnswer answer, int afterSteps = 1, double notBefore = 0.0) {
    // A queued answer does not extend the ad's life: if the caller drops its last reference first,
    // the answer is lost. During delivery the lock keeps the ad alive until Deliver returns.
    std::weak_ptr<Ad> weak = shared_from_this();
    sdk.queue_.Post(
        [weak, answer] {
          if (auto live = weak.lock()) live->Deliver(answer);
        },
        afterSteps, notBefore, "local reward video ad");
  }

  std::weak_ptr<LocalPublisherSdk*> sdk_;
  RewardAdRequest request_;
  bool loaded_ = false;
  bool shown_ = false;
};

LocalPublisherSdk::LocalPublisherSdk(Runtime& runtime, LocalPublisherSdkOptions options)
    : options_(std::move(options)), queue_(runtime), self_(std::make_shared<LocalPublisherSdk*>(this)) {
  // An infinite length would put the closing answers at a time that never comes, and NaN would
  // slip past the comparison with 0, so both become 0 as negative lengths do.
  if (!std::isfinite(options_.adVideoSeconds) || options_.adVideoSeconds < 0) options_.adVideoSeconds = 0;
  if (!options_.wordListPath.empty()) {
    words_ = SensitiveWordList::Load(options_.wordListPath);
    // words_ is empty both when no list was asked for and when loading failed. This flag tells
    // them apart: the first lets text pass, the second gives Undetermined.
    wordsUnreadable_ = !words_;
  }
  if (!options_.analyticsPath.empty()) analytics_.emplace(options_.analyticsPath);
}

// Drops the only lasting strong reference, so an ad that outlives the SDK finds its weak link
// expired from here on, before the queue and options are destroyed.
LocalPublisherSdk::~LocalPublisherSdk() { self_.reset(); }

void LocalPublisherSdk::Init(InitSuccess onSuccess, Failure onFailure) {
  if (options_.deviceId.empty()) {
    queue_.Post([onFailure] {
      if (onFailure) onFailure(SdkError{-1, "no device id"});
    }, 1, 0.0, "local sdk init");
    return;
  }
  // Device id "abc" gives the user id "local-abc".
  SdkInitInfo info{options_.deviceId, "local-" + options_.deviceId};
  queue_.Post([this, onSuccess, info] {
    // Set at delivery and before the callback, so onSuccess already sees IsInitialised() return
    // true.
    initialised_ = true;
    if (onSuccess) onSuccess(info);
  }, 1, 0.0, "local sdk init");
}

void LocalPublisherSdk::NormalLogin() {
  queue_.Post([this] {
    // Tested at delivery, not when NormalLogin is called.
    if (!initialised_) {
      NotifyLoginFailure(SdkError{-2, "SDK not initialised"}, LoginInvokeMode::Normal);
      return;
    }
    SdkUser user;
    user.loginType = "device";
    user.isLogin = true;
    user.isRealNameVerified = options_.realNameVerified;
    user.isAdult = options_.adult;
    NotifyLoginSuccess(user, LoginInvokeMode::Normal);
  }, 1, 0.0, "local sdk login");
}

void LocalPublisherSdk::CheckDeviceRealName(RealNameSuccess onSuccess, Failure onFailure) {
  queue_.Post([this, onSuccess, onFailure] {
    if (!initialised_) {
      if (onFailure) onFailure(SdkError{-2, "SDK not initialised"});
      return;
    }
    if (onSuccess) onSuccess(RealNameInfo{options_.realNameVerified, options_.adult});
  }, 1, 0.0, "local real-name check");
}

void LocalPublisherSdk::AnalyticsFlush() { ++flushes_; }

void LocalPublisherSdk::AnalyticsSetUserUniqueId(const std::string& userUniqueId) { userUniqueId_ = userUniqueId; }

void LocalPublisherSdk::AnalyticsSetHeaderValues(const std::map<std::string, std::string>& values) {
  // Replaces the whole map: a key missing from the new values is gone from later events.
  headers_ = values;
}

void LocalPublisherSdk::AnalyticsEvent(const std::string& name, const std::string& jsonParams) {
  // Each record copies the user id and headers in force now, so later changes do not alter earlier
  // events. It also stays in memory if the file write fails.
  events_.push_back(AnalyticsEventRecord{name, jsonParams, userUniqueId_, headers_});
  if (analytics_) analytics_->Append(events_.back(), queue_.GetRuntime().clock().UtcNowMs());
}

std::shared_ptr<RewardVideoAd> LocalPublisherSdk::CreateRewardVideoAd() { return std::make_shared<Ad>(self_); }

void LocalPublisherSdk::SetPersonalizedAdsBlocked(bool blocked) {
  adsBlocked_ = blocked;
  Log::Info(std::string("Personalised ads ") + (blocked ? "blocked" : "allowed"));
}

void LocalPublisherSdk::CheckSensitiveWords(const std::string& text, VerdictHandler onVerdict) {
  SensitiveWordVerdict verdict = SensitiveWordVerdict::Pass;
  // The order matters: before Init has succeeded the verdict is NotInitialised, even if the word
  // list was unreadable too.
  if (!initialised_) {
    verdict = SensitiveWordVerdict::NotInitialised;
  } else if (wordsUnreadable_) {
    verdict = SensitiveWordVerdict::Undetermined;
  } else if (words_ && words_->Contains(text)) {
    verdict = SensitiveWordVerdict::Rejected;
  }
  if (onVerdict) Runtime::Guard("sensitive-word verdict", [&] { onVerdict(verdict); });
}

void LocalPublisherSdk::RedemptionInquire(const std::string& code, TextSuccess onSuccess, Failure onFailure) {
  queue_.Post([this, code, onSuccess, onFailure] {
    // Looked up at delivery, so a code confirmed in the meantime is refused. Asking does not use a
    // code up and may be repeated.
    auto it = options_.redeemCodes.find(code);
    if (!initialised_) {
      if (onFailure) onFailure(SdkError{-2, "SDK not initialised"});
    } else if (it == options_.redeemCodes.end() || usedCodes_.count(code)) {
      if (onFailure) onFailure(SdkError{1, "unknown or used redeem code"});
    } else if (onSuccess) {
      onSuccess(it->second);
    }
  }, 1, 0.0, "local redeem inquiry");
}

void LocalPublisherSdk::RedemptionConfirm(const std::string& code, TextSuccess onSuccess, Failure onFailure) {
  queue_.Post([this, code, onSuccess, onFailure] {
    bool known = options_.redeemCodes.count(code) > 0;
    if (!initialised_) {
      if (onFailure) onFailure(SdkError{-2, "SDK not initialised"});
    } else if (!known || usedCodes_.count(code)) {
      if (onFailure) onFailure(SdkError{1, "unknown or used redeem code"});
    } else {
      // Marked as used before the callback runs, so a request made from inside onSuccess already
      // finds the code spent. Of two queued confirmations of one code, the first delivered
      // succeeds and the other fails with code 1.
      usedCodes_.insert(code);
      if (onSuccess) onSuccess("success");
    }
  }, 1, 0.0, "local redeem confirmation");
}

}  // namespace sl::sdk
