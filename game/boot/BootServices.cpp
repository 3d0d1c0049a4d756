/*
 * Resolves the hook set, or hands out one shared fallback that is emptied on every miss.
 */
#include "game/boot/BootServices.h"

#include "game/shell/MainGame.h"

namespace game {

BootServices& BootServices::Current() {
  if (auto* services = MainGame::Resolve<BootServices>()) return *services;
  static BootServices none;
  // Wipes hooks that a caller put into the fallback earlier.
  none = BootServices{};
  return none;
}

}  // namespace game
