/*
 * Works out the pay for the time away when the panel opens, and pays it through one of two
 * buttons. Opening fixes the number of seconds and moves the saved exit time; both buttons then
 * use that stored number, and a shared flag lets only one of them pay per opening. The doubled
 * path closes the form first and pays from a callback that can outlive it.
 */
#include "game/economy/OffLineUiPanel.h"

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "game/data/PlayerProfile.h"
#include "game/economy/CoinModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/services/AdModule.h"
#include "game/services/RewardAdData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

PlayerProfile* Player() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

int64_t NowMs() {
  // The game's own time comes first, then the runtime's clock, and the system clock only when
  // neither exists.
  if (auto* time = MainGame::Time()) return time->CurrentTimeStamp();
  if (auto* rt = MainGame::Runtime()) return rt->clock().UtcNowMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int ToSeconds(int64_t s) {
  // The coin module is given seconds as an int, so longer times are held at the int maximum
  // instead of wrapping.
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return s < 0 ? 0 : static_cast<int>(s);
}

}  // namespace

// Tells a video callback still waiting that the panel is gone.
OffLineUiPanel::~OffLineUiPanel() { *alive_ = false; }

int64_t OffLineUiPanel::OfflineSeconds(int64_t nowMs, int64_t exitMs, int64_t cap) {
  // Away for less than nothing (a clock that went back, an exit stamp from
  // the future) pays nothing rather than taking coins.
  if (nowMs <= exitMs) return 0;
  // A stamp before 1970 is no exit time the game wrote: pay nothing for it.
  if (exitMs < 0) return 0;
  // The difference of two stamps far apart does not fit a signed 64-bit
  // value; it always fits an unsigned one.
  const uint64_t seconds = (static_cast<uint64_t>(nowMs) - static_cast<uint64_t>(exitMs)) / 1000;
  // A negative cap must become 0 before the unsigned comparison, where it would turn into a huge
  // limit. For example, stamps 59500 ms apart give 59 seconds, and a cap of 30 cuts that to 30.
  if (cap < 0) cap = 0;
  return seconds > static_cast<uint64_t>(cap) ? cap : static_cast<int64_t>(seconds);
}

CoinModule* OffLineUiPanel::Coins() {
  // Looked up again at each call until it is found, then kept.
  if (!coinmodule) {
    if (auto* modules = MainGame::Module()) coinmodule = modules->GetModule<CoinModule>();
  }
  return coinmodule;
}

void OffLineUiPanel::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  Coins();
  GetBtn = Owner().FindChildRecursive("GetBtn");
  GetDBtn = Owner().FindChildRecursive("GetDBtn");
  if (sl::GameObject* m = Owner().FindChildRecursive("money")) money = m->GetComponent<sl::Text>();
  if (GetBtn) {
    UIExtension::AddClick(*GetBtn, [this] { addcoin(); });
  } else {
    sl::Log::Error("OffLineUiPanel: the layout has no GetBtn.");
  }
  if (GetDBtn) {
    UIExtension::AddClick(*GetDBtn, [this] { addDcoin(); });
  } else {
    sl::Log::Error("OffLineUiPanel: the layout has no GetDBtn.");
  }
  isClick = false;
  if (!Owner().Find("mask")) MakeMask(Owner(), {}, 125);
}

void OffLineUiPanel::OnOpen(const std::any& userData) {
  const int64_t now = NowMs();
  PlayerProfile* player = Player();
  CoinModule* coins = Coins();
  // Starting from now means that with no stamp from the coin module or the player record, the time
  // away is 0.
  int64_t exit = now;
  std::optional<int64_t> atEntry = coins ? coins->TakeExitTimeAtEntry() : std::nullopt;
  if (atEntry) {
    exit = *atEntry;
  } else if (player && player->HasLongValue(IdType::LastExitTime)) {
    exit = player->GetLongValue(IdType::LastExitTime);
  }
  int64_t cap = 0;
  if (auto* tools = MainGame::Tools()) {
    cap = tools->GetTipsValue(kCapTipsId);
  }
  if (cap <= 0) sl::Log::Warning("OffLineUiPanel: Tips row 10 (the offline cap) is missing or 0; nothing is paid.");
  lasttime = OfflineSeconds(now, exit, cap);
  isClick = false;
  taken_ = false;
  if (money) money->SetText("<sprite=100> " + (coins ? coins->GetCoinString(ToSeconds(lasttime)) : std::string("0")));
  // Moved only after the old stamp has been read above; the other way round each opening would pay
  // nothing.
  if (player) player->ChangeLongValue(IdType::LastExitTime, now, true, false);
  UGUIForm::OnOpen(userData);
}

void OffLineUiPanel::addcoin() {
  if (taken_) return;
  // Set before paying and closing, so a second tap on either button finds the income already
  // taken.
  taken_ = true;
  if (CoinModule* coins = Coins()) {
    coins->AddCoin(ToSeconds(lasttime));
  } else {
    sl::Log::Error("OffLineUiPanel: there is no coin module; the offline income is not paid.");
  }
  Close(true);
}

void OffLineUiPanel::addDcoin() {
  if (isClick || taken_) return;
  isClick = true;
  taken_ = true;
  // The answer comes after the form has closed: it pays what was shown now.
  const int seconds = ToSeconds(lasttime);
  // The seconds are copied and the coin module is looked up afresh, because the panel may be
  // destroyed by the time the video ends. The panel itself is touched only after the alive flag
  // has been checked.
  auto pay = [seconds, alive = std::weak_ptr<bool>(alive_), self = this](bool ok) {
    CoinModule* coins = nullptr;
    if (auto* modules = MainGame::Module()) coins = modules->GetModule<CoinModule>();
    if (ok) {
      // Doubling is held at the int maximum: 3600 seconds pay 7200, while anything above
      // 1073741823 would overflow.
      if (coins) coins->AddCoin(seconds > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max()
                                                                             : 2 * seconds);
    } else {
      if (auto* ui = MainGame::UI()) UIExtension::OpenTips(*ui, std::vector<std::any>{std::string(kAdFailedToast)});
      if (coins) coins->AddCoin(seconds);
      if (auto a = alive.lock(); a && *a) self->isClick = false;
    }
    if (!coins) sl::Log::Error("OffLineUiPanel: there is no coin module; the offline income is not paid.");
  };
  AdModule* ads = nullptr;
  if (auto* modules = MainGame::Module()) ads = modules->GetModule<AdModule>();
  // The ad module was fetched before this, and the code after it uses only local values, so it
  // does not depend on the panel surviving the close.
  Close(true);
  if (ads) {
    ads->PlayerRewardVideoAd(RewardAdData(), pay);
  } else {
    sl::Log::Error("OffLineUiPanel: there is no ad module; the video counts as failed.");
    pay(false);
  }
}

}  // namespace game
