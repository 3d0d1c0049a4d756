#pragma once
// What Instantiate hands to each copied component: the way from an object or
// component of the template to its copy.
#include <unordered_map>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace sl {

class Component;
class GameObject;

class CloneMap {
 public:
  explicit CloneMap(GameObject* templateRoot) : templateRoot_(templateRoot) {}

  // The copy of an object of the template; an object outside the template is
  // returned as it is (a reference to something shared stays shared); an
  // object inside the template that was not copied (it was being destroyed)
  // gives null.
  GameObject* Map(GameObject* original) const;
  // The same for components.
  Component* MapComponent(Component* original) const;

  template <class T>
  T* Map(T* original) const {
    return dynamic_cast<T*>(MapComponent(original));
  }
  template <class T>
  WeakRef<T> Map(const WeakRef<T>& original) const {
    if (!original) return WeakRef<T>();
    return WeakRef<T>(Map(original.Get()));
  }

  GameObject* TemplateRoot() const { return templateRoot_; }
  GameObject* CopyRoot() const { return copyRoot_; }

 private:
  friend class Scene;
  GameObject* templateRoot_;
  GameObject* copyRoot_ = nullptr;
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace sl
