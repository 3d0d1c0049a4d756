#pragma once
// The feed-events module: registered and initialised at main-game entry; it
// holds no data.
#include "game/shell/BaseModule.h"

namespace game {

class BigEventsModule : public BaseModule {
 public:
  // Nothing to set up; the main-game procedure calls it once.
  void Init();
};

}  // namespace game
