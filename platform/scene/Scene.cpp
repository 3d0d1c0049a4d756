/*
 * Runs the object tree through three runtime hooks: behaviours, routines and destroys. Objects sit
 * in one of three root lists or in their parent's child list, and Attach and Detach move ownership
 * between them; SyncActivation then works out who is active and delivers Awake, OnEnable and
 * OnDisable. Destroying only marks and queues, and RunDestroys later calls the teardown callbacks
 * and frees memory, so plain pointers stay usable until then. Since callbacks may change the tree,
 * the loops that run them work on copies or on a count taken beforehand, and behaviour slots and
 * routine entries are emptied first and compacted afterwards.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/core/Log.h"

namespace sl {
namespace {

// Time comparisons allow for the rounding of summed frame times, so a wait of
// 1 s is over after ten frames of 0.1 s.
constexpr double kTimeSlack = 1e-9;

std::string Describe(const Behaviour& b) {
  std::string type = b.TypeName();
  return "'" + b.Owner().Path() + "'" + (type.empty() ? std::string() : " (" + type + ")");
}

}  // namespace

// ---------------------------------------------------------------- set-up

Scene::Scene(Runtime& runtime) : runtime_(runtime), screen_(runtime.Find<Screen>()) {
  if (!screen_) screen_ = &runtime.Emplace<Screen>();
  hookIds_.push_back(runtime.AddHook(Phase::Behaviours, [this] { RunBehaviours(); }, "scene.behaviours"));
  hookIds_.push_back(runtime.AddHook(Phase::Routines, [this] { RunRoutines(); }, "scene.routines"));
  hookIds_.push_back(runtime.AddHook(Phase::Destroys, [this] { RunDestroys(); }, "scene.destroys"));
}

Scene::~Scene() {
  // Makes a scene load still queued in the runtime return before it touches this scene.
  alive_.reset();
  for (int id : hookIds_) runtime_.RemoveHook(id);
  // Routine frames go first: their locals may still point at objects.
  for (auto& e : routines_) {
    if (e->owner) e->owner->routineCount_ = 0;
    e->owner = nullptr;
    if (e->handle) e->handle.destroy();
    e->handle = {};
  }
  routines_.clear();
  routineById_.clear();
  pendingObjects_.clear();
  pendingComponents_.clear();
  templates_.clear();
  persistentRoots_.clear();
  sceneRoots_.clear();
}

void Scene::Shutdown() {
  // Destroy queues the roots here and RunDestroys delivers OnDisable and OnDestroy at once instead
  // of waiting for the phase. Routines without an owner survive that, so they are ended
  // afterwards.
  for (auto* list : {&sceneRoots_, &persistentRoots_, &templates_}) {
    std::vector<GameObject*> roots;
    for (auto& r : *list) roots.push_back(r.get());
    for (GameObject* r : roots) Destroy(r);
  }
  RunDestroys();
  for (auto& e : routines_) FinishRoutine(*e);
  CompactRoutines();
}

// ---------------------------------------------------------------- objects

std::vector<std::unique_ptr<GameObject>>& Scene::RootList(GameObject::RootKind kind) {
  switch (kind) {
    case GameObject::RootKind::Persistent: return persistentRoots_;
    case GameObject::RootKind::Template: return templates_;
    default: return sceneRoots_;
  }
}

const std::vector<std::unique_ptr<GameObject>>& Scene::RootList(GameObject::RootKind kind) const {
  return const_cast<Scene*>(this)->RootList(kind);
}

// Does not sync activation: CreateTemplate relies on that, and DontDestroyOnLoad needs no sync
// because scene and persistent roots count as active alike.
GameObject* Scene::AdoptRoot(std::unique_ptr<GameObject> object, GameObject::RootKind kind) {
  GameObject* raw = object.get();
  raw->parent_ = nullptr;
  raw->rootKind_ = kind;
  RootList(kind).push_back(std::move(object));
  return raw;
}

// Dropping the returned pointer frees the object, which is how RunDestroys ends it. Null means the
// object was not in the list it should be in.
std::unique_ptr<GameObject> Scene::Detach(GameObject* object) {
  auto& list = object->parent_ ? object->parent_->children_ : RootList(object->rootKind_);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  object->parent_ = nullptr;
  object->rootKind_ = GameObject::RootKind::None;
  return owned;
}

// Changes the tree only; the caller runs SyncActivation afterwards, once the object is fully in
// place. A null parent makes a scene root.
void Scene::Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
  GameObject* raw = object.get();
  if (!parent) {
    AdoptRoot(std::move(object), GameObject::RootKind::Scene);
    return;
  }
  raw->parent_ = parent;
  raw->rootKind_ = GameObject::RootKind::None;
  parent->children_.push_back(std::move(object));
  // Whatever is put under a dying object goes with it.
  if (parent->destroyed_) MarkDestroyed(raw);
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  if (parent && &parent->GetScene() != this) {
    Log::Warning("Object '" + name + "' cannot be made under '" + parent->Path() +
                 "', which belongs to another scene; it is made as a root");
    parent = nullptr;
  }
  std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
  GameObject* raw = object.get();
  Attach(std::move(object), parent);
  SyncActivation(raw);
  return raw;
}

GameObject* Scene::CreateTemplate(std::string name) {
  std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
  // Without a sync the template stays inactive in the hierarchy, and SyncActivation would decide
  // the same for this root kind, so its behaviours do not wake.
  return AdoptRoot(std::move(object), GameObject::RootKind::Template);
}

bool Scene::Reparent(GameObject* object, GameObject* parent, bool worldPositionStays) {
  // Already there; a root stays the kind of root it is.
  if (object->parent_ == parent) return true;
  if (object->destroyed_) {
    Log::Warning("'" + object->Path() + "' is destroyed and cannot be moved");
    return false;
  }
  if (parent && &parent->GetScene() != this) {
    Log::Warning("'" + object->Path() + "' cannot be moved under '" + parent->Path() + "' of another scene");
    return false;
  }
  if (parent && parent->IsSelfOrDescendantOf(object)) {
    Log::Warning("'" + object->Path() + "' cannot be moved under itself or its own child '" + parent->Path() + "'");
    return false;
  }
  Vec2 worldPos;
  Vec2 worldScale;
  // Measured before Detach, because both values depend on the old parent chain.
  if (worldPositionStays) {
    worldPos = object->Transform().WorldPosition();
    worldScale = object->Transform().WorldScale();
  }
  std::unique_ptr<GameObject> owned = Detach(object);
  if (!owned) return false;
  Attach(std::move(owned), parent);
  if (worldPositionStays) {
    RectTransform& t = object->Transform();
    Vec2 parentScale = parent ? parent->Transform().WorldScale() : Vec2::One();
    Vec2 scale = t.LocalScale();
    // World scale 2 under a parent of scale 4 needs local scale 0.5. A parent scale of 0 cannot be
    // divided out, so that axis keeps its local scale.
    if (parentScale.x != 0.0f) scale.x = worldScale.x / parentScale.x;
    if (parentScale.y != 0.0f) scale.y = worldScale.y / parentScale.y;
    t.SetLocalScale(scale);
    t.SetWorldPosition(worldPos);
  }
  // Last, so OnEnable and OnDisable see the final parent and placement.
  SyncActivation(object);
  return true;
}

int Scene::SiblingIndexOf(const GameObject* object) const {
  const auto& list = object->parent_ ? object->parent_->children_ : RootList(object->rootKind_);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == object) return static_cast<int>(i);
  }
  return -1;
}

void Scene::SetSiblingIndex(GameObject* object, int index) {
  auto& list = object->parent_ ? object->parent_->children_ : RootList(object->rootKind_);
  int from = SiblingIndexOf(object);
  if (from < 0 || list.empty()) return;
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (to == from) return;
  auto begin = list.begin();
  // Both rotations shift the objects in between and keep their order. In [A, B, C, D], moving D
  // from 3 to 1 gives [A, D, B, C], and moving A from 0 to 2 gives [B, C, A, D].
  if (to < from) {
    std::rotate(begin + to, begin + from, begin + from + 1);
  } else {
    std::rotate(begin + from, begin + from + 1, begin + to + 1);
  }
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& r : sceneRoots_) out.push_back(r.get());
  return out;
}

std::vector<GameObject*> Scene::PersistentObjects() const {
  std::vector<GameObject*> out;
  for (const auto& r : persistentRoots_) out.push_back(r.get());
  return out;
}

std::vector<GameObject*> Scene::Templates() const {
  std::vector<GameObject*> out;
  for (const auto& r : templates_) out.push_back(r.get());
  return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
  // Scene roots win over persistent ones of the same name, and templates are not searched.
  for (const auto* list : {&sceneRoots_, &persistentRoots_}) {
    for (const auto& r : *list) {
      if (!r->destroyed_ && r->name_ == name) return r.get();
    }
  }
  return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
  // "a/b/c" splits into "a" and "b/c"; "/b" and "a/" give null. When the rest is not found under
  // one root named "a", the search goes on to the next root of that name.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  if (first.empty()) return nullptr;
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (slash != std::string_view::npos && rest.empty()) return nullptr;
  for (const auto* list : {&sceneRoots_, &persistentRoots_}) {
    for (const auto& r : *list) {
      if (r->destroyed_ || r->name_ != first) continue;
      if (slash == std::string_view::npos) return r.get();
      if (GameObject* found = r->Find(rest)) return found;
    }
  }
  return nullptr;
}

void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->parent_ || object->rootKind_ == GameObject::RootKind::Template || object->destroyed_) {
    Log::Warning("Only live root objects of the scene can be kept across loads; '" + object->Path() + "' is not one");
    return;
  }
  if (object->rootKind_ == GameObject::RootKind::Persistent) return;
  std::unique_ptr<GameObject> owned = Detach(object);
  if (owned) AdoptRoot(std::move(owned), GameObject::RootKind::Persistent);
}

bool Scene::IsPersistent(const GameObject* object) const {
  if (!object) return false;
  while (object->parent_) object = object->parent_;
  return object->rootKind_ == GameObject::RootKind::Persistent;
}

// ---------------------------------------------------------------- components

Component* Scene::AttachComponent(GameObject* owner, std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = owner;
  owner->components_.push_back(std::move(component));
  owner->componentPtrs_.push_back(raw);
  // A component added to a dying object goes with it and never wakes.
  if (owner->destroyed_) return raw;
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    Register(b);
    SyncBehaviour(b);
  }
  return raw;
}

void Scene::Register(Behaviour* behaviour) {
  behaviour->scene_ = this;
  behaviour->updateIndex_ = behaviours_.size();
  behaviours_.push_back(behaviour);
}

// Empties the slot instead of erasing it, so the indexes that RunBehaviours is counting through
// and those of other behaviours stay right until CompactBehaviours.
void Scene::Unregister(Behaviour* behaviour) {
  size_t i = behaviour->updateIndex_;
  if (i < behaviours_.size() && behaviours_[i] == behaviour) {
    behaviours_[i] = nullptr;
    ++freedBehaviours_;
  }
  behaviour->updateIndex_ = Behaviour::kNotRegistered;
  behaviour->scene_ = nullptr;
}

// Closes the gaps in place and keeps registration order, which is the update order: [a, null, b]
// becomes [a, b] and b's updateIndex_ goes from 2 to 1.
void Scene::CompactBehaviours() {
  if (freedBehaviours_ == 0) return;
  size_t out = 0;
  for (Behaviour* b : behaviours_) {
    if (!b) continue;
    b->updateIndex_ = out;
    behaviours_[out++] = b;
  }
  behaviours_.resize(out);
  freedBehaviours_ = 0;
}

// Keeps an exception in one callback from stopping the others: it is logged and the caller carries
// on. Describe reads the behaviour afterwards, so the behaviour must outlive its own callback,
// which is one reason destroys are deferred.
template <class F>
void Scene::Call(Behaviour* behaviour, const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + what + " of " + Describe(*behaviour) + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Unknown exception in ") + what + " of " + Describe(*behaviour));
  }
}

// ---------------------------------------------------------------- activation

void Scene::SyncActivation(GameObject* object) {
  // A root of kind Template or None counts as having an inactive parent, which keeps whole
  // template trees asleep.
  bool parentActive = object->parent_ ? object->parent_->activeInHierarchy_
                                      : (object->rootKind_ == GameObject::RootKind::Scene ||
                                         object->rootKind_ == GameObject::RootKind::Persistent);
  bool active = object->activeSelf_ && parentActive;
  if (active == object->activeInHierarchy_) return;  // nothing below can change either
  object->activeInHierarchy_ = active;

  // Callbacks may add or remove components and children: work on copies and
  // re-check what still applies.
  std::vector<Component*> components = object->componentPtrs_;
  for (Component* c : components) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      SyncBehaviour(b);
      // Routines stop when the object goes inactive; switching off just the behaviour, through
      // SetBehaviourEnabled, leaves them running.
      if (!object->activeInHierarchy_ && b->routineCount_ > 0) StopAllRoutines(b);
    }
  }
  std::vector<GameObject*> children = object->Children();
  for (GameObject* child : children) {
    if (child->parent_ == object) SyncActivation(child);
  }
}

// Brings one behaviour in line with its flags and its object, calling whichever of Awake, OnEnable
// and OnDisable is due. Awake does not depend on enabled_, so a behaviour that is switched off
// still wakes with its object but gets no OnEnable.
void Scene::SyncBehaviour(Behaviour* b) {
  GameObject* owner = b->owner_;
  if (!b->IsDestroyed() && owner->activeInHierarchy_ && !b->awoken_) {
    // Flags change before the callbacks run, so a nested sync from inside Awake does not call it
    // again, and an Awake that throws is not retried.
    b->awoken_ = true;
    Call(b, "Awake", [b] { b->Awake(); });
  }
  // Awake may have changed anything: decide afresh.
  bool want = !b->IsDestroyed() && b->awoken_ && b->enabled_ && owner->activeInHierarchy_;
  if (want && !b->enabledActive_) {
    b->enabledActive_ = true;
    Call(b, "OnEnable", [b] { b->OnEnable(); });
  } else if (!want && b->enabledActive_) {
    b->enabledActive_ = false;
    Call(b, "OnDisable", [b] { b->OnDisable(); });
  }
}

void Scene::SetBehaviourEnabled(Behaviour* behaviour, bool enabled) {
  behaviour->enabled_ = enabled;
  SyncBehaviour(behaviour);
}

// ---------------------------------------------------------------- copies

std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& original, CloneMap& map,
                                             std::vector<Component*>& copies) {
  // Builds a detached copy without registering or waking anything, recording each original and its
  // counterpart in `map`. `copies` lists an object's components ahead of its children's, which
  // later fixes the order of registration.
  std::unique_ptr<GameObject> copy(new GameObject(*this, original.name_));
  copy->activeSelf_ = original.activeSelf_;
  copy->transform_->CopyValuesFrom(*original.transform_);
  map.objects_[&original] = copy.get();
  map.components_[original.transform_] = copy->transform_;

  for (Component* c : original.componentPtrs_) {
    if (c == original.transform_ || c->destroyed_) continue;
    std::unique_ptr<Component> made;
    try {
      made = c->Clone();
    } catch (const std::exception& e) {
      Log::Error("Component " + c->TypeName() + " of '" + original.Path() + "' could not be copied: " + e.what());
    } catch (...) {
      Log::Error("Component " + c->TypeName() + " of '" + original.Path() + "' could not be copied");
    }
    if (!made) {
      Log::Error("A component of '" + original.Path() + "' was not copied");
      continue;
    }
    Component* raw = made.get();
    raw->owner_ = copy.get();
    copy->components_.push_back(std::move(made));
    copy->componentPtrs_.push_back(raw);
    map.components_[c] = raw;
    copies.push_back(raw);
  }
  for (const auto& child : original.children_) {
    if (child->destroyed_) continue;
    std::unique_ptr<GameObject> childCopy = CloneTree(*child, map, copies);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

// Works in fixed steps: copy the tree, remap references, attach, register, then wake. `map` is
// filled for the caller, and InstantiateComponent uses it to find its result.
GameObject* Scene::InstantiateWithMap(GameObject* original, GameObject* parent, CloneMap& map) {
  if (!original || original->destroyed_) {
    Log::Warning(original ? "'" + original->Path() + "' is destroyed and cannot be copied"
                          : std::string("Nothing to copy: the template is null"));
    return nullptr;
  }
  if (&original->GetScene() != this) {
    Log::Warning("'" + original->Path() + "' belongs to another scene and is not copied here");
    return nullptr;
  }
  if (parent && &parent->GetScene() != this) {
    Log::Warning("The copy of '" + original->Path() + "' cannot go under '" + parent->Path() +
                 "' of another scene; it is made as a root");
    parent = nullptr;
  }
  std::vector<Component*> copies;
  std::unique_ptr<GameObject> root = CloneTree(*original, map, copies);
  map.copyRoot_ = root.get();
  // Starts only when the whole tree is copied, so a reference to a later sibling already has its
  // counterpart in the map. A failure is logged and the other components are still remapped.
  for (Component* c : copies) {
    try {
      c->RemapReferences(map);
    } catch (const std::exception& e) {
      Log::Error("References of a copied component on '" + c->Owner().Path() + "' failed: " + e.what());
    } catch (...) {
      Log::Error("References of a copied component on '" + c->Owner().Path() + "' failed");
    }
  }
  GameObject* raw = root.get();
  Attach(std::move(root), parent);
  // Attach marks the copy destroyed when the parent is dying; its behaviours are then left out of
  // the update list.
  if (!raw->destroyed_) {
    for (Component* c : copies) {
      if (auto* b = dynamic_cast<Behaviour*>(c)) Register(b);
    }
  }
  // The whole copy exists before the first Awake runs.
  SyncActivation(raw);
  return raw;
}

GameObject* Scene::Instantiate(GameObject* original, GameObject* parent) {
  CloneMap map(original);
  return InstantiateWithMap(original, parent, map);
}

Component* Scene::InstantiateComponent(Component* component, GameObject* parent) {
  if (!component) return nullptr;
  // Copies the component's whole object with its children, then returns the counterpart of the
  // given component in that copy.
  CloneMap map(&component->Owner());
  if (!InstantiateWithMap(&component->Owner(), parent, map)) return nullptr;
  return map.MapComponent(component);
}

// ---------------------------------------------------------------- destroy

void Scene::MarkDestroyed(GameObject* object) {
  object->destroyed_ = true;
  for (Component* c : object->componentPtrs_) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b && b->routineCount_ > 0) StopAllRoutines(b);
  }
  for (const auto& child : object->children_) {
    if (!child->destroyed_) MarkDestroyed(child.get());
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  if (&object->GetScene() != this) {
    Log::Warning("'" + object->Path() + "' belongs to another scene and is not destroyed here");
    return;
  }
  MarkDestroyed(object);
  pendingObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  GameObject& owner = component->Owner();
  if (component == owner.transform_) {
    Log::Warning("The RectTransform of '" + owner.Path() + "' goes only with its object");
    return;
  }
  if (&owner.GetScene() != this) return;
  component->destroyed_ = true;
  auto* b = dynamic_cast<Behaviour*>(component);
  if (b && b->routineCount_ > 0) StopAllRoutines(b);
  pendingComponents_.push_back(component);
}

void Scene::TearDown(Behaviour* b) {
  // Guards against a second run: when a callback destroys an ancestor of an object already torn
  // down, a later round walks over that object again along with the ancestor.
  if (b->tornDown_) return;
  b->tornDown_ = true;
  if (b->enabledActive_) {
    b->enabledActive_ = false;
    Call(b, "OnDisable", [b] { b->OnDisable(); });
  }
  if (b->routineCount_ > 0) StopAllRoutines(b);
  if (b->awoken_) Call(b, "OnDestroy", [b] { b->OnDestroy(); });
}

void Scene::TearDownTree(GameObject* object) {
  // Cleared directly instead of through SyncActivation, so that OnDisable comes from TearDown,
  // right before the same behaviour's OnDestroy. Parents are torn down ahead of their children.
  object->activeInHierarchy_ = false;
  std::vector<Component*> components = object->componentPtrs_;
  for (Component* c : components) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) TearDown(b);
  }
  std::vector<GameObject*> children = object->Children();
  for (GameObject* child : children) {
    if (child->parent_ == object) TearDownTree(child);
  }
}

// Ends the life tokens of the whole tree before any destructor runs, so a weak reference checked
// from a destructor already counts as expired.
void Scene::Expire(GameObject* object) {
  object->life_.reset();
  for (auto& c : object->components_) c->life_.reset();
  for (auto& child : object->children_) Expire(child.get());
}

void Scene::RunDestroys() {
  // OnDestroy may destroy more: keep going until nothing is left.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // Taking the queues out lets callbacks queue more destroys, which the next round of the loop
    // handles.
    std::vector<Component*> components = std::exchange(pendingComponents_, {});
    std::vector<GameObject*> objects = std::exchange(pendingObjects_, {});

    // A component or object under a dying object goes with that object.
    std::vector<std::pair<Component*, std::weak_ptr<void>>> freeComponents;
    for (Component* c : components) {
      if (!c->owner_->destroyed_) freeComponents.emplace_back(c, c->life_);
    }
    std::vector<std::pair<GameObject*, std::weak_ptr<void>>> freeObjects;
    for (GameObject* o : objects) {
      // Destroying a child and then its parent queues both; the child is dropped here and freed
      // with the parent. The life token is kept to tell later whether the object still exists.
      if (!(o->parent_ && o->parent_->destroyed_)) freeObjects.emplace_back(o, o->life_);
    }

    // The teardown callbacks of the round run before anything in it is freed, so an OnDestroy can
    // still reach other objects dying with it.
    for (auto& [c, life] : freeComponents) {
      if (auto* b = dynamic_cast<Behaviour*>(c)) TearDown(b);
    }
    for (auto& [o, life] : freeObjects) TearDownTree(o);

    // The callbacks may have moved things about; anything freed already (its
    // life expired) or now under a dying object is left alone.
    for (auto& [c, life] : freeComponents) {
      if (life.expired() || c->owner_->destroyed_) continue;
      GameObject* owner = c->owner_;
      // The token expires and the component leaves both lists before its destructor runs, so
      // lookups from there no longer find it.
      c->life_.reset();
      auto& ptrs = owner->componentPtrs_;
      ptrs.erase(std::remove(ptrs.begin(), ptrs.end(), c), ptrs.end());
      auto& owned = owner->components_;
      auto it = std::find_if(owned.begin(), owned.end(), [c = c](const auto& p) { return p.get() == c; });
      if (it != owned.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        owned.erase(it);
        doomed.reset();
      }
    }
    for (auto& [o, life] : freeObjects) {
      // The token must be tested first, because `o` may already be freed. If a callback destroyed
      // the parent, this object is left for the next round and goes with that parent.
      if (life.expired() || (o->parent_ && o->parent_->destroyed_)) continue;
      Expire(o);
      std::unique_ptr<GameObject> doomed = Detach(o);
      doomed.reset();
    }
  }
  CompactBehaviours();
  CompactRoutines();
}

// ---------------------------------------------------------------- scenes

bool Scene::LoadScene(std::string name, std::function<void(const std::string&)> onLoaded) {
  if (name.empty()) {
    Log::Warning("A scene without a name cannot be loaded");
    return false;
  }
  // Held weakly by the queued function, which may run after this scene is gone.
  std::weak_ptr<char> alive = alive_;
  runtime_.RunNext(
      Phase::Loaders,
      [this, alive, name = std::move(name), onLoaded = std::move(onLoaded)] {
        if (alive.expired()) return;
        // The old roots are only marked here and freed in RunDestroys, but lookups skip them
        // already, so onLoaded can build objects under the same names.
        UnloadScene();
        activeScene_ = name;
        if (onLoaded) onLoaded(activeScene_);
        // A copy: a listener may add or remove listeners.
        auto listeners = sceneLoadedListeners_;
        // A copy too, since a listener that unloads the scene clears activeScene_.
        std::string loaded = activeScene_;
        for (auto& [id, listener] : listeners) {
          if (listener) Runtime::Guard("scene loaded listener", [&] { listener(loaded); });
        }
      },
      "scene.load");
  return true;
}

int Scene::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
  int id = nextSceneListenerId_++;
  sceneLoadedListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Scene::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneLoadedListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Scene::UnloadScene() {
  std::vector<GameObject*> roots = RootObjects();
  for (GameObject* r : roots) Destroy(r);
  activeScene_.clear();
}

// ---------------------------------------------------------------- routines

RoutineHandle Scene::StartRoutine(Routine routine, std::string name) {
  return StartRoutineFor(nullptr, std::move(routine), std::move(name));
}

// Registers the routine and runs its first part before returning. A refused routine is freed with
// the `routine` parameter; an accepted one belongs to its entry from Release on.
RoutineHandle Scene::StartRoutineFor(Behaviour* owner, Routine routine, std::string name) {
  if (name.empty()) name = "routine";
  if (!routine.Valid()) {
    Log::Warning("Routine '" + name + "' not started: it is empty or already started");
    return {};
  }
  if (owner && (owner->IsDestroyed() || !owner->Owner().ActiveInHierarchy())) {
    Log::Warning("Routine '" + name + "' not started: '" + owner->Owner().Path() + "' is " +
                 (owner->IsDestroyed() ? "destroyed" : "inactive"));
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->name = std::move(name);
  entry->owner = owner;
  entry->handle = routine.Release();
  // Must precede the first resume: the timed waits compute their deadlines from this clock.
  entry->handle.promise().clock = &runtime_.clock();
  if (owner) ++owner->routineCount_;
  RoutineEntry* raw = entry.get();
  // Listed before it runs, so the routine can be stopped from inside its first part. If it ends
  // there, the returned handle names a routine that IsRoutineRunning no longer reports.
  routines_.push_back(std::move(entry));
  routineById_[raw->id] = raw;
  RoutineHandle handle{raw->id};
  ResumeRoutine(*raw);
  return handle;
}

void Scene::ResumeRoutine(RoutineEntry& e) {
  // While set, FinishRoutine leaves the frame alone, because a coroutine frame must not be
  // destroyed while it executes.
  e.running = true;
  e.lastFrame = runtime_.clock().FrameCount();
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) {
    // The promise stored the exception and the coroutine then stopped at its final suspend, so the
    // frame still exists and the error can be read before FinishRoutine frees it.
    if (auto error = e.handle.promise().error) {
      std::string where = e.owner ? " on '" + e.owner->Owner().Path() + "'" : std::string();
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& ex) {
        Log::Error("Exception in routine '" + e.name + "'" + where + ": " + ex.what());
      } catch (...) {
        Log::Error("Unknown exception in routine '" + e.name + "'" + where);
      }
    }
    FinishRoutine(e);
  } else if (e.finished) {
    // Stopped while it ran: its frame can go now that it has suspended.
    FinishRoutine(e);
  }
}

bool Scene::WaitIsOver(RoutineEntry& e) {
  auto& p = e.handle.promise();
  switch (p.wait) {
    case WaitKind::Seconds: return runtime_.clock().Time() + kTimeSlack >= p.until;
    case WaitKind::RealSeconds: return runtime_.clock().RealtimeSinceStartup() + kTimeSlack >= p.until;
    case WaitKind::Until: {
      if (!p.condition) return true;
      try {
        return p.condition();
      } catch (const std::exception& ex) {
        Log::Error("Exception in the wait condition of routine '" + e.name + "': " + ex.what());
      } catch (...) {
        Log::Error("Unknown exception in the wait condition of routine '" + e.name + "'");
      }
      FinishRoutine(e);
      return false;
    }
    default: return true;
  }
}

// Has two halves: the bookkeeping runs once, and the frame is freed as soon as it is not running.
// A routine that stops itself therefore passes here twice, the second time from ResumeRoutine. The
// entry stays in routines_ until CompactRoutines, so the indexes RunRoutines counts through stay
// valid.
void Scene::FinishRoutine(RoutineEntry& e) {
  if (!e.finished) {
    e.finished = true;
    if (e.owner && e.owner->routineCount_ > 0) --e.owner->routineCount_;
    routineById_.erase(e.id);
    routinesDirty_ = true;
  }
  if (!e.running && e.handle) {
    // Cleared before destroy(), since destructors of the routine's locals may call back into this
    // function.
    Routine::Handle h = std::exchange(e.handle, {});
    h.destroy();
  }
}

void Scene::RunRoutines() {
  const int64_t frame = runtime_.clock().FrameCount();
  for (int pass = 0; pass < 2; ++pass) {
    const bool endOfFrame = pass == 1;
    // Routines started during the pass ran their first part in this frame
    // already, so looking at the entries present at the start is enough.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
      RoutineEntry& e = *routines_[i];
      // The frame test also covers a routine that ran in the first pass and now waits for the end
      // of the frame: it resumes in the second pass of a later frame.
      if (e.finished || e.running || !e.handle || e.lastFrame >= frame) continue;
      if ((e.handle.promise().wait == WaitKind::EndOfFrame) != endOfFrame) continue;
      if (!WaitIsOver(e) || e.finished) continue;
      ResumeRoutine(e);
    }
  }
  CompactRoutines();
}

void Scene::StopRoutine(RoutineHandle handle) {
  auto it = routineById_.find(handle.id);
  if (it != routineById_.end()) FinishRoutine(*it->second);
}

void Scene::StopRoutineOf(Behaviour* owner, RoutineHandle handle) {
  auto it = routineById_.find(handle.id);
  if (it != routineById_.end() && it->second->owner == owner) FinishRoutine(*it->second);
}

bool Scene::IsRoutineRunning(RoutineHandle handle) const { return routineById_.count(handle.id) > 0; }

// May include the routine that is making the call; that one runs on to its next wait and
// ResumeRoutine then frees it.
void Scene::StopAllRoutines(Behaviour* owner) {
  if (!owner || owner->routineCount_ == 0) return;
  for (auto& e : routines_) {
    if (e->owner == owner && !e->finished) FinishRoutine(*e);
  }
}

void Scene::CompactRoutines() {
  if (!routinesDirty_) return;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& e) { return e->finished && !e->running && !e->handle; }),
                  routines_.end());
  // An entry stopped while still running could not be removed yet, so the flag stays set for a
  // later call.
  routinesDirty_ = std::any_of(routines_.begin(), routines_.end(), [](const auto& e) { return e->finished; });
}

// ---------------------------------------------------------------- behaviours

void Scene::RunBehaviours() {
  // Behaviours created during the phase wait for the next frame.
  const size_t count = behaviours_.size();
  // Checked anew before each call, because an earlier callback may have disabled, destroyed or
  // unregistered the behaviour.
  auto ready = [](Behaviour* b) { return b && b->enabledActive_ && !b->IsDestroyed(); };
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (!ready(b) || b->started_) continue;
    // Set first, so Start is not repeated if it throws.
    b->started_ = true;
    Call(b, "Start", [b] { b->Start(); });
  }
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    // started_ can be false when a callback enabled the behaviour after the Start pass went by it;
    // its Start then waits for a later frame.
    if (ready(b) && b->started_) Call(b, "Update", [b] { b->Update(); });
  }
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (ready(b) && b->started_) Call(b, "LateUpdate", [b] { b->LateUpdate(); });
  }
}

// ---------------------------------------------------------------- free functions

void Destroy(GameObject* object) {
  if (object) object->GetScene().Destroy(object);
}

void Destroy(Component* component) {
  if (component) component->GetScene().Destroy(component);
}

GameObject* Instantiate(GameObject* original, GameObject* parent) {
  // Without an original there is no scene to ask, so null is handled here.
  if (!original) {
    Log::Warning("Nothing to copy: the template is null");
    return nullptr;
  }
  return original->GetScene().Instantiate(original, parent);
}

}  // namespace sl
