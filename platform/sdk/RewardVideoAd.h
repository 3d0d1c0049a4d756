#pragma once
// A rewarded-video ad object of the mediation service: created per request,
// loaded with request parameters, shown with show parameters, disposed. It
// reports ten answers through its listener, always at a later step on the
// main thread, never inside Load or Show. A disposed ad reports nothing more.
#include <functional>
#include <string>
#include <vector>

namespace sl::sdk {

// The ad-scene types of the show parameters. Member 0 is the custom-scenes
// member; its name, "CUSTOMIZE_SCENES", is what analytics report.
enum class RitScenesType : int { CUSTOMIZE_SCENES = 0 };
std::string RitScenesTypeName(RitScenesType type);

struct RewardAdRequest {
  std::string androidAdId;
  std::string iosAdId;
  int orientation = 2;
  std::string userId;
  std::string rewardName;
  int rewardAmount = 0;
  std::string mediaExtra;
};

struct RewardAdShowParams {
  RitScenesType sceneType = RitScenesType::CUSTOMIZE_SCENES;
  std::string customSceneName;
};

enum class AdAnswerKind {
  Loaded,
  Cached,
  LoadError,
  Shown,
  Clicked,
  Closed,
  RewardVerified,
  VideoError,
  VideoCompleted,
  Skipped
};
const char* AdAnswerKindName(AdAnswerKind kind);

// One answer with its values. `delaySteps` holds an answer back that many
// steps after the one before it (scripted answers only).
struct AdAnswer {
  AdAnswerKind kind = AdAnswerKind::Loaded;
  int code = 0;             // LoadError
  std::string message;      // LoadError
  bool rewardVerify = true; // RewardVerified
  float rewardAmount = 0;   // RewardVerified
  std::string rewardName;   // RewardVerified
  int delaySteps = 0;

  static AdAnswer Of(AdAnswerKind kind) {
    AdAnswer a;
    a.kind = kind;
    return a;
  }
  static AdAnswer LoadError(int code, std::string message) {
    AdAnswer a = Of(AdAnswerKind::LoadError);
    a.code = code;
    a.message = std::move(message);
    return a;
  }
  static AdAnswer Reward(bool verify = true, float amount = 0, std::string name = {}) {
    AdAnswer a = Of(AdAnswerKind::RewardVerified);
    a.rewardVerify = verify;
    a.rewardAmount = amount;
    a.rewardName = std::move(name);
    return a;
  }
  AdAnswer Later(int steps) const {
    AdAnswer a = *this;
    a.delaySteps = steps;
    return a;
  }
};
using AdAnswers = std::vector<AdAnswer>;

// The ten answer handlers; any may be left empty.
struct RewardAdListener {
  std::function<void()> onLoaded;
  std::function<void()> onCached;
  std::function<void(int code, const std::string& message)> onLoadError;
  std::function<void()> onShown;
  std::function<void()> onClicked;
  std::function<void()> onClosed;
  std::function<void(bool rewardVerify, float rewardAmount, const std::string& rewardName)> onRewardVerified;
  std::function<void()> onVideoError;
  std::function<void()> onVideoCompleted;
  std::function<void()> onSkipped;
};

class RewardVideoAd {
 public:
  virtual ~RewardVideoAd() = default;

  virtual void Load(const RewardAdRequest& request) = 0;
  virtual void Show(const RewardAdShowParams& params) = 0;

  // Releases the ad; answers still on their way are dropped.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

  // Handlers are read when an answer arrives, so they may be attached after
  // Load.
  void SetListener(RewardAdListener listener) { listener_ = std::move(listener); }

  // Hands one answer to the listener (each handler guarded); nothing once
  // disposed. The implementations call it from their delivery step.
  void Deliver(const AdAnswer& answer);

 protected:
  virtual void OnDispose() {}

 private:
  RewardAdListener listener_;
  bool disposed_ = false;
};

}  // namespace sl::sdk
