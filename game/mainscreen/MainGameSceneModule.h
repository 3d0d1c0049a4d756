#pragma once
// The main scene module: the stage behind the main form and the performer.
// For now a stand-in: dressing the performer model reports it ready at once
// (posts LoadingMainUIEventArgs), which lets the main game open its first form.
#include "game/shell/BaseModule.h"

namespace game {

class MainGameSceneModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void Init();
  // Stand-in: does nothing yet.
  void ShowMainGameBG();
  // Stand-in: posts LoadingMainUIEventArgs (delivered at the next event update).
  void ShowMainGameCharacterModel();
};

}  // namespace game
