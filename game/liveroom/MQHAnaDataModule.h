#pragma once
// The celebrity live-room data module: quotations and highlight videos.
// For now a stand-in with the least behaviour the start-up needs.
#include "game/shell/BaseModule.h"

namespace game {

class MQHAnaDataModule : public BaseModule {
 public:
  // Stand-in: does nothing yet.
  void InitModuleData();
};

}  // namespace game
