#include "game/economy/RenQiModule.h"

#include "platform/core/Log.h"

namespace game {

void RenQiModule::Init() { sl::Log::Info("RenQiModule.Init: stand-in, nothing to do yet."); }

}  // namespace game
