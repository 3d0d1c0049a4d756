/*
 * Fills two callbacks with lambdas that look up the module they need through MainGame on each
 * call, not at wiring time. A callback that is already set is kept, so hooks supplied beforehand
 * win and calling ConnectLiveRoom again changes nothing.
 */
#include "game/boot/LiveRoomWiring.h"

#include "game/liveroom/LiveRoomServices.h"
#include "game/liveroom/MQHAnaDataModule.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tasks/GameTaskComponent.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/core/Log.h"

namespace game {

namespace {

template <class T>
T* Find() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<T>() : nullptr;
}

}  // namespace

void ConnectLiveRoom() {
  auto& services = LiveRoomServices::Get();
  if (!services.AddSuitDebrisCount) {
    services.AddSuitDebrisCount = [](int type, int count) {
      if (auto* suits = Find<SuitUIModule>()) return suits->AddSuitDebrisCount(type, count);
      sl::Log::Warning("The live room has no suit module for its fragment.");
      return false;
    };
  }
  auto& hooks = GameTaskComponent::GetHooks();
  if (!hooks.GetIsReadMQHVoiceNum) {
    hooks.GetIsReadMQHVoiceNum = [] {
      auto* module = Find<MQHAnaDataModule>();
      // The 0 returned without a module looks the same to the caller as a real count of 0.
      return module ? module->GetIsReadMQHVoiceNum() : 0;
    };
  }
}

}  // namespace game
