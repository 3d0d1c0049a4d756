#include "game/liveroom/MQHAnaDataModule.h"

#include "platform/core/Log.h"

namespace game {

void MQHAnaDataModule::InitModuleData() { sl::Log::Info("MQHAnaDataModule.InitModuleData: stand-in, nothing to do yet."); }

}  // namespace game
