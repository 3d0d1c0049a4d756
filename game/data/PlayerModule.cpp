/*
 * Supplies the module's Init, which only writes a log line.
 */
#include "game/data/PlayerModule.h"

#include "platform/core/Log.h"

namespace game {

void PlayerModule::Init() { sl::Log::Info("PlayerModule.Init: stand-in, nothing to do yet."); }

}  // namespace game
