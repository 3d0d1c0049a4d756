#pragma once
// A node of the scene: a name, an active flag, a parent and ordered children,
// a rect transform and any number of components.
//
// Ownership: the Scene owns root objects, each object owns its children and
// its components. Handles are plain pointers, valid until the Destroys phase
// of the frame in which the object is destroyed (IsDestroyed() is true from
// the Destroy call on); keep a WeakRef for anything that must outlive a frame.
//
// Name and type lookups (Find, FindChildRecursive, GetComponent...) made from
// a live object skip objects and components that are already destroyed, so a
// replacement made in the same frame under the same name is the one found; a
// lookup from a dying object (in its OnDestroy, say) still sees its own dying
// tree. Child lists and sibling indexes include dying objects until the
// Destroys phase.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/Json.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"

namespace sl {

class Scene;

class GameObject final {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "root/child/name", for log lines.
  std::string Path() const;

  Scene& GetScene() const { return *scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active; always false inside a template.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  bool IsDestroyed() const { return destroyed_; }
  // Part of a template tree (see Scene::CreateTemplate).
  bool IsTemplate() const;
  // Expires when the object is freed; see WeakRef.
  std::weak_ptr<void> LifeToken() const { return life_; }

  // ---- hierarchy ----
  GameObject* Parent() const { return parent_; }
  GameObject* Root();
  size_t ChildCount() const { return children_.size(); }
  // Null when out of range.
  GameObject* GetChild(size_t index) const;
  std::vector<GameObject*> Children() const;
  // True when `ancestor` is this object or one of its ancestors.
  bool IsSelfOrDescendantOf(const GameObject* ancestor) const;

  // Moves the object under `parent` (null: a root of the active scene) as its
  // last child. With worldPositionStays the object keeps its place and scale on
  // screen; otherwise it keeps its local values. Refused with a warning (and
  // false) for a move under itself or its own descendant, a destroyed object,
  // or a parent in another scene service. An object moved under a destroyed
  // parent is destroyed with it.
  bool SetParent(GameObject* parent, bool worldPositionStays = true);
  // Index among its siblings (roots: among the roots of the same kind).
  int SiblingIndex() const;
  // Clamped into range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // A child by name, or a descendant by a path of names joined by "/" ("a/b/c"),
  // each step among the children of the previous one, exact names, inactive
  // objects included. The first match in child order wins; where several
  // children share a name the search goes on into the next one. Empty path or
  // empty step: null.
  GameObject* Find(std::string_view path) const;
  // The first descendant (depth first, in child order) with this exact name.
  GameObject* FindChildRecursive(std::string_view name) const;

  // A new active child.
  GameObject* CreateChild(std::string name);

  // ---- components ----
  RectTransform& Transform() const { return *transform_; }

  // Adds a new component. Added to an object active in the hierarchy, a
  // behaviour wakes and is enabled inside this call. A second RectTransform
  // is never made: the existing one is returned.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
    if constexpr (std::is_same_v<T, RectTransform>) {
      return transform_;
    } else {
      return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
  }
  // Takes ownership of a component made elsewhere (a factory, a copy).
  Component* AddComponent(std::unique_ptr<Component> component);
  // Adds a component by its registered type name, reading `settings` (a JSON
  // object; null for none) before it wakes. "RectTransform" reads the
  // settings into the existing transform. Unknown names log a warning and
  // give null.
  Component* AddComponent(std::string_view typeName, const json::Json& settings = json::Json());

  template <class T>
  T* GetComponent() const {
    for (Component* c : componentPtrs_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // Self first, then descendants depth first. Without includeInactive only
  // objects active in the hierarchy are searched (disabled behaviours on them
  // are still found).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return FirstInChildren<T>(includeInactive, !destroyed_);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, !destroyed_);
    return out;
  }
  // Self first, then each ancestor.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if ((o->destroyed_ && !destroyed_) || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Destroys the first component of type T (deferred like every destroy);
  // false when there is none. The rect transform cannot be removed.
  template <class T>
  bool RemoveComponent() {
    T* c = GetComponent<T>();
    if (!c || static_cast<Component*>(c) == transform_) return false;
    DestroyComponent(c);
    return true;
  }
  // Every component, the rect transform first, destroyed ones included.
  const std::vector<Component*>& Components() const { return componentPtrs_; }

 private:
  friend class Scene;
  friend class RectTransform;

  enum class RootKind { None, Scene, Persistent, Template };

  GameObject(Scene& scene, std::string name);

  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (Component* c : componentPtrs_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
  }
  template <class T>
  T* FirstInChildren(bool includeInactive, bool skipDestroyed) const {
    if ((skipDestroyed && destroyed_) || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->template FirstInChildren<T>(includeInactive, skipDestroyed)) return t;
    }
    return nullptr;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool skipDestroyed) const {
    if ((skipDestroyed && destroyed_) || (!includeInactive && !activeInHierarchy_)) return;
    AppendComponents(out);
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive, skipDestroyed);
  }
  void DestroyComponent(Component* c);
  const GameObject* FindPath(std::string_view path, bool skipDestroyed) const;
  const GameObject* FindRecursive(std::string_view name, bool skipDestroyed) const;

  Scene* scene_;
  std::string name_;
  std::shared_ptr<void> life_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  RootKind rootKind_ = RootKind::None;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Component*> componentPtrs_;  // same order, for cheap lookups
  RectTransform* transform_ = nullptr;
};

}  // namespace sl
