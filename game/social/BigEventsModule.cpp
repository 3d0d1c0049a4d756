/*
 * Gives the module an Init that does nothing and returns.
 */
#include "game/social/BigEventsModule.h"

namespace game {

void BigEventsModule::Init() {}

}  // namespace game
