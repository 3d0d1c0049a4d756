#pragma once
// The player's popularity level changed (posted by the player module on
// every change of PopularityLv). No payload: readers take the level from the
// player record.
#include "platform/framework/GameEventArgs.h"

namespace game {

class PopularityLvUpEventArgs final : public sl::GameEvent<PopularityLvUpEventArgs> {};

}  // namespace game
