#pragma once
// The coin module: the purse and its income per second.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class CoinModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void Init();
  // Stand-in: does nothing yet.
  void CoinRun();
  // Stand-in: does nothing yet.
  void CoinAddChange();
};

}  // namespace game
