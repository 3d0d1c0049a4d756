#pragma once
// Connects the start-up's InitStamina hook when the stamina component is
// installed; a hook set already is kept.
namespace game {

struct BootServices;

void ConnectStaminaHooks(BootServices& boot);

}  // namespace game
