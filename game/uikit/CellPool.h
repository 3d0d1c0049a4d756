#pragma once
// The list-cell pool: the loaded cell templates and, per template, a stack of
// idle cell instances that the recycling scroll lists take from and give back.
//
// One pool for the run (Instance(), made on first use from MainGame's
// Runtime, or given a Runtime explicitly by tests through Create). Every
// instance lives under one holder object kept across scene loads and placed
// far outside the view; idle instances are inactive under their pool's root.
// Nothing is ever destroyed: lists reuse idle instances.
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Runtime;
class Scene;
struct LayoutDesc;
}  // namespace sl

namespace game {

enum class PoolInflationType { INCREMENT = 0, DOUBLE = 1 };

// The marker every pooled instance carries.
class PoolObject : public sl::Component {
 public:
  std::string poolName;
  bool isPooled = false;
  std::unique_ptr<sl::Component> Clone() const override;
};

class Pool {
 public:
  // Nothing is made without a template.
  Pool(const std::string& poolName, sl::GameObject* poolObjectPrefab, sl::GameObject* rootPoolObj, int initialCount,
       PoolInflationType type);

  // An idle instance, grown first when fewer than two are idle; null when
  // the pool has nothing to grow from.
  sl::GameObject* NextAvailableObject(bool autoActive);
  // Takes an instance back; one that is idle already is neither stacked nor
  // counted again.
  void ReturnObjectToPool(PoolObject* po);

  const std::string& PoolName() const { return poolName; }
  int ObjectsInUse() const { return objectsInUse; }
  size_t IdleCount() const { return availableObjStack.size(); }
  sl::GameObject* RootObj() const { return rootObj; }
  PoolInflationType InflationType() const { return inflationType; }

 private:
  void AddObjectToPool(PoolObject* po);
  void PopulatePool(int initialCount);

  std::stack<PoolObject*, std::vector<PoolObject*>> availableObjStack;
  sl::GameObject* rootObj = nullptr;
  PoolInflationType inflationType = PoolInflationType::INCREMENT;
  std::string poolName;
  int objectsInUse = 0;
};

class ResourceManager {
 public:
  static constexpr int kTemplatePriority = 100;

  explicit ResourceManager(sl::Runtime& runtime);
  ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // The run's pool, made on first use on MainGame's Runtime (null when no
  // Runtime is bound or it has no Scene).
  static ResourceManager* Instance();

  // Starts loading the template of every name (list-cell layouts).
  void InitCellPool(const std::vector<std::string>& poolNames);
  // Creates the pool of a loaded template; logs an error for a name whose
  // template is not loaded.
  void InitPool(const std::string& poolName, int size, PoolInflationType type);
  sl::GameObject* GetObjectFromPool(const std::string& poolName, bool autoActive, int autoCreate);
  void ReturnObjectToPool(sl::GameObject* po);

  bool IsLoadEnd() const { return IsLoadEnd_; }
  int LoadCount() const { return loadCount; }
  int MaxCount() const { return maxCount; }
  // Templates that failed to load since the last InitCellPool, by name.
  const std::map<std::string, std::string>& FailedTemplates() const { return failed_; }
  sl::GameObject* GetTemplate(const std::string& name) const;
  Pool* GetPool(const std::string& name) const;
  sl::GameObject* Holder() const { return holder_; }

 private:
  void OnTemplateLoaded(const std::string& name, const sl::LayoutDesc& desc);

  sl::Runtime& runtime_;
  sl::Scene* scene_ = nullptr;
  sl::GameObject* holder_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::map<std::string, std::unique_ptr<Pool>> poolDict;
  std::map<std::string, sl::GameObject*> obDict;
  std::map<std::string, std::string> failed_;
  bool IsLoadEnd_ = false;
  int loadCount = 0;
  int maxCount = 0;
  int generation_ = 0;
};

}  // namespace game
