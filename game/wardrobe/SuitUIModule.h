#pragma once
// The suit module: suit levels and fragments.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class SuitUIModule : public BaseModule {
 public:
};

}  // namespace game
