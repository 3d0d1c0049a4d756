#pragma once
// The feed-events module.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class BigEventsModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void Init();
};

}  // namespace game
