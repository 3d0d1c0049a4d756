#pragma once
// Events of the player-data store.
#include "platform/framework/GameEventArgs.h"

namespace game {

// Every record asked for at start-up has been fetched and handled.
class GetDataSuccessEventArgs final : public sl::GameEvent<GetDataSuccessEventArgs> {};

}  // namespace game
