/*
 * Forwards reads and changes of player values to whatever profile is current at the moment of the
 * call. Value access goes through Require, which logs what is lost when there is no profile; reads
 * then give 0 and writes do nothing. Stamina and skins bypass the profile and go to their own
 * manager or module.
 */
#include "game/tools/PlayerRecordLink.h"

#include <string>

#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/StaminaManager.h"
#include "platform/core/Log.h"

namespace game {

PlayerRecordLink::PlayerRecordLink(Source source) : source_(std::move(source)) {}

PlayerProfile* PlayerRecordLink::Current() const {
  // A given source decides alone: when it returns null there is no fallback to the store.
  if (source_) return source_();
  GetSvrDataComponent* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

PlayerProfile* PlayerRecordLink::Require(const char* what) const {
  PlayerProfile* profile = Current();
  // `what` names the consequence for the caller, so the log tells a missing record from a stored
  // 0.
  if (!profile) sl::Log::Error(std::string("No player record is loaded: ") + what);
  return profile;
}

float PlayerRecordLink::GetFloatValue(IdType key) const {
  PlayerProfile* profile = Require("a coin value reads as 0");
  return profile ? profile->GetFloatValue(key) : 0.0f;
}

void PlayerRecordLink::ChangeFloatValue(IdType key, float value, bool isSave, bool isNotifyChange) {
  if (PlayerProfile* profile = Require("a coin change is not kept")) {
    profile->ChangeFloatValue(key, value, isSave, isNotifyChange);
  }
}

int PlayerRecordLink::GetIntValue(IdType key) const {
  PlayerProfile* profile = Require("an attribute reads as 0");
  return profile ? profile->GetIntValue(key) : 0;
}

void PlayerRecordLink::AddIntValue(IdType key, int value, bool isSave, bool isNotifyChange) {
  if (PlayerProfile* profile = Require("a gain is not kept")) profile->AddIntValue(key, value, isSave, isNotifyChange);
}

void PlayerRecordLink::ChangeStamina(int amount) {
  // Stamina goes through its manager rather than AddIntValue, because the manager also starts the
  // refill clock and redraws the main form.
  if (auto* stamina = MainGame::Stamina()) {
    stamina->ChangeStamina(amount);
    return;
  }
  sl::Log::Warning("A stamina gain of " + std::to_string(amount) + " has no stamina manager to receive it");
}

void PlayerRecordLink::UnlockSkin(int clothesId) {
  ModuleComponent* modules = MainGame::Module();
  // A missing module component and a missing unlocker both end in null here and share the warning
  // below.
  if (auto* unlocker = modules ? modules->FindModule<IRewardSkinUnlocker>() : nullptr) {
    unlocker->UnlockRewardSkin(clothesId);
    return;
  }
  sl::Log::Warning("Clothes item " + std::to_string(clothesId) + " has no clothes module to unlock it");
}

}  // namespace game
