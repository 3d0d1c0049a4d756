#pragma once
// The gift-code module: redemption of gift codes.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class ExchangeCodeModule : public BaseModule {
 public:
};

}  // namespace game
