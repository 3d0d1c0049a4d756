#include "game/wardrobe/ChangeClothesModule.h"

#include "platform/core/Log.h"

namespace game {

void ChangeClothesModule::InitProfile() { sl::Log::Info("ChangeClothesModule.InitProfile: stand-in, nothing to do yet."); }

}  // namespace game
