/*
 * Implements one node of the scene tree, which owns its children and components and can be
 * searched by path or name. Look-ups follow the parent and child links directly, while changes to
 * the tree, to activation or to components are handed to the scene. A component added by type name
 * is made by the registry, given its settings, and only then attached by the scene.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/Scene.h"

namespace sl {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), life_(std::make_shared<char>(0)) {
  // The transform goes in directly, as the first component, because AddComponent refuses a
  // RectTransform.
  auto transform = std::make_unique<RectTransform>();
  transform->owner_ = this;
  transform_ = transform.get();
  componentPtrs_.push_back(transform.get());
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Expire first, so nothing reaches this object through a WeakRef while its
  // parts are being taken apart.
  life_.reset();
  for (auto& c : components_) c->life_.reset();
  // Children go while this object's components, its transform included, still exist, so their
  // teardown can still look up to a whole parent.
  children_.clear();
  // Components go in reverse order of adding; the transform goes last.
  while (!components_.empty()) components_.pop_back();
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The flag is stored before the scene is told, so the scene sees the new state when it syncs.
  activeSelf_ = active;
  scene_->SyncActivation(this);
}

bool GameObject::IsTemplate() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  // The root's kind decides, so an object deep inside a template counts as one too.
  return o->rootKind_ == RootKind::Template;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

bool GameObject::IsSelfOrDescendantOf(const GameObject* ancestor) const {
  if (!ancestor) return false;
  for (const GameObject* o = this; o; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

bool GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  return scene_->Reparent(this, parent, worldPositionStays);
}

int GameObject::SiblingIndex() const { return scene_->SiblingIndexOf(this); }

void GameObject::SetSiblingIndex(int index) { scene_->SetSiblingIndex(this, index); }

void GameObject::SetAsLastSibling() { scene_->SetSiblingIndex(this, std::numeric_limits<int>::max()); }

// Takes one step and recurses on the rest: "Shop/Items/Icon" looks for a child "Shop", then
// searches it for "Items/Icon". Empty steps, as in "/a" or "a//b", give null.
const GameObject* GameObject::FindPath(std::string_view path, bool skipDestroyed) const {
  size_t slash = path.find('/');
  std::string_view step = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (step.empty()) return nullptr;
  bool last = slash == std::string_view::npos;
  if (!last && rest.empty()) return nullptr;  // "a/" names no object
  for (const auto& child : children_) {
    if (skipDestroyed && child->destroyed_) continue;
    if (child->name_ != step) continue;
    if (last) return child.get();
    // Siblings may share a name: try the next one when this one leads nowhere.
    if (const GameObject* found = child->FindPath(rest, skipDestroyed)) return found;
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  // A live object skips destroyed children; one that is itself destroyed looks at all of them, so
  // its teardown code can still find its parts.
  return const_cast<GameObject*>(FindPath(path, !destroyed_));
}

// Depth first: with children A (holding X) and X, the X inside A is found before the direct child
// X. A skipped child hides everything below it.
const GameObject* GameObject::FindRecursive(std::string_view name, bool skipDestroyed) const {
  for (const auto& child : children_) {
    if (skipDestroyed && child->destroyed_) continue;
    if (child->name_ == name) return child.get();
    if (const GameObject* found = child->FindRecursive(name, skipDestroyed)) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindChildRecursive(std::string_view name) const {
  return const_cast<GameObject*>(FindRecursive(name, !destroyed_));
}

GameObject* GameObject::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), this); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  // The component passed in is freed and the existing transform returned, so the caller must go on
  // with the returned pointer.
  if (dynamic_cast<RectTransform*>(component.get())) {
    Log::Warning("'" + Path() + "' already has its RectTransform; a second one is not added");
    return transform_;
  }
  return scene_->AttachComponent(this, std::move(component));
}

Component* GameObject::AddComponent(std::string_view typeName, const json::Json& settings) {
  if (!settings.is_null() && !settings.is_object()) {
    Log::Warning("Settings of component '" + std::string(typeName) + "' on '" + Path() +
                 "' are not an object and are ignored");
  }
  const bool hasSettings = settings.is_object();
  if (typeName == "RectTransform") {
    if (hasSettings) transform_->ReadSettings(settings);
    return transform_;
  }
  std::unique_ptr<Component> made = ComponentTypeRegistry::Create(typeName);
  if (!made) {
    Log::Warning("Component '" + std::string(typeName) + "' not added to '" + Path() + "'");
    return nullptr;
  }
  // The settings are read on the object but before it wakes, as if the
  // component had always had them.
  if (hasSettings) {
    // Owner() dereferences this pointer, so it must be set before ReadSettings can use it.
    made->owner_ = this;
    // After a failure the component is still attached, with whatever settings were read before the
    // throw.
    try {
      made->ReadSettings(settings);
    } catch (const std::exception& e) {
      Log::Error("Settings of component '" + std::string(typeName) + "' on '" + Path() + "' failed: " + e.what());
    } catch (...) {
      Log::Error("Settings of component '" + std::string(typeName) + "' on '" + Path() + "' failed");
    }
  }
  return scene_->AttachComponent(this, std::move(made));
}

void GameObject::DestroyComponent(Component* c) { scene_->Destroy(c); }

}  // namespace sl
