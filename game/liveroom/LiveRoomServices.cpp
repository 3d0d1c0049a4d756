/*
 * Holds the one set of replaceable live room services and routes a rewarded video to the first
 * provider available: the hook, then the ad module, then a refusal.
 */
#include "game/liveroom/LiveRoomServices.h"

#include <utility>

#include "game/services/AdModule.h"
#include "game/services/RewardAdData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "platform/core/Log.h"

namespace game {

LiveRoomServices& LiveRoomServices::Get() {
  static LiveRoomServices services;
  return services;
}

// Assigns over the same object, so references from Get() stay valid while both slots become empty.
void LiveRoomServices::Reset() { Get() = LiveRoomServices{}; }

void LiveRoomServices::RewardVideo(std::function<void(bool)> callback) {
  if (auto& hook = Get().PlayRewardVideo) {
    hook(std::move(callback));
    return;
  }
  auto* modules = MainGame::Module();
  if (AdModule* ads = modules ? modules->GetModule<AdModule>() : nullptr) {
    ads->PlayerRewardVideoAd(RewardAdData(), std::move(callback));
    return;
  }
  sl::Log::Warning("The live room has no ad module; the video counts as not watched.");
  // The refusal is still reported, so a caller waiting for the answer is not left hanging.
  if (callback) callback(false);
}

}  // namespace game
