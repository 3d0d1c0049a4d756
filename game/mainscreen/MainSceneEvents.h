#pragma once
// Events of the main scene.
#include "platform/framework/GameEventArgs.h"

namespace game {

// The performer model on the main scene is dressed and ready; the main game
// opens its first form on it.
class LoadingMainUIEventArgs final : public sl::GameEvent<LoadingMainUIEventArgs> {};

}  // namespace game
