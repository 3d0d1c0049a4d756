#pragma once
// The player module: reactions to the player's attribute changes.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class PlayerModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void Init();
};

}  // namespace game
