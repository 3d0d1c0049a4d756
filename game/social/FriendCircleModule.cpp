#include "game/social/FriendCircleModule.h"

#include "platform/core/Log.h"

namespace game {

void FriendCircleModule::Init() { sl::Log::Info("FriendCircleModule.Init: stand-in, nothing to do yet."); }

}  // namespace game
