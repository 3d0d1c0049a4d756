#pragma once
// Events of the login.
#include "platform/framework/GameEventArgs.h"

namespace game {

// The game server accepted the login; the account id is in the player-data store.
class LoLoginSuccessEventArgs final : public sl::GameEvent<LoLoginSuccessEventArgs> {};

// The release login form closes on it (posted when the player records are fetched).
class LoginUICloseEventArgs final : public sl::GameEvent<LoginUICloseEventArgs> {};

}  // namespace game
