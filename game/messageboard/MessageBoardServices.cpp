/*
 * Holds the board's outside calls in one shared set of slots and wires them to the game. The
 * handlers look up their module when they are called, not when they are connected, so a module
 * registered later is still used. Where the player module is missing, the fans-task calls go to
 * FansTaskRules instead, for the reward slot as well as for the step hook on the player profile.
 */
#include "game/messageboard/MessageBoardServices.h"

#include <any>
#include <memory>
#include <utility>

#include "game/player/PlayerModule.h"
#include "game/data/PlayerProfile.h"
#include "game/messageboard/FansTaskRules.h"
#include "game/services/AdModule.h"
#include "game/services/RewardAdData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tasks/TaskEvents.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"

namespace game {

namespace {

template <class T>
T* Find() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<T>() : nullptr;
}

template <class Slot, class Fn>
void Fill(Slot& slot, Fn fn) {
  // A slot that is already set is kept, so connecting a second time replaces nothing.
  if (!slot) slot = std::move(fn);
}

}  // namespace

MessageBoardServices& MessageBoardServices::Get() {
  static MessageBoardServices services;
  return services;
}

// Clears these slots only; the step hook on PlayerProfile stays connected.
void MessageBoardServices::Reset() { Get() = MessageBoardServices{}; }

void ConnectMessageBoard() {
  auto& services = MessageBoardServices::Get();
  Fill(services.PlayRewardVideo, [](std::function<void(bool)> callback) {
    if (auto* ads = Find<AdModule>()) {
      ads->PlayerRewardVideoAd(RewardAdData{}, std::move(callback));
      return;
    }
    sl::Log::Warning("The message board has no ad module; the video counts as failed.");
    // The caller still gets an answer, so the board can tell the player that the video failed.
    if (callback) callback(false);
  });
  Fill(services.PostGameTaskFinish, [](int kind, int finishNum, IdType condition) {
    auto* pool = MainGame::Event();
    if (!pool) return;
    pool->Fire(std::make_shared<GameTaskFinishEventArgs>(static_cast<GameTaskType>(kind), finishNum,
                                                         std::any(static_cast<int>(condition))));
  });
  Fill(services.AddFansTaskRewardValue, [] {
    // The player module holds the rule; before it is there the record is paid directly.
    if (auto* player = Find<PlayerModule>()) {
      player->AddFansTaskRewardValue();
    } else {
      FansTaskRules::AddFansTaskRewardValue();
    }
  });

  auto& hooks = PlayerProfile::GetHooks();
  Fill(hooks.FansTaskStep, [](IdType key, int delta) {
    if (auto* player = Find<PlayerModule>()) {
      player->AddFansTaskConditionValue(key, delta);
    } else {
      FansTaskRules::AddFansTaskConditionValue(key, delta);
    }
  });
}

}  // namespace game
