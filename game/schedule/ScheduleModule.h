#pragma once
// The schedule module: the pool of gigs, playing them, NPC schedules and favour.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class ScheduleModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void InitProfile();
};

}  // namespace game
