/*
 * Loads cell templates by name and hands out reusable copies of them. InitCellPool requests the
 * layouts, each successful load leaves a template in obDict, and InitPool turns a template into a
 * Pool, either called directly or on the first GetObjectFromPool with a positive autoCreate. An
 * instance then moves between its pool's idle stack and the caller, and its PoolObject marker
 * tells which pool takes it back. A pool can only be made once its template has loaded.
 */
#include "game/uikit/CellPool.h"

#include <algorithm>

#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutLoader.h"

namespace game {

namespace {
constexpr float kFarAway = 9999999.0f;
}

// PopulatePool sets the name only on markers it has to add itself, so a copied marker must bring
// its pool's name along, or its instance could not be returned.
std::unique_ptr<sl::Component> PoolObject::Clone() const {
  auto copy = std::make_unique<PoolObject>();
  copy->poolName = poolName;
  copy->isPooled = isPooled;
  return copy;
}

// ---------------------------------------------------------------- Pool

Pool::Pool(const std::string& name, sl::GameObject* poolObjectPrefab, sl::GameObject* rootPoolObj, int initialCount,
           PoolInflationType type) {
  // Without a template the pool stays empty and unnamed, and NextAvailableObject gives null.
  if (!poolObjectPrefab) return;
  poolName = name;
  inflationType = type;
  rootObj = poolObjectPrefab->GetScene().CreateObject(name + "Pool", rootPoolObj);
  sl::GameObject* first = poolObjectPrefab->GetScene().Instantiate(poolObjectPrefab, rootObj);
  if (!first) return;
  auto* po = first->GetComponent<PoolObject>();
  if (!po) po = first->AddComponent<PoolObject>();
  po->poolName = poolName;
  AddObjectToPool(po);
  // These copies come on top of the first instance: a count of 5 leaves 6 idle, and a count of 0
  // still leaves 2.
  PopulatePool(std::max(initialCount, 1));
}

// Shared by new and returned instances. It restores the name and the parent because a caller may
// have changed both while using the cell.
void Pool::AddObjectToPool(PoolObject* po) {
  sl::GameObject* go = &po->Owner();
  go->SetActive(false);
  go->SetName(poolName);
  availableObjStack.push(po);
  po->isPooled = true;
  if (go->Parent() != rootObj) go->SetParent(rootObj, false);
}

// Copies an idle instance rather than the template, so at least one must be idle. If a copy fails,
// the pool keeps what it has made so far.
void Pool::PopulatePool(int initialCount) {
  if (availableObjStack.empty()) return;
  for (int i = 0; i < initialCount; ++i) {
    sl::GameObject* source = &availableObjStack.top()->Owner();
    sl::GameObject* copy = source->GetScene().Instantiate(source, rootObj);
    if (!copy) return;
    auto* po = copy->GetComponent<PoolObject>();
    if (!po) {
      po = copy->AddComponent<PoolObject>();
      po->poolName = poolName;
    }
    AddObjectToPool(po);
  }
}

sl::GameObject* Pool::NextAvailableObject(bool autoActive) {
  // Growing before the last idle instance is taken keeps one back as the source for later copies.
  // With 1 idle and 5 in use, INCREMENT adds 1 and DOUBLE adds 6; after the hand-out 1 or 6 remain
  // idle.
  if (availableObjStack.size() < 2) {
    int growth = inflationType == PoolInflationType::INCREMENT
                     ? 1
                     : static_cast<int>(availableObjStack.size()) + std::max(objectsInUse, 0);
    // Reached with DOUBLE when nothing is idle or in use, as in a pool made without a template.
    if (growth <= 0) return nullptr;
    PopulatePool(growth);
  }
  if (availableObjStack.empty()) return nullptr;
  PoolObject* po = availableObjStack.top();
  availableObjStack.pop();
  ++objectsInUse;
  po->isPooled = false;
  sl::GameObject* go = &po->Owner();
  if (autoActive) go->SetActive(true);
  return go;
}

void Pool::ReturnObjectToPool(PoolObject* po) {
  if (po->poolName != poolName) {
    sl::Log::Error("Trying to add object to incorrect pool " + po->poolName + " " + poolName);
    return;
  }
  // A second return of an idle instance must not lower the in-use count
  // again: the pool would then grow too little and hand out stacked cells.
  if (po->isPooled) {
    sl::Log::Warning("Pool " + poolName + ": an instance that is already idle was returned again; ignored.");
    return;
  }
  --objectsInUse;
  AddObjectToPool(po);
}

// ---------------------------------------------------------------- ResourceManager

ResourceManager::ResourceManager(sl::Runtime& runtime) : runtime_(runtime) {
  scene_ = runtime_.Find<sl::Scene>();
  if (!scene_) {
    sl::Log::Error("Cell pool: the runtime has no scene; no cell can be pooled.");
    return;
  }
  holder_ = scene_->CreateObject("ResourceManager");
  holder_->Transform().SetLocalPosition({kFarAway, kFarAway});
  scene_->DontDestroyOnLoad(holder_);
}

// Destroying alive_ expires the weak pointers held by the load callbacks, so a load that finishes
// later returns before it touches this object.
ResourceManager::~ResourceManager() = default;

ResourceManager* ResourceManager::Instance() {
  sl::Runtime* runtime = MainGame::Runtime();
  if (!runtime) return nullptr;
  if (auto* existing = runtime->Find<ResourceManager>()) return existing;
  // Checked before Emplace so that no manager without a scene gets registered; a later call can
  // still succeed once the scene exists.
  if (!runtime->Find<sl::Scene>()) {
    sl::Log::Error("Cell pool: the runtime has no scene; no cell can be pooled.");
    return nullptr;
  }
  return &runtime->Emplace<ResourceManager>(*runtime);
}

void ResourceManager::InitCellPool(const std::vector<std::string>& poolNames) {
  // Makes callbacks of an earlier batch stale, so they can change neither the counts nor the
  // failures of this one.
  ++generation_;
  maxCount = static_cast<int>(poolNames.size());
  loadCount = 0;
  // An empty batch is complete at once, since no callback would ever set the flag.
  IsLoadEnd_ = maxCount == 0;
  failed_.clear();
  auto* resources = runtime_.Find<sl::ResourceManager>();
  if (!resources) {
    sl::Log::Error("Cell pool: the resource manager is missing; no cell template can load.");
    for (const auto& name : poolNames) failed_[name] = "the resource manager is missing";
    return;
  }
  std::weak_ptr<int> alive = alive_;
  const int generation = generation_;
  for (const auto& name : poolNames) {
    sl::LoadAssetCallbacks callbacks;
    // The name is captured by value because the caller's list may be gone when the load finishes.
    // The alive test must come first: generation_ is a member and may only be read while the
    // manager exists.
    callbacks.Success = [this, alive, generation, name](const std::string& assetName,
                                                        std::shared_ptr<const sl::Asset> asset, double,
                                                        const std::any&) {
      if (alive.expired() || generation != generation_) return;
      std::string error;
      auto desc = sl::LayoutLoader::Parse(asset ? asset->Text() : std::string_view(), assetName, error);
      if (!desc) {
        sl::Log::Error(assetName);
        sl::Log::Error(sl::LoadResourceStatusName(sl::LoadResourceStatus::AssetError));
        sl::Log::Error(error);
        // A failure is recorded but not counted. With 3 names and 1 failure loadCount stops at 2
        // and IsLoadEnd stays false, so a waiting caller must also look at FailedTemplates.
        failed_[name] = error;
        return;
      }
      OnTemplateLoaded(name, *desc);
    };
    callbacks.Failure = [this, alive, generation, name](const std::string& assetName, sl::LoadResourceStatus status,
                                                        const std::string& errorMessage, const std::any&) {
      if (alive.expired() || generation != generation_) return;
      sl::Log::Error(assetName);
      sl::Log::Error(sl::LoadResourceStatusName(status));
      sl::Log::Error(errorMessage);
      failed_[name] = errorMessage;
    };
    resources->LoadAsset(AssetUtility::GetScrollCellAsset(name), kTemplatePriority, std::move(callbacks));
  }
}

void ResourceManager::OnTemplateLoaded(const std::string& name, const sl::LayoutDesc& desc) {
  if (!scene_) return;
  // A template that exists already is kept, but the load still counts: the names A, A make
  // maxCount 2, and both loads are needed to reach it.
  if (!obDict.count(name)) {
    std::vector<std::string> problems;
    obDict[name] = sl::LayoutLoader::BuildTemplate(*scene_, desc, &problems);
    for (const auto& p : problems) sl::Log::Warning("Cell template " + name + ": " + p);
  }
  ++loadCount;
  if (loadCount == maxCount) IsLoadEnd_ = true;
}

void ResourceManager::InitPool(const std::string& poolName, int size, PoolInflationType type) {
  // An existing pool is left alone, so a different size or growth type in a later call has no
  // effect.
  if (poolDict.count(poolName)) return;
  auto it = obDict.find(poolName);
  if (it == obDict.end() || !it->second) {
    sl::Log::Error("Invalid prefab name for pooling :" + poolName);
    return;
  }
  poolDict[poolName] = std::make_unique<Pool>(poolName, it->second, holder_, size, type);
}

sl::GameObject* ResourceManager::GetObjectFromPool(const std::string& poolName, bool autoActive, int autoCreate) {
  // With autoCreate 3 a missing pool starts with 4 idle instances, and 3 remain after this
  // hand-out. With 0 a missing pool gives null.
  if (!poolDict.count(poolName) && autoCreate > 0) InitPool(poolName, autoCreate, PoolInflationType::INCREMENT);
  auto it = poolDict.find(poolName);
  if (it == poolDict.end()) return nullptr;
  return it->second->NextAvailableObject(autoActive);
}

// Null, an object without a marker and a marker naming an unknown pool are ignored without a log
// entry.
void ResourceManager::ReturnObjectToPool(sl::GameObject* po) {
  if (!po) return;
  auto* marker = po->GetComponent<PoolObject>();
  if (!marker) return;
  auto it = poolDict.find(marker->poolName);
  if (it == poolDict.end()) return;
  it->second->ReturnObjectToPool(marker);
}

sl::GameObject* ResourceManager::GetTemplate(const std::string& name) const {
  auto it = obDict.find(name);
  return it == obDict.end() ? nullptr : it->second;
}

Pool* ResourceManager::GetPool(const std::string& name) const {
  auto it = poolDict.find(name);
  return it == poolDict.end() ? nullptr : it->second.get();
}

}  // namespace game
