#pragma once
// The clothes module: unlock conditions and the unlocked clothes.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class ChangeClothesModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void InitProfile();
};

}  // namespace game
