/*
 * Applies stamina changes to the current player profile and keeps the refill clock's start time in
 * step with them. Init has to run first to bind the row that holds the maximum; without it changes
 * still go through, but the clock is not started. Each accepted change is saved and then announced
 * to the main form through the event pool.
 */
#include "game/tools/StaminaManager.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/TimeComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// Prefers the time component's stamp and falls back to the runtime clock's UTC milliseconds; 0
// when neither exists.
int64_t NowMs() {
  if (auto* time = MainGame::Time()) return time->CurrentTimeStamp();
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->clock().UtcNowMs() : 0;
}

}  // namespace

PlayerProfile* StaminaManager::data() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

void StaminaManager::Init() {
  playerInitPrototype_ = nullptr;
  const auto* tables = MainGame::DataTable();
  const auto* tiliTable = tables ? tables->GetDataTable<PlayerInitPrototype>() : nullptr;
  if (tiliTable) playerInitPrototype_ = tiliTable->GetDataRow(1);
  if (!playerInitPrototype_) {
    sl::Log::Error("StaminaManager: PlayerInit row 1 is missing; stamina has no refill maximum.");
  }
  auto& hooks = PlayerProfile::GetHooks();
  // A handler that is already set stays. The lambda captures nothing and finds the form layer when
  // called, so it does not depend on this component's lifetime.
  if (!hooks.OpenTips) {
    hooks.OpenTips = [](const std::string& text) {
      if (auto* ui = MainGame::UI()) UIExtension::OpenTips(*ui, std::vector<std::any>{text});
    };
  }
}

int StaminaManager::MaxStamina() const { return playerInitPrototype_ ? playerInitPrototype_->PhysicalStrength : 0; }

bool StaminaManager::ChangeStamina(int count) {
  PlayerProfile* profile = data();
  if (!profile) {
    sl::Log::Error("StaminaManager: no player record; a stamina change of " + std::to_string(count) + " is refused.");
    return false;
  }
  const int stamina = profile->GetIntValue(IdType::PhysicalStrength);
  // Summed in 64 bits so that the sign test sees the true result. The refusal comes before any
  // write: 20 with a count of -30 leaves both stamina and clock untouched.
  const int64_t after = static_cast<int64_t>(stamina) + count;
  if (after < 0) return false;
  if (playerInitPrototype_) {
    // With a maximum of 100, going from 100 to 95 stamps the clock, while 95 to 90 keeps the
    // running one and 120 to 110 needs none.
    const int max = playerInitPrototype_->PhysicalStrength;
    // The refill clock starts when stamina first drops below the maximum.
    if (stamina >= max && after < max) profile->ChangeLongValue(IdType::LastPSUpTime, NowMs(), true, false);
  }
  // Saved but without the profile's own change notice; the event below does the redraw.
  profile->AddIntValue(IdType::PhysicalStrength, count, true, false);
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::vector<std::any>{kRefreshStamina}));
  }
  return true;
}

}  // namespace game
