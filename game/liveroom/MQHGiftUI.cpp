/*
 * Turns the day's coin and video gifts into favour on the celebrity record. Both paths check for a
 * new day, test the remaining count, add the favour given by the current level's row, take any
 * level-ups, lower the count, stamp the time, tell the live room to redraw and save. A coin gift
 * does this at once; a video gift waits for the reward callback and may finish without the form.
 * The counts live in the record, and the form only draws them.
 */
#include "game/liveroom/MQHGiftUI.h"

#include <memory>

#include "game/data/IdType.h"
#include "game/data/LiveRoomRows.h"
#include "game/liveroom/LiveRoomAccess.h"
#include "game/liveroom/LiveRoomServices.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/framework/EventPool.h"

namespace game {

using namespace liveroom;

namespace {

constexpr const char* kWho = "MQHGiftUI";

// Without a time component the runtime's zone offset is used, and without a runtime UTC. Both
// dates of the day check pass through here, so they are compared in the same zone.
sl::DateTime Local(int64_t ms) {
  if (auto* time = MainGame::Time()) return time->ChangeTimeType(ms);
  sl::Runtime* rt = MainGame::Runtime();
  return sl::DateTime::FromUnixMs(ms, rt ? rt->clock().TimeZoneOffsetMinutes() : 0);
}

// The live room ignores refresh events for other forms, so the type sent here must stay MQHMainUI.
void RefreshLiveRoom() {
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MQHMainUI, std::vector<std::any>{}));
  }
}

// The day check on the record alone: a new local date gives the day's counts back.
bool ResetIfNewDay(MQHProfile& profile) {
  const sl::DateTime last = Local(profile.TimeStamp);
  const sl::DateTime now = Local(NowMs());
  if (last.Year == now.Year && last.Month == now.Month && last.Day == now.Day) return false;
  // TimeStamp is left alone; the next gift moves it. Until then each check resets again, which
  // changes nothing because no gift has been spent.
  profile.MoneyGiftCount = MQHGiftUI::kMoneyGifts;
  profile.AdGiftCount = MQHGiftUI::kAdGifts;
  sl::Log::Info(MQHGiftUI::kDayResetLog);
  return true;
}

// Level-ups of a gift: one dialog and fragment each, then the coupons of
// the level finally reached, once.
void GiftLevelUp(MQHProfile& profile) {
  // At the last level there is no next row, so favour goes on growing without a level-up.
  if (!MQHProfile::LevelRow(profile.LoveCountId + 1)) return;
  if (profile.AddLoveSlider(0, true) == 0) return;
  // The row is read after the level-ups: a gift that leads from level 2 to level 4 pays the
  // coupons of row 4 only.
  const HaoGanDuPrototype* row = MQHProfile::LevelRow(profile.LoveCountId);
  if (row && row->fushiquan > 0) {
    if (PlayerProfile* player = Player()) player->AddIntValue(IdType::ClothesCoupon, row->fushiquan, true, false);
  }
}

}  // namespace

void MQHGiftUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  MoneyGiftBtn = ChildAt(root, "MoneyGiftBtn", kWho);
  AdGiftBtn = ChildAt(root, "AdGiftBtn", kWho);
  closeBtn = ChildAt(root, "closeBtn", kWho);
  MoneyGiftCount = TextAt(root, "MoneyGiftCount", kWho);
  MoneyGiftCost = TextAt(root, "MoneyGiftCost", kWho);
  AdGiftCount = TextAt(root, "AdGiftCount", kWho);
  Money = TextAt(root, "Money", kWho);
  if (!root.Find("mask")) MakeMask(root, {}, 125);
  if (MoneyGiftBtn) UIExtension::AddClick(*MoneyGiftBtn, [this] { MoneyGift(); });
  if (AdGiftBtn) UIExtension::AddClick(*AdGiftBtn, [this] { AdGift(); });
  if (closeBtn) UIExtension::AddClick(*closeBtn, [this] {
      if (Available()) Close(false);
    });
}

void MQHGiftUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  MQHProfile* profile = Celebrity();
  HaoGanDuPrototype_ = profile ? MQHProfile::LevelRow(profile->LoveCountId) : nullptr;
  refreshData();
  ChickNextDay();
  // Drawn last, so the counts on screen are those after the day check.
  DrawCounts();
}

void MQHGiftUI::DrawCounts() {
  MQHProfile* profile = Celebrity();
  if (!profile) return;
  SetText(MoneyGiftCount, sl::Format(kMoneyCountFormat, {profile->MoneyGiftCount}));
  SetText(AdGiftCount, sl::Format(kAdCountFormat, {profile->AdGiftCount}));
  if (auto* tools = MainGame::Tools()) SetText(Money, tools->GetPlayerCoin());
}

void MQHGiftUI::refreshData() {
  bbtxiaohao = HaoGanDuPrototype_ ? HaoGanDuPrototype_->bbtxiaohaoList : std::vector<std::string>{};
  // The price is the row's first two strings joined, so "12" and "K" show as "12K"; with fewer
  // than two the text is blank.
  SetText(MoneyGiftCost, bbtxiaohao.size() >= 2 ? bbtxiaohao[0] + bbtxiaohao[1] : std::string());
  if (auto* tools = MainGame::Tools()) SetText(Money, tools->GetPlayerCoin());
}

void MQHGiftUI::ChickNextDay() {
  if (MQHProfile* profile = Celebrity()) ResetIfNewDay(*profile);
}

void MQHGiftUI::RefreshGiftCount() {
  MQHProfile* profile = Celebrity();
  if (!profile) return;
  profile->MoneyGiftCount = kMoneyGifts;
  profile->AdGiftCount = kAdGifts;
  sl::Log::Info(kDayResetLog);
}

void MQHGiftUI::MoneyGift() {
  MQHProfile* profile = Celebrity();
  auto* tools = MainGame::Tools();
  if (!profile || !tools || !Available()) return;
  if (ResetIfNewDay(*profile)) DrawCounts();
  if (profile->MoneyGiftCount <= 0) return;
  HaoGanDuPrototype_ = MQHProfile::LevelRow(profile->LoveCountId);
  if (!HaoGanDuPrototype_) return;
  refreshData();
  // The payment is the last step that can fail, so a refusal leaves favour, count and time
  // unchanged.
  if (!tools->ChangePlayerCoin(false, HaoGanDuPrototype_->bbtxiaohao)) return;
  profile->LoveSlider += HaoGanDuPrototype_->bbthaogan;
  if (profile->LoveSlider >= HaoGanDuPrototype_->HaoGanDuPoint2) LoveLevelUp(HaoGanDuPrototype_->bbthaogan);
  profile->MoneyGiftCount -= 1;
  profile->TimeStamp = NowMs();
  DrawCounts();
  RefreshLiveRoom();
  SaveCelebrity();
}

void MQHGiftUI::AdGift() {
  MQHProfile* profile = Celebrity();
  if (!profile || !Available()) return;
  if (ResetIfNewDay(*profile)) DrawCounts();
  if (profile->AdGiftCount <= 0) return;
  // The video can outlast the form, so this token tells the callback whether the form object may
  // still be touched. If not, or if the form is no longer available, the static grant works on the
  // record alone.
  std::weak_ptr<void> alive = Owner().LifeToken();
  LiveRoomServices::RewardVideo([this, alive](bool result) {
    if (!alive.expired() && Available()) {
      playAdCallBack(result);
      return;
    }
    if (!result) {
      Toast(kAdFailed);
      return;
    }
    GrantAdGift();
  });
}

void MQHGiftUI::GrantAdGift() {
  MQHProfile* profile = Celebrity();
  if (!profile || profile->AdGiftCount <= 0) return;
  const HaoGanDuPrototype* row = MQHProfile::LevelRow(profile->LoveCountId);
  if (!row) return;
  profile->LoveSlider += row->yhhaogan;
  if (profile->LoveSlider >= row->HaoGanDuPoint2) GiftLevelUp(*profile);
  profile->AdGiftCount -= 1;
  profile->TimeStamp = NowMs();
  RefreshLiveRoom();
  SaveCelebrity();
}

void MQHGiftUI::playAdCallBack(bool result) {
  if (!result) {
    Toast(kAdFailed);
    return;
  }
  GrantAdGift();
  MQHProfile* profile = Celebrity();
  // The grant may have raised the level, so the row is looked up again before the price is drawn.
  if (profile) HaoGanDuPrototype_ = MQHProfile::LevelRow(profile->LoveCountId);
  refreshData();
  DrawCounts();
}

void MQHGiftUI::LoveLevelUp(int /*count*/) {
  MQHProfile* profile = Celebrity();
  if (!profile) return;
  GiftLevelUp(*profile);
  HaoGanDuPrototype_ = MQHProfile::LevelRow(profile->LoveCountId);
  refreshData();
}

}  // namespace game
