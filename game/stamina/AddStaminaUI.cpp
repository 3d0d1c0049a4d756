/*
 * Offers stamina for watching an ad and pays it when the ad reports success. OnOpen first clears a
 * stale daily count, then works out the offer from the count and two Tips rows. OnYes asks for the
 * video, and its answer goes to addPs if the same offer still stands on an open form, or is
 * settled without the form otherwise. Both paths store the ad count and the time of the ad in the
 * player profile, and the next opening relies on the two together.
 */
#include "game/stamina/AddStaminaUI.h"

#include <memory>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ToolsRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/services/AdModule.h"
#include "game/services/RewardAdData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/tools/StaminaManager.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

PlayerProfile* Player() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

sl::Text* TextAt(sl::GameObject& root, const char* path) {
  sl::GameObject* go = root.Find(path);
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

// The time component is preferred and the runtime clock is the fallback; with neither the result
// is 0. Local follows the same order, so a time and its conversion come from the same source.
int64_t NowMs() {
  if (auto* time = MainGame::Time()) return time->CurrentTimeStamp();
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->clock().UtcNowMs() : 0;
}

sl::DateTime Local(int64_t ms) {
  if (auto* time = MainGame::Time()) return time->ChangeTimeType(ms);
  sl::Runtime* rt = MainGame::Runtime();
  int offset = rt ? rt->clock().TimeZoneOffsetMinutes() : 0;
  return sl::DateTime::FromUnixMs(ms, offset);
}

void Toast(const std::string& text) {
  if (auto* ui = MainGame::UI()) {
    UIExtension::OpenTips(*ui, std::vector<std::any>{text});
  } else {
    sl::Log::Warning("AddStaminaUI: no form layer for the toast " + text);
  }
}

}  // namespace

// One hook is shared by all forms of this type. It is returned by reference so that a caller can
// assign another video source, and OnYes looks at it on every press.
AddStaminaUI::RewardVideo& AddStaminaUI::RewardVideoHook() {
  static RewardVideo hook;
  return hook;
}

void AddStaminaUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  Message = TextAt(root, "Message");
  Tips = TextAt(root, "Tips");
  // The mask is made only when the layout has none, so a layout that brings its own does not get a
  // second one.
  if (!root.Find("mask")) MakeMask(root, {}, 0);
  if (sl::GameObject* yes = root.Find("YesBtn")) UIExtension::AddClick(*yes, [this] { OnYes(); });
  if (sl::GameObject* close = root.Find("CloseBtn")) UIExtension::AddClick(*close, [this] { OnCloseClick(); });
}

// A missing row counts as 0: without the base row the offer is 0, and without the doubling row no
// ad is doubled.
int AddStaminaUI::TipsNumber(int id) const {
  const auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<TipsPrototype>() : nullptr;
  const TipsPrototype* row = table ? table->GetDataRow(id) : nullptr;
  if (!row) {
    sl::Log::Error("AddStaminaUI: Tips row " + std::to_string(id) + " is missing; it counts as 0.");
    return 0;
  }
  return row->number;
}

// On the same day the count is lost only when the last ad was before 04:00 and now is not: 03:00
// to 05:00 resets, 05:00 to 23:00 keeps. Across midnight it is kept from 23:00 on the 10th to
// 03:59 on the 11th, but not from 02:00 on the 10th to 03:00 on the 11th, as 04:00 passed between.
// From the 31st at 23:00 to the 1st at 01:00 it resets because the month differs.
bool AddStaminaUI::KeepsDailyCount(const sl::DateTime& last, const sl::DateTime& now) {
  if (last.Year != now.Year || last.Month != now.Month) return false;
  if (last.Day == now.Day) return now.Hour < 4 || last.Hour >= 4;
  return now.Day - last.Day <= 1 && now.Hour < 4 && last.Hour >= 4;
}

// Only the count is cleared. The time of the last ad stays, so further openings before the next ad
// find it stale again and set the count to 0 once more.
void AddStaminaUI::CheckDailyReset() {
  PlayerProfile* profile = Player();
  if (!profile) return;
  sl::DateTime last = Local(profile->GetLongValue(IdType::LastAdTiLiTime));
  sl::DateTime now = Local(NowMs());
  if (KeepsDailyCount(last, now)) return;
  profile->ChangeIntValue(IdType::AdTiLiCount, 0, true, false);
  sl::Log::Info(kDailyResetLog);
}

void AddStaminaUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // This has to run before the count is read below, or yesterday's ads would use up today's
  // doubled offers.
  CheckDailyReset();
  PlayerProfile* profile = Player();
  const int watched = profile ? profile->GetIntValue(IdType::AdTiLiCount) : 0;
  const int base = TipsNumber(kBaseStaminaTip);
  const int doubles = TipsNumber(kDoubleAdsTip);
  // With a base of 10 and 3 doubled ads, 2 watched gives an offer of 20 with 1 left, while 3
  // watched gives 10 with 0 left. Ads beyond the doubled ones still pay the base, and the number
  // left is held at 0 instead of going negative.
  tiliCount_ = watched < doubles ? base * 2 : base;
  int left = doubles - watched;
  if (left < 0) left = 0;
  if (Message) Message->SetText(sl::Format(kMessageFormat, {tiliCount_}));
  if (Tips) Tips->SetText(sl::Format(kTipsFormat, {left}));
}

void AddStaminaUI::OnYes() {
  if (!Available() || IsClosingByFade()) return;
  // This is a copy, so filling in the ad module's call below does not change the shared hook.
  RewardVideo video = RewardVideoHook();
  if (!video) {
    auto* modules = MainGame::Module();
    AdModule* ads = modules ? modules->GetModule<AdModule>() : nullptr;
    if (!ads) {
      sl::Log::Warning("AddStaminaUI: the ad module is not registered.");
      addPs(false);
      return;
    }
    video = [ads](std::function<void(bool)> callback) { ads->PlayerRewardVideoAd(RewardAdData(), std::move(callback)); };
  }
  // The answer may come after the form has closed (or while it is shown
  // again): the offer made when the ad was asked for is what is paid.
  const int offered = tiliCount_;
  // The callback captures the bare form pointer, which may be gone when the ad answers. The token
  // is tested first because Available and tiliCount_ can be read only while the owner lives.
  std::weak_ptr<void> alive = Owner().LifeToken();
  video([this, offered, alive](bool result) {
    if (!alive.expired() && Available() && tiliCount_ == offered) {
      addPs(result);
      return;
    }
    // From here on the form's members are not used, since it may no longer exist. If the ad was
    // asked for at 20 and the form now offers 10, 20 is paid and the form stays as it is.
    if (!result) {
      Toast(kAdFailed);
      return;
    }
    if (auto* stamina = MainGame::Stamina()) stamina->ChangeStamina(offered);
    if (PlayerProfile* profile = Player()) {
      profile->AddIntValue(IdType::AdTiLiCount, 1, true, false);
      profile->ChangeLongValue(IdType::LastAdTiLiTime, NowMs(), true, false);
    }
  });
}

// Pays the offer currently held in tiliCount_, so it suits only an answer that belongs to this
// showing; OnYes checks that before calling. The ad's time is stored with the count because
// CheckDailyReset would otherwise compare against an older ad and could clear the count just
// added.
void AddStaminaUI::addPs(bool result) {
  if (!result) {
    Toast(kAdFailed);
    return;
  }
  if (auto* stamina = MainGame::Stamina()) {
    stamina->ChangeStamina(tiliCount_);
  } else {
    sl::Log::Error("AddStaminaUI: no stamina manager; " + std::to_string(tiliCount_) + " stamina are lost.");
  }
  if (PlayerProfile* profile = Player()) {
    profile->AddIntValue(IdType::AdTiLiCount, 1, true, false);
    profile->ChangeLongValue(IdType::LastAdTiLiTime, NowMs(), true, false);
  }
  Close(false);
}

void AddStaminaUI::OnCloseClick() {
  if (Available()) Close(false);
}

}  // namespace game
