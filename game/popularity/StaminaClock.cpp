/*
 * Credits stamina for time that passed while the form was not open, then counts the current
 * interval down once a second. Awake subscribes to two events: the opening of this form leads to
 * CatchUp, and the refresh command leads to OnStaminaChanged, which starts the clock that drives
 * Tick. CatchUp starts no clock itself but posts the refresh that does. staminaTime, the seconds
 * already counted in the current interval, links the three, so it must be set before that refresh
 * goes out. The saved LastPSUpTime carries the same progress across sessions.
 */
#include "game/popularity/StaminaClock.h"

#include <any>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/ui/UIEvents.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIFormEvents.h"
#include "platform/uimanager/UIFormLogic.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// Looked up again on each use and null while there is no data store, so callers check it before
// reading.
PlayerProfile* Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

void SaveProfile() {
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::PlayerProfile);
}

int64_t NowMs() {
  auto* time = MainGame::Time();
  return time ? time->CurrentTimeStamp() : 0;
}

sl::Text* TextNamed(const sl::GameObject& root, const char* name) {
  sl::GameObject* go = root.FindChildRecursive(name);
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

// Gives -1 unless the event is for the main form and its first argument holds exactly an int. An
// argument list of {8} gives 8, while an 8 stored as another integer type gives -1.
int CommandOf(const UiRefreshDataEventArgs& e) {
  if (e.uiType != UIType::MainUI || e.args.empty()) return -1;
  if (const int* n = std::any_cast<int>(&e.args[0])) return *n;
  return -1;
}

}  // namespace

// Minutes and seconds are formatted separately: 150 gives "02:30" and 305 gives "05:05". Division
// truncates toward zero, so a negative input puts the sign on each nonzero part: -65 gives
// "-01:-05".
std::string StaminaClock::TimeLeftText(int seconds) {
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  auto d2 = [](int v) {
    char buffer[16];
    if (v < 0) {
      std::snprintf(buffer, sizeof buffer, "-%02d", -v);
    } else {
      std::snprintf(buffer, sizeof buffer, "%02d", v);
    }
    return std::string(buffer);
  };
  return d2(minutes) + ":" + d2(rest);
}

void StaminaClock::Awake() {
  TiLi = TextNamed(Owner(), "TiLi");
  TiLiAddTime = TextNamed(Owner(), "TiLiAddTime");
  auto* pool = MainGame::Event();
  if (!pool) return;
  // The cast relies on the event id: this handler is registered only for UiRefreshDataEventArgs.
  // Refreshes that arrive while the form is not open are ignored; the next opening catches up
  // instead.
  pool->Subscribe(UiRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
    if (CommandOf(static_cast<const UiRefreshDataEventArgs&>(e)) == kCommand && FormOpen()) OnStaminaChanged();
  });
  // Each opening of the form credits the time that passed while it was not open.
  pool->Subscribe(sl::OpenUIFormSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
    const auto& opened = static_cast<const sl::OpenUIFormSuccessEventArgs&>(e);
    sl::UIManager* ui = MainGame::UI();
    const sl::UIForm* form = ui ? ui->GetUIForm(opened.SerialId) : nullptr;
    // The event reports the opening of other forms too, so the form's handle is compared with this
    // component's own object.
    if (form && form->Handle() == &Owner()) OnFormOpened(opened.SerialId);
  });
  subscribed_ = true;
}

void StaminaClock::OnFormOpened(int serialId) {
  // A repeated notice for the same opening is dropped, so the time is credited once per serial id.
  if (serialId == formSerial_) return;
  formSerial_ = serialId;
  CatchUp();
}

void StaminaClock::OnDestroy() {
  StopClock();
  if (subscribed_) {
    if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
    subscribed_ = false;
  }
}

// An object without a UIFormLogic counts as open.
bool StaminaClock::FormOpen() const {
  const auto* form = Owner().GetComponent<sl::UIFormLogic>();
  return !form || form->Available();
}

// Fills `rules` only when it returns true. The interval must be positive because CatchUp divides
// by it; the error is logged once per component, since this runs on every refresh and tick.
bool StaminaClock::ReadRules(Rules& rules) const {
  auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<PlayerInitPrototype>() : nullptr;
  const PlayerInitPrototype* row = table ? table->GetDataRow(1) : nullptr;
  if (!row || row->HuiFuJianGe <= 0) {
    if (!warnedRules_) {
      warnedRules_ = true;
      sl::Log::Error(row ? "StaminaClock: PlayerInit row 1 has no positive HuiFuJianGe; stamina does not refill."
                         : "StaminaClock: PlayerInit row 1 is missing; stamina does not refill.");
    }
    return false;
  }
  rules.maximum = row->PhysicalStrength;
  rules.interval = row->HuiFuJianGe;
  return true;
}

void StaminaClock::Show(int stamina, const std::string& timeLeft, const sl::Color& color) {
  if (auto* text = TiLi.Get()) text->SetText(std::to_string(stamina));
  if (auto* text = TiLiAddTime.Get()) {
    text->SetText(timeLeft);
    text->SetColor(color);
  }
}

// Example with an interval of 300 s, a maximum of 100 and stamina 10: after 750 s, gained is 2 and
// rest is 150. Stamina becomes 12, LastPSUpTime moves to 150 s before now, staminaTime is 150 and
// the text shows "02:30".
void StaminaClock::CatchUp() {
  PlayerProfile* profile = Profile();
  Rules rules;
  if (!profile || !ReadRules(rules)) return;
  const int stamina = profile->GetIntValue(IdType::PhysicalStrength);
  if (stamina >= rules.maximum) {
    Show(stamina, "00:00", kRestingColor);
    return;
  }
  const int64_t now = NowMs();
  int64_t elapsed = (now - profile->GetLongValue(IdType::LastPSUpTime)) / 1000;
  if (elapsed < -static_cast<int64_t>(rules.interval)) {
    // The clock was set back by more than an interval: the point in progress
    // starts again from now rather than waiting out the difference.
    sl::Log::Info("StaminaClock: the last stamina time lies ahead of now; the interval starts again.");
    elapsed = 0;
  }
  // A time ahead of now gives no points and takes none away.
  const int64_t gained = elapsed > 0 ? elapsed / rules.interval : 0;
  // A slightly future time keeps its negative remainder. With an interval of 300 and elapsed at
  // -100, staminaTime starts at -100, the text shows "06:40" and the next point takes 400 s.
  const int64_t rest = elapsed > 0 ? elapsed % rules.interval : elapsed;

  // The sum is made in 64 bits, so a very long absence cannot overflow it; the narrowing below
  // happens only once the result is known to be under the maximum.
  if (stamina + gained < rules.maximum) {
    const int now_stamina = stamina + static_cast<int>(gained);
    profile->ChangeIntValue(IdType::PhysicalStrength, now_stamina, true, false);
    // Storing now minus the remainder, not now itself, keeps the partly elapsed interval for the
    // next catch-up.
    profile->ChangeLongValue(IdType::LastPSUpTime, now - rest * 1000, true, false);
    staminaTime = static_cast<int>(rest);
    SaveProfile();
    Show(now_stamina, TimeLeftText(rules.interval - staminaTime), kCountingColor);
    // The same refresh the stamina component posts after a change: the
    // clock starts once it arrives.
    if (auto* pool = MainGame::Event()) {
      pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::vector<std::any>{kCommand}), this);
    }
  } else {
    profile->ChangeIntValue(IdType::PhysicalStrength, rules.maximum, true, false);
    profile->ChangeLongValue(IdType::LastPSUpTime, now - rest * 1000, true, false);
    Show(rules.maximum, "00:00", kRestingColor);
  }
}

void StaminaClock::OnStaminaChanged() {
  PlayerProfile* profile = Profile();
  Rules rules;
  if (!profile || !ReadRules(rules)) return;
  const int stamina = profile->GetIntValue(IdType::PhysicalStrength);
  if (auto* text = TiLi.Get()) text->SetText(std::to_string(stamina));
  if (stamina >= rules.maximum) {
    // A running clock stops itself at its next tick.
    Show(stamina, "00:00", kRestingColor);
    return;
  }
  // A running clock already keeps the countdown text current, and a second task would count each
  // second twice.
  if (IsRunning()) return;
  Show(stamina, TimeLeftText(rules.interval - staminaTime), kCountingColor);
  StartClock();
}

void StaminaClock::StartClock() {
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Warning("StaminaClock: there is no task component; the stamina clock does not run.");
    return;
  }
  // The task may fire after this component is gone, so the lambda tests the life token before it
  // touches `this`.
  std::weak_ptr<void> alive = LifeToken();
  taskId = tasks->AddTimeTask(
      1.0f,
      [this, alive] {
        if (!alive.expired() && !IsDestroyed()) Tick();
      },
      0);
}

// Does nothing when the clock is not running. Clearing taskId is what makes IsRunning false and
// lets OnStaminaChanged start a new task.
void StaminaClock::StopClock() {
  if (taskId.empty()) return;
  if (auto* tasks = MainGame::Task()) tasks->Delete(taskId);
  taskId.clear();
}

void StaminaClock::Tick() {
  PlayerProfile* profile = Profile();
  Rules rules;
  // Without a profile or valid rules there is nothing to count against, so the clock stops; a
  // later refresh can start it again.
  if (!profile || !ReadRules(rules)) {
    StopClock();
    return;
  }
  int stamina = profile->GetIntValue(IdType::PhysicalStrength);
  staminaTime += 1;
  if (staminaTime >= rules.interval) {
    staminaTime = 0;
    // The refill stops at the maximum; a refill form or a reward may have
    // reached it while this interval ran.
    if (stamina < rules.maximum) {
      stamina += 1;
      profile->ChangeIntValue(IdType::PhysicalStrength, stamina, true, false);
    }
    // The time moves forward even when no point was added, so the interval just finished is not
    // credited again by CatchUp.
    profile->ChangeLongValue(IdType::LastPSUpTime, NowMs(), true, false);
    if (auto* text = TiLi.Get()) text->SetText(std::to_string(stamina));
    SaveProfile();
  }
  if (stamina < rules.maximum) {
    if (auto* text = TiLiAddTime.Get()) {
      text->SetText(TimeLeftText(rules.interval - staminaTime));
      text->SetColor(kCountingColor);
    }
  } else {
    if (auto* text = TiLiAddTime.Get()) {
      text->SetText("00:00");
      text->SetColor(kRestingColor);
    }
    // Reached on the tick that adds the last point, or on the first tick after stamina was raised
    // to the maximum elsewhere.
    StopClock();
  }
}

}  // namespace game
