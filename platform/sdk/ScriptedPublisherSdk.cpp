/*
 * Plays the publisher SDK from prepared replies. An operation that reports an outcome logs its
 * name, takes the next reply from its script slot and posts the result on the callback queue; the
 * word check instead answers before it returns. Analytics and settings calls only store their
 * input. Ads are separate objects that reach back through a weak link to use the same slots, logs
 * and queue, so a caller may keep one longer than the SDK.
 */
#include "platform/sdk/ScriptedPublisherSdk.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace sl::sdk {

namespace {

SdkUser DefaultUser() {
  SdkUser u;
  u.loginType = "device";
  u.nickName = "scripted";
  u.isLogin = true;
  u.isRealNameVerified = true;
  u.isAdult = true;
  return u;
}

// The order matters: without extra delays these all fall due at the same step and arrive as
// listed, so the reward comes before the close.
AdAnswers DefaultShow() {
  return {AdAnswer::Of(AdAnswerKind::Shown), AdAnswer::Of(AdAnswerKind::VideoCompleted), AdAnswer::Reward(),
          AdAnswer::Of(AdAnswerKind::Closed)};
}

}  // namespace

// The link is a weak pointer to a shared cell holding the SDK's address, not to the SDK itself,
// which is not shared-owned. Once the SDK drops the cell, the lock fails and the ad stops touching
// it.
class ScriptedPublisherSdk::Ad final : public RewardVideoAd, public std::enable_shared_from_this<Ad> {
 public:
  explicit Ad(std::weak_ptr<ScriptedPublisherSdk*> sdk) : sdk_(std::move(sdk)) {}

  void Load(const RewardAdRequest& request) override {
    ScriptedPublisherSdk* sdk = Sdk("Load");
    // Leaving here keeps a rejected call out of the logs and takes no reply, so a queued one stays
    // for the next accepted load.
    if (!sdk) return;
    sdk->calls_.push_back("AdLoad");
    sdk->adRequests_.push_back(request);
    sdk->ScheduleAd(shared_from_this(), sdk->adLoad_.Next(), AdAnswer::LoadError(-1, "scripted load failure"),
                    "scripted ad load");
  }

  void Show(const RewardAdShowParams& params) override {
    ScriptedPublisherSdk* sdk = Sdk("Show");
    if (!sdk) return;
    sdk->calls_.push_back("AdShow");
    sdk->adShows_.push_back(params);
    sdk->ScheduleAd(shared_from_this(), sdk->adShow_.Next(), AdAnswer::Of(AdAnswerKind::VideoError),
                    "scripted ad show");
  }

 protected:
  void OnDispose() override {
    // Disposal is recorded only while the SDK lives; afterwards there is no log to write to.
    if (auto p = sdk_.lock()) (*p)->calls_.push_back("AdDispose");
  }

 private:
  // Gate for Load and Show: null, with a warning, once the ad is disposed or the SDK is gone. The
  // raw pointer is for immediate use only, because the lock released on return never kept the SDK
  // itself alive.
  ScriptedPublisherSdk* Sdk(const char* what) {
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

  std::weak_ptr<ScriptedPublisherSdk*> sdk_;
};

// Gives each slot its standing success reply, used whenever nothing is queued. The cell in self_
// holds this object's address, which stays right because the queue member makes the SDK
// non-copyable.
ScriptedPublisherSdk::ScriptedPublisherSdk(Runtime& runtime)
    : queue_(runtime),
      init_(Reply<SdkInitInfo>::Answer(SdkInitInfo{"scripted-device", "scripted-user"})),
      login_(Reply<SdkUser>::Answer(DefaultUser())),
      realName_(Reply<RealNameInfo>::Answer(RealNameInfo{true, true})),
      adLoad_(Reply<AdAnswers>::Answer({AdAnswer::Of(AdAnswerKind::Loaded)})),
      adShow_(Reply<AdAnswers>::Answer(DefaultShow())),
      words_(Reply<SensitiveWordVerdict>::Answer(SensitiveWordVerdict::Pass)),
      inquire_(Reply<std::string>::Answer("{}")),
      confirm_(Reply<std::string>::Answer("ok")),
      self_(std::make_shared<ScriptedPublisherSdk*>(this)) {}

// Cutting the link before any member is destroyed means that an ad disposed during the teardown
// cannot reach a half-destroyed call log.
ScriptedPublisherSdk::~ScriptedPublisherSdk() { self_.reset(); }

// Turns one reply into queue entries, one per delivery: with afterSteps 1 and Times(3) they are
// posted for steps 1, 2 and 3. A silent reply has no deliveries, so neither callback runs.
template <class T, class OnAnswer, class OnFail>
void ScriptedPublisherSdk::Schedule(const Reply<T>& reply, const char* name, OnAnswer onAnswer, OnFail onFail) {
  for (int k = 0; k < reply.Deliveries(); ++k) {
    if (reply.mode == ReplyMode::Answer) {
      // The value is copied into the entry because the reply is usually a temporary that ends with
      // the calling statement.
      queue_.Post([onAnswer, value = reply.value] { onAnswer(value); }, reply.afterSteps + k, 0.0, name);
    } else {
      queue_.Post([onFail, error = reply.error] { onFail(error); }, reply.afterSteps + k, 0.0, name);
    }
  }
}

// Posts a whole list of ad answers per delivery, with one running step count. For afterSteps 1 and
// two answers with delays 0 and 2, the first delivery lands at steps 1 and 3; the count then moves
// to 4, so a second delivery lands at 4 and 6.
void ScriptedPublisherSdk::ScheduleAd(const std::shared_ptr<RewardVideoAd>& ad, const Reply<AdAnswers>& reply,
                                      AdAnswer failure, const char* name) {
  AdAnswers answers = reply.value;
  if (reply.mode == ReplyMode::Fail) {
    // Only a load error takes the scripted code and message; a show failure goes out as the caller
    // built it.
    if (failure.kind == AdAnswerKind::LoadError) {
      failure.code = reply.error.code;
      failure.message = reply.error.message;
    }
    answers = {failure};
  }
  // A waiting answer must not keep its ad alive. If the ad has gone by then, the entry still
  // counts as pending until due and then does nothing.
  std::weak_ptr<RewardVideoAd> weak = ad;
  int step = reply.afterSteps;
  for (int k = 0; k < reply.Deliveries(); ++k) {
    for (const AdAnswer& a : answers) {
      // Delays add up along the list, and a negative one counts as 0, so an answer is never posted
      // for an earlier step than its predecessor.
      step += std::max(a.delaySteps, 0);
      queue_.Post(
          [weak, a] {
            if (auto live = weak.lock()) live->Deliver(a);
          },
          step, 0.0, name);
    }
    ++step;
  }
}

// Bypasses the slots and the call log, since this is an event the test raises and not an operation
// the game asked for.
void ScriptedPublisherSdk::FireAntiAddiction(AntiAddictionResult result, int afterSteps) {
  queue_.Post([this, result] { NotifyAntiAddiction(result); }, afterSteps, 0.0, "scripted anti-addiction");
}

void ScriptedPublisherSdk::Init(InitSuccess onSuccess, Failure onFailure) {
  calls_.push_back("Init");
  Schedule(
      init_.Next(), "scripted init",
      [this, onSuccess](const SdkInitInfo& info) {
        // Set before the callback, so code running in it already sees IsInitialised() as true. A
        // failed reply leaves the flag as it was.
        initialised_ = true;
        if (onSuccess) onSuccess(info);
      },
      [onFailure](const SdkError& e) {
        if (onFailure) onFailure(e);
      });
}

// Takes no callbacks: either outcome goes out through the base class's login notifications, marked
// as a normal login.
void ScriptedPublisherSdk::NormalLogin() {
  calls_.push_back("NormalLogin");
  Schedule(
      login_.Next(), "scripted login",
      [this](const SdkUser& user) { NotifyLoginSuccess(user, LoginInvokeMode::Normal); },
      [this](const SdkError& e) { NotifyLoginFailure(e, LoginInvokeMode::Normal); });
}

void ScriptedPublisherSdk::CheckDeviceRealName(RealNameSuccess onSuccess, Failure onFailure) {
  calls_.push_back("CheckDeviceRealName");
  Schedule(
      realName_.Next(), "scripted real-name check",
      [onSuccess](const RealNameInfo& info) {
        if (onSuccess) onSuccess(info);
      },
      [onFailure](const SdkError& e) {
        if (onFailure) onFailure(e);
      });
}

void ScriptedPublisherSdk::AnalyticsFlush() {
  calls_.push_back("AnalyticsFlush");
  ++flushes_;
}

void ScriptedPublisherSdk::AnalyticsSetUserUniqueId(const std::string& userUniqueId) {
  calls_.push_back("AnalyticsSetUserUniqueId");
  userUniqueId_ = userUniqueId;
}

void ScriptedPublisherSdk::AnalyticsSetHeaderValues(const std::map<std::string, std::string>& values) {
  calls_.push_back("AnalyticsSetHeaderValues");
  headers_ = values;
}

void ScriptedPublisherSdk::AnalyticsEvent(const std::string& name, const std::string& jsonParams) {
  calls_.push_back("AnalyticsEvent");
  // Copies the user id and headers as they are now, so later changes to them do not alter events
  // already recorded.
  events_.push_back(AnalyticsEventRecord{name, jsonParams, userUniqueId_, headers_});
}

std::shared_ptr<RewardVideoAd> ScriptedPublisherSdk::CreateRewardVideoAd() {
  calls_.push_back("CreateRewardVideoAd");
  // Shared ownership is required here, because Load and Show call shared_from_this().
  return std::make_shared<Ad>(self_);
}

void ScriptedPublisherSdk::SetPersonalizedAdsBlocked(bool blocked) {
  calls_.push_back("SetPersonalizedAdsBlocked");
  adsBlocked_ = blocked;
}

// Runs the handler inside the call, without the queue, so afterSteps plays no part. Times(2) calls
// it twice in a row, and a silent reply not at all.
void ScriptedPublisherSdk::CheckSensitiveWords(const std::string& text, VerdictHandler onVerdict) {
  calls_.push_back("CheckSensitiveWords");
  checkedTexts_.push_back(text);
  auto it = wordsByText_.find(text);
  // A reply set for this exact text wins and leaves the slot alone, so queued replies wait for a
  // text without its own entry.
  Reply<SensitiveWordVerdict> reply = it != wordsByText_.end() ? it->second : words_.Next();
  SensitiveWordVerdict verdict =
      reply.mode == ReplyMode::Fail ? SensitiveWordVerdict::Undetermined : reply.value;
  for (int k = 0; k < reply.Deliveries(); ++k) {
    if (onVerdict) Runtime::Guard("sensitive-word verdict", [&] { onVerdict(verdict); });
  }
}

void ScriptedPublisherSdk::RedemptionInquire(const std::string& code, TextSuccess onSuccess, Failure onFailure) {
  calls_.push_back("RedemptionInquire");
  // Noted before any answer is scheduled, so the code is listed even if the reply fails or stays
  // silent.
  inquired_.push_back(code);
  Schedule(
      inquire_.Next(), "scripted redeem inquiry",
      [onSuccess](const std::string& detail) {
        if (onSuccess) onSuccess(detail);
      },
      [onFailure](const SdkError& e) {
        if (onFailure) onFailure(e);
      });
}

void ScriptedPublisherSdk::RedemptionConfirm(const std::string& code, TextSuccess onSuccess, Failure onFailure) {
  calls_.push_back("RedemptionConfirm");
  confirmed_.push_back(code);
  Schedule(
      confirm_.Next(), "scripted redeem confirmation",
      [onSuccess](const std::string& result) {
        if (onSuccess) onSuccess(result);
      },
      [onFailure](const SdkError& e) {
        if (onFailure) onFailure(e);
      });
}

// Matches the whole name, case included; a name that was never logged gives 0.
int ScriptedPublisherSdk::CallCount(const std::string& operation) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), operation));
}

}  // namespace sl::sdk
