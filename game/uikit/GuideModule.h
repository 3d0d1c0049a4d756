#pragma once
// The tutorial module: tutorial steps on the forms' guide targets.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class GuideModule : public BaseModule {
 public:
};

}  // namespace game
