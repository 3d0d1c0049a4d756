#include "game/schedule/ScheduleModule.h"

#include "platform/core/Log.h"

namespace game {

void ScheduleModule::InitProfile() { sl::Log::Info("ScheduleModule.InitProfile: stand-in, nothing to do yet."); }

}  // namespace game
