/*
 * Stands between an ad's queued answers and its listener: each answer is checked against disposal,
 * then sent to the one handler for its kind.
 */
#include "platform/sdk/RewardVideoAd.h"

#include "platform/core/Runtime.h"

namespace sl::sdk {

void RewardVideoAd::Dispose() {
  if (disposed_) return;
  // Set before OnDispose, so a nested Dispose returns at once and the hook runs only once.
  disposed_ = true;
  OnDispose();
}

void RewardVideoAd::Deliver(const AdAnswer& a) {
  if (disposed_) return;
  // A copy: a handler may set a new listener or drop the last reference.
  RewardAdListener l = listener_;
  auto call = [&](const std::function<void()>& fn) {
    if (fn) Runtime::Guard("reward video ad answer", fn);
  };
  switch (a.kind) {
    case AdAnswerKind::Loaded: call(l.onLoaded); break;
    case AdAnswerKind::Cached: call(l.onCached); break;
    case AdAnswerKind::LoadError:
      // Tested here because the wrapping lambda is never empty, so the check inside call could not
      // notice a missing handler. The reward case does the same.
      if (l.onLoadError) call([&] { l.onLoadError(a.code, a.message); });
      break;
    case AdAnswerKind::Shown: call(l.onShown); break;
    case AdAnswerKind::Clicked: call(l.onClicked); break;
    case AdAnswerKind::Closed: call(l.onClosed); break;
    case AdAnswerKind::RewardVerified:
      if (l.onRewardVerified) call([&] { l.onRewardVerified(a.rewardVerify, a.rewardAmount, a.rewardName); });
      break;
    case AdAnswerKind::VideoError: call(l.onVideoError); break;
    case AdAnswerKind::VideoCompleted: call(l.onVideoCompleted); break;
    case AdAnswerKind::Skipped: call(l.onSkipped); break;
  }
}

}  // namespace sl::sdk
