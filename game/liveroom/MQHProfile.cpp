/*
 * Fills the unset fields of the celebrity record and turns added favour into level-ups. Each
 * level-up runs in a fixed order: the change event, the new level, a save, the fragment, the
 * optional dialog, then the unlock check. The fragment is chosen by a counter kept in the player's
 * own record, so a level-up changes two records.
 */
#include "game/liveroom/MQHProfile.h"

#include <memory>
#include <string>

#include "game/data/IdType.h"
#include "game/data/LiveRoomRows.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ScheduleRows.h"
#include "game/data/ToolsRows.h"
#include "game/liveroom/LiveRoomServices.h"
#include "game/liveroom/MQHAnaDataModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// The celebrity's starting favour: row 2 of the NPC favour table.
int StartingFavour() {
  if (auto* tables = MainGame::DataTable()) {
    if (auto* table = tables->GetDataTable<NPCHaoGanDuPrototype>()) {
      if (const auto* row = table->GetDataRow(2)) return row->HaoGanDu;
    }
  }
  sl::Log::Warning("MQHProfile: the NPCHaoGanDu table has no row 2; the favour starts from 0.");
  return 0;
}

// Takes the game's time component first, then the runtime clock, then the system clock, so a time
// is found even before the shell is up.
int64_t NowMs() {
  if (auto* time = MainGame::Time()) return time->CurrentTimeStamp();
  if (auto* rt = MainGame::Runtime()) return rt->clock().UtcNowMs();
  return sl::SystemWallSource().NowUtcMs();
}

PlayerProfile* Player() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

// The level-up's fragment: the Piece row of the star exchange count. The
// count moves on and the fragment is added; the row is given back for the
// dialog (null when no row covers the count: nothing is granted then).
const PiecePrototype* GrantLevelUpFragment() {
  PlayerProfile* player = Player();
  auto* tools = MainGame::Tools();
  const int times = player ? player->GetIntValue(IdType::StarExchangetimes) : 0;
  // The row is looked up with the count as it stands before this grant; without a player record it
  // is looked up with 0.
  const PiecePrototype* piece = tools ? tools->GetCurPieceConfig(times) : nullptr;
  if (!piece) {
    sl::Log::Error("MQHProfile: no Piece row covers the exchange count " + std::to_string(times) +
                   "; the level-up grants no fragment.");
    return nullptr;
  }
  if (player) player->AddIntValue(IdType::StarExchangetimes, 1, true, false);
  auto& add = LiveRoomServices::Get().AddSuitDebrisCount;
  if (!add || !add(piece->type, 1)) {
    sl::Log::Error("MQHProfile: the fragment of type " + std::to_string(piece->type) + " could not be added.");
  }
  return piece;
}

void TellLevelUp(const PiecePrototype* piece) {
  sl::UIManager* ui = MainGame::UI();
  // With no row nothing was granted, so there is nothing to tell.
  if (!ui || !piece) return;
  DialogParams params;
  params.Mode = 1;
  params.Title = MQHProfile::kLevelUpTitle;
  params.Message = sl::Format(MQHProfile::kLevelUpMessage, {piece->name, 1});
  params.ConfirmText = MQHProfile::kLevelUpConfirm;
  params.CloseType = DialogCloseType::BtnClose;
  UIExtension::OpenDialog(*ui, std::move(params));
}

}  // namespace

const HaoGanDuPrototype* MQHProfile::LevelRow(int level) {
  auto* tables = MainGame::DataTable();
  auto* table = tables ? tables->GetDataTable<HaoGanDuPrototype>() : nullptr;
  return table ? table->GetDataRow(level) : nullptr;
}

// A negative value means not yet set. CheckNewAdd runs this too, so values of 0 or more are kept:
// a gift count used down to 0 is not refilled here.
void MQHProfile::NewData() {
  if (LoveCountId < 0) LoveCountId = 1;
  if (LoveSlider < 0) LoveSlider = StartingFavour();
  if (MoneyGiftCount < 0) MoneyGiftCount = 10;
  if (AdGiftCount < 0) AdGiftCount = 3;
  if (TimeStamp < 0) TimeStamp = NowMs();
}

int MQHProfile::AddLoveSlider(int count, bool showDialog) {
  LoveSlider += count;
  int levels = 0;
  for (;;) {
    const HaoGanDuPrototype* row = LevelRow(LoveCountId);
    // LoveSlider is a running total compared with the current level's bound, and reaching the
    // bound is enough. With bounds 100 and 250 for levels 1 and 2, a total of 90 plus 170 is 260
    // and passes both, ending at level 3 if row 3 exists and its bound is higher. Without a next
    // row the level stays while the total goes on growing.
    if (!row || LoveSlider < row->HaoGanDuPoint2 || !LevelRow(LoveCountId + 1)) break;
    if (auto* pool = MainGame::Event()) {
      // Built before LoveCountId moves, so it carries the old and the new level, such as 1 and 2.
      pool->Fire(std::make_shared<PlayerAttributeChangeEventArgs>(IdType::NPCFavor, LoveCountId, LoveCountId + 1));
    }
    LoveCountId += 1;
    ++levels;
    sl::Log::Info("MQHProfile: favour level " + std::to_string(LoveCountId) + " reached.");
    // Saved before the reward: a quit in between re-grants nothing.
    if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::MQHProfile);
    const PiecePrototype* piece = GrantLevelUpFragment();
    if (showDialog) TellLevelUp(piece);
    auto* modules = MainGame::Module();
    if (auto* module = modules ? modules->GetModule<MQHAnaDataModule>() : nullptr) module->ChickUnlockData();
  }
  return levels;
}

}  // namespace game
