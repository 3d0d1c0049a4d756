#pragma once
// Keeps the long-lived components, one per type, and drives them: each gets
// OnInit once at the first step after it was added (in order of adding, at
// the very start of the step), then Update every step in Phase::Behaviours
// (in order of adding). Every call into a component is guarded: one that
// throws is logged and the others still run.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/TypeName.h"

namespace sl {

class Runtime;

class ComponentRegistry {
 public:
  explicit ComponentRegistry(Runtime& runtime);
  ~ComponentRegistry();
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // Adds a component of type T. There is one component per type: a second Add
  // of the same type logs a warning and returns the one already there.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<FrameworkComponent, T>, "components derive from sl::FrameworkComponent");
    if (T* existing = Find<T>()) {
      WarnDuplicate(TypeNameOf<T>());
      return *existing;
    }
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Insert(std::type_index(typeid(T)), std::move(owned));
    return *raw;
  }

  // The live component of exactly type T, or null.
  template <class T>
  T* Find() const {
    return static_cast<T*>(FindByType(std::type_index(typeid(T))));
  }
  // Logs a fatal error naming the type and throws when it is missing.
  template <class T>
  T& Get() const {
    T* p = Find<T>();
    if (!p) Missing(TypeNameOf<T>());
    return *p;
  }
  template <class T>
  bool Has() const {
    return Find<T>() != nullptr;
  }

  // Shuts the component down and forgets it at once (its LifeToken expires);
  // the object itself is freed once no registry pass is using it. Returns
  // false when there was none.
  template <class T>
  bool Remove() {
    return RemoveByType(std::type_index(typeid(T)));
  }

  size_t Count() const;

  // Shuts every component down in reverse order of adding and frees them.
  // Run by the destructor when not called before.
  void ShutdownAll();

  // The registry's two passes, run by its hooks; public so a registry can be
  // driven alone.
  void InitPending();
  void UpdateAll(double elapsed, double realElapsed);

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<FrameworkComponent> component;
  };

  void Insert(std::type_index type, std::unique_ptr<FrameworkComponent> component);
  FrameworkComponent* FindByType(std::type_index type) const;
  bool RemoveByType(std::type_index type);
  void Retire(Entry& entry);
  void FreeRetired();
  static void WarnDuplicate(const std::string& typeName);
  [[noreturn]] static void Missing(const std::string& typeName);

  Runtime& runtime_;
  int initHook_ = 0;
  int updateHook_ = 0;
  int passDepth_ = 0;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<FrameworkComponent>> retired_;
};

}  // namespace sl
