/*
 * Fills the start-up's stamina hook with a call that looks the component up again when it runs.
 */
#include "game/boot/StaminaWiring.h"

#include "game/boot/BootServices.h"
#include "game/shell/MainGame.h"
#include "game/tools/StaminaManager.h"

namespace game {

void ConnectStaminaHooks(BootServices& boot) {
  if (!MainGame::Stamina()) return;
  if (!boot.InitStamina) {
    boot.InitStamina = [] {
      if (auto* stamina = MainGame::Stamina()) stamina->Init();
    };
  }
}

}  // namespace game
