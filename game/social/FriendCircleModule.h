#pragma once
// The feed module: the fans' feed.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class FriendCircleModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void Init();
};

}  // namespace game
