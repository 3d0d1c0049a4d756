/*
 * Turns a rise in the player's likes into a live-room level and a moving bar. Awake finds the
 * widgets and subscribes; a matching refresh runs OnLikesRaised, which settles the level in the
 * player record first, then registers a frame task and writes the texts. The task calls
 * AnimationStep with a newly computed Target until a step lands on it and the task is deleted. The
 * shared state is levelslideTaskId: non-empty means a task is registered, and CancelAnimation is
 * what empties it.
 */
#include "game/popularity/LiveRoomLevelBar.h"

#include <any>
#include <cstdio>
#include <memory>

#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIFormLogic.h"

namespace game {

namespace {

PlayerProfile* Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

template <class TRow>
const TRow* RowOf(int id) {
  auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<TRow>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

template <class TRow>
bool HasRow(int id) {
  return RowOf<TRow>(id) != nullptr;
}

template <class T>
T* Widget(const sl::GameObject& root, const char* name) {
  sl::GameObject* go = root.FindChildRecursive(name);
  return go ? go->GetComponent<T>() : nullptr;
}

// The command number at the head of a MainUI refresh, or -1.
int CommandOf(const UiRefreshDataEventArgs& e) {
  if (e.uiType != UIType::MainUI || e.args.empty()) return -1;
  // The pointer form of any_cast gives null for another type instead of throwing, so a refresh
  // whose first argument is not an int ends as -1.
  if (const int* n = std::any_cast<int>(&e.args[0])) return *n;
  return -1;
}

}  // namespace

// A share of 0.25 gives "25.00%". The buffer fits the widest finite float: sign, 41 digits, point,
// two decimals, percent sign and terminator make 47 characters.
std::string LiveRoomLevelBar::PercentText(float share) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f%%", static_cast<double>(share) * 100.0);
  return buffer;
}

void LiveRoomLevelBar::Awake() {
  FindWidgets();
  if (auto* pool = MainGame::Event()) {
    pool->Subscribe(UiRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      if (CommandOf(static_cast<const UiRefreshDataEventArgs&>(e)) == kCommand && FormOpen()) OnLikesRaised();
    });
    subscribed_ = true;
  }
}

void LiveRoomLevelBar::OnDestroy() {
  // The frame task and the subscription both captured this object's address, so both are withdrawn
  // here.
  CancelAnimation();
  if (subscribed_) {
    if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
    subscribed_ = false;
  }
}

void LiveRoomLevelBar::FindWidgets() {
  levelSlider = Widget<sl::Slider>(Owner(), "levelSlider");
  levelsliderNum = Widget<sl::Text>(Owner(), "levelsliderNum");
  LevelSliderCount = Widget<sl::Text>(Owner(), "LevelSliderCount");
  Level = Widget<sl::Text>(Owner(), "Level");
  ChengHao = Widget<sl::Text>(Owner(), "ChengHao");
  GetMoneyLoop = Widget<sl::LoopScrollRect>(Owner(), "GetMoneyLoop");
}

bool LiveRoomLevelBar::FormOpen() const {
  const auto* form = Owner().GetComponent<sl::UIFormLogic>();
  // An object without a form logic counts as open, so commands still reach the bar there.
  return !form || form->Available();
}

void LiveRoomLevelBar::CancelAnimation() {
  if (levelslideTaskId.empty()) return;
  if (auto* tasks = MainGame::Task()) tasks->Delete(levelslideTaskId);
  levelslideTaskId.clear();
}

// The likes' place between the row's two bounds: with bounds 100 and 300, 150 likes give 50 / 200
// = 0.25. A row whose bounds span nothing counts as full, which also avoids dividing by zero.
float LiveRoomLevelBar::Target(const ZhiBoJianlevelPrototype& row) const {
  PlayerProfile* profile = Profile();
  const int likes = profile ? profile->GetIntValue(IdType::LikesNum) : 0;
  const float span = static_cast<float>(row.dianzanshangxian - row.dianzanxiaxian);
  if (span <= 0.0f) return 1.0f;
  float t = static_cast<float>(likes - row.dianzanxiaxian) / span;
  // The bar shows one level: never past its end, never below its start.
  if (t > 1.0f) t = 1.0f;
  if (t < 0.0f) t = 0.0f;
  return t;
}

void LiveRoomLevelBar::OnLikesRaised() {
  PlayerProfile* profile = Profile();
  if (!profile) {
    sl::Log::Warning("LiveRoomLevelBar: there is no player record; the live-room level stays.");
    return;
  }
  const int lv = profile->GetIntValue(IdType::LivesLv);
  const ZhiBoJianlevelPrototype* row = RowOf<ZhiBoJianlevelPrototype>(lv);
  if (!row) {
    sl::Log::Warning("LiveRoomLevelBar: there is no live-room row for level " + std::to_string(lv) + ".");
    return;
  }
  bIsUpLevel = false;
  CancelAnimation();

  const int likes = profile->GetIntValue(IdType::LikesNum);
  // At an upper bound of 300, 950 likes raise level 4 to 5 and no further; the next command tests
  // level 5's own bound. Without a row for the next level the level stays, so the lookup after the
  // upgrade finds its row.
  if (likes >= row->dianzanshangxian && HasRow<ZhiBoJianlevelPrototype>(lv + 1)) {
    // One level per upgrade, however far the likes have gone.
    const int renqi = row->Renqi;
    // The popularity paid comes from the row of the level being left, read before the level is
    // written. The strip is refreshed after both values are in the record.
    profile->ChangeIntValue(IdType::LivesLv, lv + 1, true, true);
    profile->AddIntValue(IdType::PopularityNum, renqi, true, false);
    if (auto* strip = GetMoneyLoop.Get()) strip->RefreshCells();
    row = RowOf<ZhiBoJianlevelPrototype>(lv + 1);
    bIsUpLevel = true;
  }
  // The task keeps the row's id and looks the row up on each run, so it holds no row pointer
  // between frames.
  rowId_ = row->Id();

  if (auto* tasks = MainGame::Task()) {
    std::weak_ptr<void> alive = LifeToken();
    levelslideTaskId = tasks->AddFrameTask(
        1,
        [this, alive] {
          // The token is tested first because IsDestroyed already needs a living object behind the
          // captured pointer.
          if (alive.expired() || IsDestroyed()) return;
          const ZhiBoJianlevelPrototype* current = RowOf<ZhiBoJianlevelPrototype>(rowId_);
          if (!current) {
            CancelAnimation();
            return;
          }
          // Target reads the likes again each time, so likes that change during the climb move the
          // goal too.
          AnimationStep(Target(*current));
        },
        0);
  }

  if (auto* text = Level.Get()) text->SetText(row->Levelname);
  if (auto* text = LevelSliderCount.Get()) {
    auto* tools = MainGame::Tools();
    text->SetText(tools ? tools->ChangeIntToString(static_cast<float>(likes), 0) : std::to_string(likes));
  }
  if (auto* text = ChengHao.Get()) {
    const RenQiDengJiPrototype* popularity = RowOf<RenQiDengJiPrototype>(profile->GetIntValue(IdType::PopularityLv));
    text->SetText(popularity ? popularity->name : std::string());
  }
}

void LiveRoomLevelBar::AnimationStep(float t) {
  sl::Slider* bar = levelSlider.Get();
  if (!bar) {
    CancelAnimation();
    return;
  }
  const float a = bar->Value();
  float T = bIsUpLevel ? t + 1.0f : t;
  const bool climbing = T > a;
  float next = climbing ? a + kStep : a - kStep;
  if (T > 1.0f && next > 1.0f) {
    // Full for the old level: start again for the new one.
    T -= 1.0f;
    next = 0.0f;
    bIsUpLevel = false;
  }
  // A target at or below the bar is reached at once; stepping down past it
  // (a bar at 0 with a target of 0) would never end.
  if (next > T || !climbing) {
    CancelAnimation();
    next = T;
  }
  bar->SetValue(next);
  if (auto* text = levelsliderNum.Get()) text->SetText(PercentText(next));
}

}  // namespace game
