#pragma once
// The stamina refill form: stamina for a rewarded video, doubled for the
// first few ads of each day (the day turns at 04:00 local time).
//
// Layout: "YesBtn" (watch the ad), "CloseBtn", texts "Message" and "Tips".
// The offer (Tips row 4, doubled while fewer than Tips row 5 ads were
// watched today) is worked out again on every opening.
#include <any>
#include <functional>

#include "game/ui/UGUIForm.h"
#include "platform/core/DateTime.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class AddStaminaUI : public sl::Cloneable<AddStaminaUI, UGUIForm> {
 public:
  static constexpr const char* kMessageFormat = "观看广告领取{0}体力值";
  static constexpr const char* kTipsFormat = "每日双倍福利：还可领{0}次";
  static constexpr const char* kAdFailed = "请检查网络环境或重启游戏";
  static constexpr const char* kDailyResetLog = "跨天，重置增加体力数量";
  static constexpr int kBaseStaminaTip = 4;
  static constexpr int kDoubleAdsTip = 5;

  // Shows a rewarded video and reports whether to grant the reward. Empty
  // (the default): the ad module's PlayerRewardVideoAd with a default
  // RewardAdData; a missing ad module answers as a failed ad.
  using RewardVideo = std::function<void(std::function<void(bool)> callback)>;
  static RewardVideo& RewardVideoHook();

  AddStaminaUI() = default;
  AddStaminaUI(const AddStaminaUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  // The ad's answer: true grants the offer and closes the form; false shows
  // the network toast and keeps the form open.
  void addPs(bool result);

  int tiliCount() const { return tiliCount_; }

  // Whether the day's ad count carries over from `last` (the last ad) to
  // `now`, both in local time: only while no 04:00 lies between them within
  // one calendar month; a new month or year always starts the count afresh.
  static bool KeepsDailyCount(const sl::DateTime& last, const sl::DateTime& now);

 private:
  void OnYes();
  void OnCloseClick();
  void CheckDailyReset();
  int TipsNumber(int id) const;

  sl::Text* Message = nullptr;
  sl::Text* Tips = nullptr;
  int tiliCount_ = 0;
};

}  // namespace game
