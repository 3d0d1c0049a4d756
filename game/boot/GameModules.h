#pragma once
// The game's modules in their fixed registration order. The composition root
// keeps the list because it knows every feature; the registry below it only
// runs it.
#include <vector>

#include "game/shell/ModuleComponent.h"

namespace game {

class GameModules {
 public:
  static const std::vector<ModuleComponent::ModuleLoader>& List();
  // The whole list into `modules` (once; see ModuleComponent::RegisterAllModules).
  static void RegisterAll(ModuleComponent& modules);
};

}  // namespace game
