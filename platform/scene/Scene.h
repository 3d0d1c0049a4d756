#pragma once
// The scene service: owns every game object and runs their life.
//
//   sl::Runtime runtime(options);
//   auto& scene = runtime.Emplace<sl::Scene>(runtime);
//   sl::GameObject* go = scene.CreateObject("Canvas");
//
// Frame work, in the Runtime's fixed phases:
//   Behaviours  Start for behaviours about to update for the first time, then
//               Update, then LateUpdate, each in the order the behaviours were
//               created;
//   Routines    routines whose wait is over, then end-of-frame routines;
//   Destroys    objects and components destroyed during the frame get
//               OnDisable / OnDestroy and are freed; their WeakRefs expire.
//
// Three kinds of root objects:
//   scene roots       belong to the active named scene and go when another
//                     scene is loaded or the scene is unloaded;
//   persistent roots  marked with DontDestroyOnLoad, survive scene changes;
//   templates         trees made to be copied (layouts, loaded assets): never
//                     active, never updated, survive scene changes, and are
//                     freed only when destroyed.
//
// The scene uses the Runtime's Screen service for the rectangle of root
// objects; when the Runtime has none yet, it makes one with the default size.
// Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Screen.h"

namespace sl {

class Scene {
 public:
  explicit Scene(Runtime& runtime);
  // Frees every object without calling OnDisable / OnDestroy (other services
  // may already be gone); call Shutdown() first for an orderly end.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime& GetRuntime() const { return runtime_; }
  Screen& GetScreen() const { return *screen_; }
  const Clock& GetClock() const { return runtime_.clock(); }

  // ---- objects ----
  // A new active object under `parent`, or a root of the active scene.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A new root of a template tree (see above). Build the tree under it with
  // CreateChild / AddComponent; nothing in it wakes until it is copied.
  GameObject* CreateTemplate(std::string name);

  // A deep copy of `original` (children, components, local placement, active
  // flags) under `parent` (null: a root of the active scene). Every copied
  // component gets RemapReferences, then the copy joins the scene and its
  // behaviours wake if it is active in the hierarchy. The copy keeps the
  // original's name. Null (with a warning) for a null or destroyed original.
  GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);
  // Copies the object that carries `component` and gives the copy's
  // counterpart of `component` (null when it could not be copied).
  Component* InstantiateComponent(Component* component, GameObject* parent = nullptr);

  // Marks the object and everything under it destroyed at once; they are torn
  // down and freed in this frame's Destroys phase (later in the same phase
  // when called from an OnDestroy). Their routines stop at once. Null or
  // already destroyed: nothing.
  void Destroy(GameObject* object);
  // The same for one component; the rect transform cannot be destroyed alone.
  void Destroy(Component* component);

  // The roots of the active scene, in order.
  std::vector<GameObject*> RootObjects() const;
  std::vector<GameObject*> PersistentObjects() const;
  std::vector<GameObject*> Templates() const;
  // The first live root (active scene, then persistent) with this name.
  GameObject* FindRoot(std::string_view name) const;
  // A path whose first step is a root (active scene, then persistent) and
  // whose other steps follow GameObject::Find.
  GameObject* Find(std::string_view path) const;

  // Keeps a root object across scene loads. Only roots of the active scene
  // can be kept; anything else logs a warning and changes nothing.
  void DontDestroyOnLoad(GameObject* object);
  bool IsPersistent(const GameObject* object) const;

  // ---- named scenes ----
  // Loading a scene completes at a later step (Loaders phase): the roots of
  // the scene active then are destroyed, `name` becomes the active scene, and
  // `onLoaded` runs with the name (it builds the content). An empty name is
  // refused with a warning and false; nothing runs.
  bool LoadScene(std::string name, std::function<void(const std::string&)> onLoaded = {});
  // Destroys the roots of the active scene now; no scene is active afterwards.
  void UnloadScene();
  const std::string& ActiveSceneName() const { return activeScene_; }
  // Runs after every completed named-scene load, once the load's own
  // `onLoaded` has run, with the scene's name. Listeners run in the order
  // they were added; the id removes one.
  int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
  void RemoveSceneLoadedListener(int id);

  // ---- routines ----
  // A routine owned by no behaviour: it runs until it ends or is stopped.
  // Behaviour::StartRoutine is the usual way.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Tears down every object (templates and persistent ones included) with
  // OnDisable / OnDestroy, stops every routine and frees everything. Not to be
  // called from inside a behaviour or routine.
  void Shutdown();

 private:
  friend class Behaviour;
  friend class GameObject;

  struct RoutineEntry {
    uint64_t id = 0;
    std::string name;
    Behaviour* owner = nullptr;
    Routine::Handle handle;
    int64_t lastFrame = 0;
    bool running = false;
    bool finished = false;
  };

  std::vector<std::unique_ptr<GameObject>>& RootList(GameObject::RootKind kind);
  const std::vector<std::unique_ptr<GameObject>>& RootList(GameObject::RootKind kind) const;
  GameObject* AdoptRoot(std::unique_ptr<GameObject> object, GameObject::RootKind kind);
  std::unique_ptr<GameObject> Detach(GameObject* object);
  void Attach(std::unique_ptr<GameObject> object, GameObject* parent);
  bool Reparent(GameObject* object, GameObject* parent, bool worldPositionStays);
  void SetSiblingIndex(GameObject* object, int index);
  int SiblingIndexOf(const GameObject* object) const;

  Component* AttachComponent(GameObject* owner, std::unique_ptr<Component> component);
  void Register(Behaviour* behaviour);
  void Unregister(Behaviour* behaviour);

  // Brings the cached active state and the Awake / OnEnable / OnDisable calls
  // of `object` and everything under it up to date.
  void SyncActivation(GameObject* object);
  void SyncBehaviour(Behaviour* behaviour);
  void SetBehaviourEnabled(Behaviour* behaviour, bool enabled);

  GameObject* InstantiateWithMap(GameObject* original, GameObject* parent, CloneMap& map);
  std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map, std::vector<Component*>& copies);
  void MarkDestroyed(GameObject* object);

  void RunBehaviours();
  void RunRoutines();
  void RunDestroys();
  void TearDown(Behaviour* behaviour);
  void TearDownTree(GameObject* object);
  void Expire(GameObject* object);
  void CompactBehaviours();

  RoutineHandle StartRoutineFor(Behaviour* owner, Routine routine, std::string name);
  void ResumeRoutine(RoutineEntry& entry);
  bool WaitIsOver(RoutineEntry& entry);
  void FinishRoutine(RoutineEntry& entry);
  void StopAllRoutines(Behaviour* owner);
  void StopRoutineOf(Behaviour* owner, RoutineHandle handle);
  void CompactRoutines();

  template <class F>
  void Call(Behaviour* behaviour, const char* what, F&& fn);

  Runtime& runtime_;
  Screen* screen_;
  std::vector<int> hookIds_;

  std::vector<std::unique_ptr<GameObject>> sceneRoots_;
  std::vector<std::unique_ptr<GameObject>> persistentRoots_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::string activeScene_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoadedListeners_;
  int nextSceneListenerId_ = 1;

  std::vector<Behaviour*> behaviours_;  // creation order; null once freed
  size_t freedBehaviours_ = 0;

  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;  // start order
  std::unordered_map<uint64_t, RoutineEntry*> routineById_;  // running ones
  uint64_t nextRoutineId_ = 1;
  bool routinesDirty_ = false;

  // Lets a deferred scene load notice that the scene is gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// The same as the scene methods, found through the object's own scene.
void Destroy(GameObject* object);
void Destroy(Component* component);
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);
// Copies the object that carries `component` and gives the matching
// component of the copy.
template <class T>
T* Instantiate(T* component, GameObject* parent = nullptr) {
  if (!component) return nullptr;
  return dynamic_cast<T*>(component->GetScene().InstantiateComponent(component, parent));
}

}  // namespace sl
