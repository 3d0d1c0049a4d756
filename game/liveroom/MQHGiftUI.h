#pragma once
// The live room's gift form: up to 10 coin gifts and 3 rewarded-video
// gifts a day raise 穆青禾's favour. The counts reset when the local
// calendar date of the last gift is not today's (checked at every opening
// and before every gift, so a form left open over midnight resets too).
//
// Layout: "MoneyGiftBtn", "AdGiftBtn", "closeBtn"; texts "MoneyGiftCount",
// "MoneyGiftCost", "AdGiftCount", "Money".
//
// An ad gift is granted when the video reports a reward, even if the form
// was closed meanwhile; the day's count is checked again then, so two
// quick presses never spend more than the day allows.
#include <any>
#include <string>
#include <vector>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class HaoGanDuPrototype;

class MQHGiftUI : public sl::Cloneable<MQHGiftUI, UGUIForm> {
 public:
  static constexpr int kMoneyGifts = 10;
  static constexpr int kAdGifts = 3;
  static constexpr const char* kMoneyCountFormat = "{0}/10";
  static constexpr const char* kAdCountFormat = "{0}/3";
  static constexpr const char* kAdFailed = "请检查网络环境或重启游戏";
  static constexpr const char* kDayResetLog = "跨天，重置穆青禾送礼数目";

  MQHGiftUI() = default;
  MQHGiftUI(const MQHGiftUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  void MoneyGift();
  void AdGift();
  void playAdCallBack(bool result);
  // The gift's favour is added already; takes the level-ups (with their
  // dialogs) and the coupons of the level finally reached.
  void LoveLevelUp(int count);
  void ChickNextDay();
  void RefreshGiftCount();
  void refreshData();

  const HaoGanDuPrototype* CurrentRow() const { return HaoGanDuPrototype_; }

  // The ad gift's grant, on the records alone (also when no form is open).
  static void GrantAdGift();

 private:
  void DrawCounts();

  sl::GameObject* MoneyGiftBtn = nullptr;
  sl::GameObject* AdGiftBtn = nullptr;
  sl::GameObject* closeBtn = nullptr;
  sl::Text* MoneyGiftCount = nullptr;
  sl::Text* MoneyGiftCost = nullptr;
  sl::Text* AdGiftCount = nullptr;
  sl::Text* Money = nullptr;
  std::vector<std::string> bbtxiaohao;
  const HaoGanDuPrototype* HaoGanDuPrototype_ = nullptr;
};

}  // namespace game
