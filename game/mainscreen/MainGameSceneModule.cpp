#include "game/mainscreen/MainGameSceneModule.h"

#include "game/mainscreen/MainSceneEvents.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"

namespace game {

void MainGameSceneModule::Init() { sl::Log::Info("MainGameSceneModule.Init: stand-in, nothing to do yet."); }

void MainGameSceneModule::ShowMainGameBG() {
  sl::Log::Info("MainGameSceneModule.ShowMainGameBG: stand-in, nothing to do yet.");
}

void MainGameSceneModule::ShowMainGameCharacterModel() {
  sl::Log::Info("MainGameSceneModule.ShowMainGameCharacterModel: stand-in; the performer counts as dressed at once.");
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<LoadingMainUIEventArgs>(), this);
  } else {
    sl::Log::Error("MainGameSceneModule: no event pool; the main game is not told that the performer is ready.");
  }
}

}  // namespace game
