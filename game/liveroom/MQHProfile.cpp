#include "game/liveroom/MQHProfile.h"

#include "game/data/ScheduleRows.h"
#include "game/shell/MainGame.h"
#include "game/shell/TimeComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"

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

int64_t NowMs() {
  if (auto* time = MainGame::Time()) return time->CurrentTimeStamp();
  if (auto* rt = MainGame::Runtime()) return rt->clock().UtcNowMs();
  return sl::SystemWallSource().NowUtcMs();
}

}  // namespace

void MQHProfile::NewData() {
  if (LoveCountId < 0) LoveCountId = 1;
  if (LoveSlider < 0) LoveSlider = StartingFavour();
  if (MoneyGiftCount < 0) MoneyGiftCount = 10;
  if (AdGiftCount < 0) AdGiftCount = 3;
  if (TimeStamp < 0) TimeStamp = NowMs();
}

}  // namespace game
