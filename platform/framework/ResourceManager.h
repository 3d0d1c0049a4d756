#pragma once
// Asset loading by path under a content root.
//
// An asset path such as "Assets/GameResources/DataTables/Task.txt" maps to
// <contentRoot>/<path>, only through sl::paths::Confine: a path that would
// leave the root (absolute, "..", empty segments, backslashes) fails like any
// other load, with status NotExist and a clear error.
//
// LoadAsset never completes inside the call. Every load is answered exactly
// once, by its success or its failure callback, in Phase::Loaders of a later
// step: the highest priority first among the queued loads (first come first
// within a priority), at most MaxLoadsPerFrame per step. The callbacks of a
// load whose owner has expired are dropped; a load given no owner is always
// answered. Loaded assets are cached by path until UnloadAsset.
//
// In the packaged mode loads need InitResources to have completed (it
// completes at a later step); before that they fail with NotReady. The
// editor and updatable modes need no initialisation.
//
// For tests: a path can be made to fail (InjectFailure) or held in the queue
// (HoldPath) until released.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/Asset.h"

namespace sl {

class Runtime;

enum class LoadResourceStatus { Success = 0, NotExist, NotReady, DependencyError, TypeError, AssetError };
const char* LoadResourceStatusName(LoadResourceStatus status);

enum class ResourceMode { Editor = 0, Package, Updatable };
const char* ResourceModeName(ResourceMode mode);

using LoadAssetSuccessCallback = std::function<void(const std::string& assetName, std::shared_ptr<const Asset> asset,
                                                    double duration, const std::any& userData)>;
using LoadAssetFailureCallback = std::function<void(const std::string& assetName, LoadResourceStatus status,
                                                    const std::string& errorMessage, const std::any& userData)>;

struct LoadAssetCallbacks {
  LoadAssetSuccessCallback Success;
  LoadAssetFailureCallback Failure;
};

struct ResourceOptions {
  std::string contentRoot = "content";
  ResourceMode mode = ResourceMode::Package;
  // Loads answered per step; 0 or less means no limit.
  int maxLoadsPerFrame = 32;
};

class ResourceManager {
 public:
  ResourceManager(Runtime& runtime, ResourceOptions options = {});
  ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  const std::string& ContentRoot() const { return contentRoot_; }
  ResourceMode Mode() const { return mode_; }
  void SetMode(ResourceMode mode) { mode_ = mode; }
  const std::string& CurrentVariant() const { return variant_; }
  void SetCurrentVariant(std::string variant) { variant_ = std::move(variant); }
  int MaxLoadsPerFrame() const { return maxLoadsPerFrame_; }
  void SetMaxLoadsPerFrame(int n) { maxLoadsPerFrame_ = n; }

  // Prepares the packaged resources; `onComplete` runs at a later step in
  // Phase::Loaders. When the content root is not a folder, `onFailure` runs
  // instead (logged either way) and resources stay not ready.
  void InitResources(std::function<void()> onComplete, std::function<void(const std::string&)> onFailure = {});
  // True when loads can be answered: always outside the packaged mode.
  bool ResourcesReady() const { return mode_ != ResourceMode::Package || initialized_; }

  // Queues a load and returns its serial id. With `decodeAs`, the asset is
  // also decoded with that decoder before success is reported: a missing
  // decoder fails with TypeError, a failed decode with AssetError.
  int LoadAsset(const std::string& assetName, int priority, LoadAssetCallbacks callbacks, std::any userData = {},
                std::weak_ptr<void> owner = {}, std::string decodeAs = {});
  // Forgets the cached asset (holders keep theirs); true when it was cached.
  bool UnloadAsset(const std::string& assetName);
  bool IsCached(const std::string& assetName) const { return cache_.count(assetName) != 0; }
  size_t CachedCount() const { return cache_.size(); }
  size_t PendingCount() const { return queue_.size(); }

  // The file an asset path maps to, or nothing when it would leave the root.
  std::optional<std::string> ResolvePath(const std::string& assetName) const;
  // True when the path is safe and names a file (checked now, on disk).
  bool HasAsset(const std::string& assetName) const;

  std::shared_ptr<AssetDecoders> Decoders() const { return decoders_; }
  template <class T>
  void RegisterDecoder(const std::string& key, AssetDecoders::DecodeFn<T> fn) {
    decoders_->Register<T>(key, std::move(fn));
  }

  // Built-in templates, loaded synchronously by name: first those registered
  // in code, then <folder>/<name><extension> for each folder in order added.
  void RegisterBuiltIn(const std::string& name, std::string bytes);
  void AddBuiltInFolder(std::string folder, std::string extension = {});
  // Null (logged) when the name is unsafe or nothing provides it.
  std::shared_ptr<const Asset> LoadBuiltIn(const std::string& name);

  // Test hooks. An injected failure answers every later load of the path
  // with that status and message until cleared; a held path stays queued.
  void InjectFailure(const std::string& assetName, LoadResourceStatus status, std::string message);
  void ClearInjectedFailure(const std::string& assetName);
  void HoldPath(const std::string& assetName);
  void ReleasePath(const std::string& assetName);
  void HoldAllLoads(bool hold) { holdAll_ = hold; }

  // One Loaders pass; run by the hook, public so a manager can be driven alone.
  void ProcessLoads();

 private:
  struct Request {
    int serial;
    long long seq;
    long long frame;
    std::string assetName;
    int priority;
    LoadAssetCallbacks callbacks;
    std::any userData;
    std::weak_ptr<void> owner;
    bool hasOwner;
    std::string decodeAs;
    double startTime;
  };
  struct Outcome {
    LoadResourceStatus status = LoadResourceStatus::Success;
    std::string error;
    std::shared_ptr<const Asset> asset;
  };
  struct PendingInit {
    long long frame;
    std::function<void()> onComplete;
    std::function<void(const std::string&)> onFailure;
  };

  Outcome Resolve(const Request& r);
  void Complete(Request& r);
  std::optional<std::string> ReadFile(const std::string& file, std::string& error) const;

  Runtime& runtime_;
  int hookId_ = 0;
  std::string contentRoot_;
  ResourceMode mode_;
  int maxLoadsPerFrame_;
  std::string variant_;
  bool initialized_ = false;
  std::vector<PendingInit> pendingInits_;
  std::vector<Request> queue_;
  int nextSerial_ = 1;
  long long nextSeq_ = 0;
  std::map<std::string, std::shared_ptr<const Asset>> cache_;
  std::shared_ptr<AssetDecoders> decoders_ = std::make_shared<AssetDecoders>();
  std::map<std::string, std::string> builtInBytes_;
  std::vector<std::pair<std::string, std::string>> builtInFolders_;
  std::map<std::string, std::shared_ptr<const Asset>> builtInCache_;
  std::map<std::string, std::pair<LoadResourceStatus, std::string>> injected_;
  std::set<std::string> held_;
  bool holdAll_ = false;
};

}  // namespace sl
