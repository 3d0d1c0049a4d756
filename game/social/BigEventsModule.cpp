#include "game/social/BigEventsModule.h"

#include "platform/core/Log.h"

namespace game {

void BigEventsModule::Init() { sl::Log::Info("BigEventsModule.Init: stand-in, nothing to do yet."); }

}  // namespace game
