#pragma once
// Base of the game's modules: plain objects for feature logic that has no
// scene object of its own, created once by the module registry and handed
// out by class through ModuleComponent::GetModule.
//
// Load registers the module and then runs OnLoad, so during its own OnLoad a
// module finds itself and every module registered before it. A module whose
// registration is refused (a module of that class is already registered)
// does not run OnLoad: it is not the module the game uses.
namespace game {

class BaseModule {
 public:
  BaseModule() = default;
  virtual ~BaseModule() = default;
  BaseModule(const BaseModule&) = delete;
  BaseModule& operator=(const BaseModule&) = delete;

  // Registers with the registry of MainGame::Module, then runs OnLoad when the
  // registration was accepted. Returns whether it was.
  bool Load();

  // Once, right after the module has been registered.
  virtual void OnLoad() {}
  // Every frame, through the registry, in registration order.
  virtual void Update() {}
  // When the registry releases all modules.
  virtual void Release() {}
};

}  // namespace game
