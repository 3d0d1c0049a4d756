#pragma once
// The analytics module: the game's analytics events.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class DataAnalysisModule : public BaseModule {
 public:
};

}  // namespace game
