#pragma once
// Base of every long-lived component kept by the ComponentRegistry: the
// framework's own and the game's.
#include <memory>

namespace sl {

class Runtime;

class FrameworkComponent {
 public:
  FrameworkComponent() = default;
  virtual ~FrameworkComponent() = default;
  FrameworkComponent(const FrameworkComponent&) = delete;
  FrameworkComponent& operator=(const FrameworkComponent&) = delete;

  // Runs once, at the first step after the component was added, before any
  // Update. A component that needs set-up builds its own state here.
  virtual void OnInit() {}
  // Runs every step in Phase::Behaviours once initialised: scaled and real
  // seconds since the previous step.
  virtual void Update(double elapsed, double realElapsed) {}
  // Runs once when the component is removed or the registry shuts down.
  virtual void Shutdown() {}

  // Expires when the component is removed, so an accessor that cached a
  // pointer can tell that it is gone.
  std::weak_ptr<void> LifeToken() const { return token_; }
  bool IsAlive() const { return token_ != nullptr; }
  bool IsInitialized() const { return initialized_; }
  // The runtime of the registry that holds this component (null before Add).
  Runtime* GetRuntime() const { return runtime_; }

 private:
  friend class ComponentRegistry;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  Runtime* runtime_ = nullptr;
  bool initialized_ = false;
};

}  // namespace sl
