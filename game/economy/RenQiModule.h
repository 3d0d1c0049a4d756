#pragma once
// The popularity module: popularity and live-room levels.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class RenQiModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void Init();
};

}  // namespace game
