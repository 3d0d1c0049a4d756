/*
 * Registers a module before running its OnLoad; without a registry, or when registration is
 * refused, Load returns false and OnLoad does not run.
 */
#include "game/shell/BaseModule.h"

#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "platform/core/Log.h"

namespace game {

bool BaseModule::Load() {
  auto* registry = MainGame::Module();
  std::string name = ModuleComponent::ModuleName(*this);
  if (!registry) {
    sl::Log::Error("Module " + name + " cannot load: there is no module registry.");
    return false;
  }
  if (!registry->RegisterModule(this)) return false;
  OnLoad();
  return true;
}

}  // namespace game
