#pragma once
// The rewarded-video module.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class AdModule : public BaseModule {
 public:
};

}  // namespace game
