/*
 * Raises the player's popularity level when the likes reach the threshold in the current level's
 * row. Init loads the table and player and subscribes to task events; each finished task then
 * tries an automatic rise, while other callers can ask for a manual one. One attempt may climb
 * several levels, as each success tries the next. The rank queries read the same table and player
 * record.
 */
#include "game/economy/RenQiModule.h"

#include <any>
#include <memory>
#include <vector>

#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/UserDataType.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/popularity/MainUIPopularityWidgets.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/MainGame.h"
#include "game/tasks/TaskEvents.h"
#include "game/ui/UIEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIFormEvents.h"

namespace game {

namespace {

// MainUI refresh command: show or hide the marker of a level-up that waits
// for the button.
constexpr int kCommandRenQiAuto = 4;

}  // namespace

RenQiModule::Hooks& RenQiModule::GetHooks() {
  static Hooks hooks;
  return hooks;
}

RenQiModule::~RenQiModule() { Unsubscribe(); }

void RenQiModule::Init() {
  auto* tables = MainGame::DataTable();
  auto* store = MainGame::GetSvrData();
  PlayerProfile* profile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  if (!tables) {
    sl::Log::Error("RenQiModule.Init: there are no data tables; the popularity levels stay as they are.");
    return;
  }
  Init(*tables, profile);
}

void RenQiModule::Init(const sl::DataTableManager& tables, PlayerProfile* profile) {
  table_ = tables.GetDataTable<RenQiDengJiPrototype>();
  PlayerProfile_ = profile;
  if (!table_) sl::Log::Error("RenQiModule.Init: the RenQiDengJi table is not loaded; no popularity level can rise.");
  if (!PlayerProfile_) sl::Log::Error("RenQiModule.Init: there is no player record; no popularity level can rise.");

  // Init can run again, so names from an earlier table are dropped first.
  renQiLevel.clear();
  const int n = LevelCount();
  for (int id = 1; id <= n; ++id) {
    const RenQiDengJiPrototype* row = table_->GetDataRow(id);
    if (!row) continue;
    // The first row of each rank level names it.
    renQiLevel.try_emplace(row->level, row->levelname);
  }
  Subscribe();
}

void RenQiModule::Release() { Unsubscribe(); }

void RenQiModule::Subscribe() {
  // Keeps a repeated Init from adding the handlers twice, which would try each rise twice per
  // task.
  if (subscribed_) return;
  auto* pool = MainGame::Event();
  if (!pool) {
    sl::Log::Warning("RenQiModule: there is no event pool; task steps will not raise the popularity level.");
    return;
  }
  pool->Subscribe(GameTaskFinishEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { OnTaskFinish(); });
  // The main form's live-room bar and stamina clock, when its layout lacks them.
  pool->Subscribe(sl::OpenUIFormSuccessEventArgs::EventId(), this, [](const sl::GameEventArgs& e) {
    MainUIPopularityWidgets::OnFormOpened(static_cast<const sl::OpenUIFormSuccessEventArgs&>(e));
  });
  subscribed_ = true;
}

void RenQiModule::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  // Both handlers were added with this module as owner, so one call removes them.
  if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
}

void RenQiModule::OnTaskFinish() { RenQiLevelUp(0); }

const RenQiDengJiPrototype* RenQiModule::GetRow(int lv) const { return table_ ? table_->GetDataRow(lv) : nullptr; }

int RenQiModule::LevelCount() const { return table_ ? table_->Count() : 0; }

bool RenQiModule::CheckRenQiLevelUp(const RenQiDengJiPrototype& row) const {
  // The threshold sits in the row of the level being left: going from 3 to 4 needs the likes given
  // in row 3.
  return PlayerProfile_ && PlayerProfile_->GetIntValue(IdType::LikesNum) >= row.renqishangxian;
}

bool RenQiModule::RenQiLevelUp(int type) {
  // Cleared here and not in Attempt, because Attempt calls itself and must not wipe a marker set
  // further down the chain.
  raisedMarker_ = false;
  return Attempt(type);
}

bool RenQiModule::Attempt(int type) {
  if (!table_ || !PlayerProfile_) return false;
  const int lv = PlayerProfile_->GetIntValue(IdType::PopularityLv);
  const int n = LevelCount();
  // The last level has nothing above it. This also bounds the chain of rises below.
  if (lv >= n) return false;
  const RenQiDengJiPrototype* row = table_->GetDataRow(lv);
  if (!row) {
    sl::Log::Warning("RenQiModule: there is no popularity row for level " + std::to_string(lv) +
                     "; the level cannot rise.");
    return false;
  }
  if (!CheckRenQiLevelUp(*row)) return false;
  // A non-zero type is a manual request and passes only on rows marked for it. Type 0 is the
  // automatic one; on a row with manual set to 1 it does not rise, but stores the waiting mark and
  // shows it on the main form.
  if (type != 0 && row->manual == 0) return false;
  if (type == 0 && row->manual == 1) {
    raisedMarker_ = true;
    PlayerProfile_->ChangeIntValue(IdType::RenQiAuto, 1, true, false);
    if (auto* pool = MainGame::Event()) {
      pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::vector<std::any>{kCommandRenQiAuto, true}));
    }
    return false;
  }

  // An installed hook takes the place of the scene's effect. Either one runs before the new level
  // is stored, so it is given lv + 1 instead of reading the record.
  if (auto& effect = GetHooks().ShowUpLevelEff) {
    sl::Runtime::Guard("RenQiModule level-up effect", [&] { effect(lv + 1); });
  } else {
    auto* modules = MainGame::Module();
    if (MainGameSceneModule* scene = modules ? modules->GetModule<MainGameSceneModule>() : nullptr) {
      sl::Runtime::Guard("RenQiModule level-up effect", [&] { scene->ShowUpLevelEff(lv + 1); });
    } else if (!warnedNoEffect_) {
      warnedNoEffect_ = true;
      sl::Log::Warning("RenQiModule: there is no main scene module; levels rise without their effect.");
    }
  }
  // Saved with its change event: the player module tells the listeners of
  // the new level and the guide task chain.
  PlayerProfile_->ChangeIntValue(IdType::PopularityLv, lv + 1, true, true);
  // The likes may be enough for more than one level. With thresholds of 100, 200 and 400 in rows 1
  // to 3, 250 likes lift level 1 to 3. The result is ignored, since this level has already risen.
  Attempt(0);
  // Reached after the inner attempts return, so a chain saves once for each level gained.
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::ScheduleProfile);
  return true;
}

int RenQiModule::GetPopularityRankLv() const {
  if (!table_) return 0;
  if (PlayerProfile_) {
    if (const RenQiDengJiPrototype* row = table_->GetDataRow(PlayerProfile_->GetIntValue(IdType::PopularityLv))) {
      return row->level;
    }
  }
  // Used when there is no player or the level has no row: the row numbered by the count, or the
  // one with the highest id if the ids have gaps.
  const RenQiDengJiPrototype* last = table_->GetDataRow(LevelCount());
  if (!last) last = table_->MaxIdDataRow();
  return last ? last->level : 0;
}

const std::string* RenQiModule::GetPopularityRankLvName(int lv) const {
  auto it = renQiLevel.find(lv);
  // Points into the map, so it is valid only until the next Init clears the names. An unknown rank
  // gives null.
  return it == renQiLevel.end() ? nullptr : &it->second;
}

const RenQiDengJiPrototype* RenQiModule::GetPopularityLvPrototype() const {
  if (!table_ || !PlayerProfile_) return nullptr;
  return table_->GetDataRow(PlayerProfile_->GetIntValue(IdType::PopularityLv));
}

}  // namespace game
