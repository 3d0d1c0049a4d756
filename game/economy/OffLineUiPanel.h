#pragma once
// The offline income panel: pays the coins the star earned while the game
// was closed, as seconds of the current income per second. The time away is
// measured from the exit time of the last run with the server-corrected
// clock, never below zero and at most the Tips 10 value. "GetBtn" takes it,
// "GetDBtn" takes it doubled after a rewarded video (the single amount, and
// the network toast, when the video fails).
//
// The amount is worked out at each opening and the exit time moved to now,
// so opening the panel again in the same run pays only the time since.
#include <any>
#include <cstdint>
#include <memory>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class Text;
}

namespace game {

class CoinModule;

class OffLineUiPanel : public sl::Cloneable<OffLineUiPanel, UGUIForm> {
 public:
  static constexpr const char* kAdFailedToast = "请检查网络环境或重启游戏";
  static constexpr int kCapTipsId = 10;

  OffLineUiPanel() = default;
  OffLineUiPanel(const OffLineUiPanel& other) : Cloneable(other) {}
  ~OffLineUiPanel() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  // Take: the income of the time away, then close at once.
  void addcoin();
  // Take doubled: one rewarded video; the form closes without waiting for it.
  void addDcoin();

  // The seconds this opening pays.
  int64_t LastTime() const { return lasttime; }
  bool IsClick() const { return isClick; }

  // Seconds between two Unix-millisecond stamps, truncated toward zero, at
  // least 0 and at most `cap` (a cap below 0 counts as 0).
  static int64_t OfflineSeconds(int64_t nowMs, int64_t exitMs, int64_t cap);

 private:
  CoinModule* Coins();

  sl::GameObject* GetBtn = nullptr;
  sl::GameObject* GetDBtn = nullptr;
  sl::Text* money = nullptr;
  CoinModule* coinmodule = nullptr;
  int64_t lasttime = 0;
  bool isClick = false;
  // This opening has been taken (either button), so a late second tap pays nothing.
  bool taken_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
