/*
 * Keeps a table from class name to module and a list in registration order, both of plain
 * pointers, while a separate owning list frees the modules created here. A loader ends in Adopt,
 * which runs the module's Load and then searches the list to learn whether the module got
 * registered. Update walks that list with inUpdate_ set, and registering or releasing is refused
 * for as long as it is. Shutdown calls Release on the modules before it frees them.
 */
#include "game/shell/ModuleComponent.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/framework/GuardedCall.h"

namespace game {

ModuleComponent::~ModuleComponent() = default;

// The registry starts empty at construction; set-up adds nothing, so a
// module registered before the first step is kept.
void ModuleComponent::OnInit() { sl::FrameworkComponent::OnInit(); }

// Keeps the text after the last "::": in "game::BagModule" it is found at 4, so the cut starts at
// 6 and leaves "BagModule". Classes with the same short name in two namespaces therefore compete
// for one entry.
std::string ModuleComponent::ShortTypeName(const std::string& qualified) {
  auto pos = qualified.rfind("::");
  return pos == std::string::npos ? qualified : qualified.substr(pos + 2);
}

std::string ModuleComponent::ModuleName(const BaseModule& module) {
  return ShortTypeName(sl::TypeName(typeid(module)));
}

void ModuleComponent::RegisterAllModules(const std::vector<ModuleLoader>& modules) {
  if (allRegistered_) {
    sl::Log::Warning("ModuleComponent.RegisterAllModules: the modules are registered already.");
    return;
  }
  // Set before the loop, so a loader that calls this method again is turned away.
  allRegistered_ = true;
  for (ModuleLoader load : modules) {
    if (load) load(*this);
  }
}

bool ModuleComponent::Adopt(std::unique_ptr<BaseModule> module) {
  BaseModule* raw = module.get();
  bool loaded = false;
  sl::detail::GuardedCall([&] { return "Load of module " + ModuleName(*raw); }, [&] { loaded = raw->Load(); });
  // A module whose OnLoad threw is registered all the same; keep owning it so
  // the registry never holds a dangling pointer.
  bool registered = std::find(updateList.begin(), updateList.end(), raw) != updateList.end();
  if (registered) owned_.push_back(std::move(module));
  return loaded || registered;
}

bool ModuleComponent::RegisterModule(BaseModule* module) {
  if (!module) {
    sl::Log::Warning("ModuleComponent.RegisterModule: no module given.");
    return false;
  }
  return registerModule(ModuleName(*module), module);
}

bool ModuleComponent::registerModule(const std::string& name, BaseModule* module) {
  if (!module) return false;
  if (inUpdate_) {
    sl::Log::Error("Module " + name + " cannot be registered during the modules' per-frame pass.");
    return false;
  }
  if (dictModules.count(name) != 0) {
    sl::Log::Warning("Module " + name + " is registered already; the second one is not loaded.");
    return false;
  }
  dictModules.emplace(name, module);
  updateList.push_back(module);
  return true;
}

void ModuleComponent::ReleaseModule(BaseModule* module) {
  if (module) releaseModule(ModuleName(*module), module);
}

void ModuleComponent::releaseModule(const std::string& name, BaseModule* module) {
  if (inUpdate_) {
    sl::Log::Error("Module " + name + " cannot be released during the modules' per-frame pass.");
    return;
  }
  auto it = dictModules.find(name);
  // The entry goes only if it points to this very module, so releasing a refused duplicate leaves
  // the first one registered.
  if (it != dictModules.end() && it->second == module) dictModules.erase(it);
  auto pos = std::find(updateList.begin(), updateList.end(), module);
  if (pos != updateList.end()) updateList.erase(pos);
}

void ModuleComponent::ReleaseAllModules() {
  // Walks a copy, because a module's Release may take it out of updateList, which would break a
  // loop over the list itself.
  for (BaseModule* m : std::vector<BaseModule*>(updateList)) {
    sl::detail::GuardedCall([&] { return "Release of module " + ModuleName(*m); }, [&] { m->Release(); });
  }
}

void ModuleComponent::Update(double, double) {
  if (updateList.empty()) return;
  // While this is set the list cannot grow or shrink, which keeps the loop's iterators valid.
  inUpdate_ = true;
  for (BaseModule* m : updateList) {
    sl::detail::GuardedCall([&] { return "Update of module " + ModuleName(*m); }, [&] { m->Update(); });
  }
  inUpdate_ = false;
}

void ModuleComponent::Shutdown() {
  ReleaseAllModules();
  dictModules.clear();
  updateList.clear();
  owned_.clear();
}

}  // namespace game
