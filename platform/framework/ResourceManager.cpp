/*
 * Answers asset loads from a queue, one pass per step in the runtime's Loaders phase, using files
 * under a content root and a cache. LoadAsset only stores a Request; ProcessLoads picks the ones
 * that are due, Complete drops or answers each, and Resolve works out the result. Requests and
 * initialisations carry the frame in which they were made, which keeps them from being answered in
 * that same step. Built-in templates take a separate, synchronous path with their own bytes,
 * folders and cache, but share the decoders.
 */
#include "platform/framework/ResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/framework/GuardedCall.h"

namespace sl {

namespace fs = std::filesystem;

const char* LoadResourceStatusName(LoadResourceStatus status) {
  switch (status) {
    case LoadResourceStatus::Success:
      return "Success";
    case LoadResourceStatus::NotExist:
      return "NotExist";
    case LoadResourceStatus::NotReady:
      return "NotReady";
    case LoadResourceStatus::DependencyError:
      return "DependencyError";
    case LoadResourceStatus::TypeError:
      return "TypeError";
    case LoadResourceStatus::AssetError:
      return "AssetError";
  }
  // Reached only when the value matches no enumerator, for example one cast from an integer.
  return "Unknown";
}

const char* ResourceModeName(ResourceMode mode) {
  switch (mode) {
    case ResourceMode::Editor:
      return "Editor";
    case ResourceMode::Package:
      return "Package";
    case ResourceMode::Updatable:
      return "Updatable";
  }
  return "Unknown";
}

namespace {
// True when the weak pointer was made from a real owner (expired or not), as
// opposed to a default-constructed one.
bool WasGivenOwner(const std::weak_ptr<void>& owner) {
  // owner_before compares ownership, not the object pointed to. An expired pointer still has its
  // control block and so differs from an empty one, while two empty pointers are equivalent and
  // both tests give false. expired() alone could not tell these cases apart, as it is true for
  // both.
  std::weak_ptr<void> none;
  return owner.owner_before(none) || none.owner_before(owner);
}
}  // namespace

ResourceManager::ResourceManager(Runtime& runtime, ResourceOptions options)
    : runtime_(runtime),
      contentRoot_(std::move(options.contentRoot)),
      mode_(options.mode),
      maxLoadsPerFrame_(options.maxLoadsPerFrame) {
  hookId_ = runtime_.AddHook(
      Phase::Loaders, [this] { ProcessLoads(); }, "ResourceManager");
}

// The hook's lambda captures this, so it must not outlive the manager. Requests still queued are
// destroyed without a callback.
ResourceManager::~ResourceManager() { runtime_.RemoveHook(hookId_); }

void ResourceManager::InitResources(std::function<void()> onComplete,
                                    std::function<void(const std::string&)> onFailure) {
  pendingInits_.push_back(PendingInit{runtime_.clock().FrameCount(), std::move(onComplete), std::move(onFailure)});
}

int ResourceManager::LoadAsset(const std::string& assetName, int priority, LoadAssetCallbacks callbacks,
                               std::any userData, std::weak_ptr<void> owner, std::string decodeAs) {
  Request r;
  // serial is the caller's id for the load; seq only settles the order between requests of equal
  // priority.
  r.serial = nextSerial_++;
  r.seq = nextSeq_++;
  r.frame = runtime_.clock().FrameCount();
  r.assetName = assetName;
  r.priority = priority;
  r.callbacks = std::move(callbacks);
  r.userData = std::move(userData);
  // Must be read before the next line moves owner away and leaves it empty.
  r.hasOwner = WasGivenOwner(owner);
  r.owner = std::move(owner);
  r.decodeAs = std::move(decodeAs);
  r.startTime = runtime_.clock().RealtimeSinceStartup();
  int serial = r.serial;
  queue_.push_back(std::move(r));
  return serial;
}

// The next load of this path reads the file again. Built-in templates have their own cache, which
// this does not touch.
bool ResourceManager::UnloadAsset(const std::string& assetName) { return cache_.erase(assetName) != 0; }

std::optional<std::string> ResourceManager::ResolvePath(const std::string& assetName) const {
  // A picture or sound may ship in another format than the name the game
  // asks for (an SVG for a ".png", an OGG for a ".mp3").
  if (auto shipped = paths::FindAssetFile(contentRoot_, assetName)) return shipped;
  // A returned path does not prove that the file exists; HasAsset and ReadFile each test for that.
  return paths::Confine(contentRoot_, assetName);
}

bool ResourceManager::HasAsset(const std::string& assetName) const {
  auto file = ResolvePath(assetName);
  std::error_code ec;
  return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> ResourceManager::ReadFile(const std::string& file, std::string& error) const {
  // With an error_code the test returns false instead of throwing, so a file whose state cannot be
  // queried also counts as missing.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    // Resolve compares this exact text to choose NotExist over AssetError, so both places must
    // change together.
    error = "no such file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    error = "the file cannot be read";
    return std::nullopt;
  }
  return std::move(buf).str();
}

void ResourceManager::RegisterBuiltIn(const std::string& name, std::string bytes) {
  builtInBytes_[name] = std::move(bytes);
  // Drops the asset built from earlier bytes, so the next LoadBuiltIn builds one from the new
  // bytes. Holders of the old asset keep it.
  builtInCache_.erase(name);
}

void ResourceManager::AddBuiltInFolder(std::string folder, std::string extension) {
  builtInFolders_.emplace_back(std::move(folder), std::move(extension));
}

std::shared_ptr<const Asset> ResourceManager::LoadBuiltIn(const std::string& name) {
  auto cached = builtInCache_.find(name);
  if (cached != builtInCache_.end()) return cached->second;
  std::shared_ptr<const Asset> asset;
  auto reg = builtInBytes_.find(name);
  if (reg != builtInBytes_.end()) {
    asset = std::make_shared<Asset>(name, reg->second, decoders_);
  } else {
    // A registered name is only a map key here; the check matters once the name becomes part of a
    // file path.
    if (!paths::IsSafeRelative(name)) {
      Log::Error("Built-in template name '" + name + "' is not a safe relative name; refused.");
      return nullptr;
    }
    for (const auto& [folder, ext] : builtInFolders_) {
      // Example: name "menu" with extension ".txt" looks for "menu.txt" in each folder, and the
      // first folder with a readable file wins. A failed read just moves on to the next folder.
      auto file = paths::Confine(folder, name + ext);
      if (!file) continue;
      std::string error;
      if (auto bytes = ReadFile(*file, error)) {
        asset = std::make_shared<Asset>(name, std::move(*bytes), decoders_);
        break;
      }
    }
  }
  if (!asset) {
    // A miss is not cached, so a template added later is found by the next call.
    Log::Warning("Built-in template '" + name + "' does not exist.");
    return nullptr;
  }
  builtInCache_[name] = asset;
  return asset;
}

void ResourceManager::InjectFailure(const std::string& assetName, LoadResourceStatus status, std::string message) {
  injected_[assetName] = {status, std::move(message)};
}

void ResourceManager::ClearInjectedFailure(const std::string& assetName) { injected_.erase(assetName); }

void ResourceManager::HoldPath(const std::string& assetName) { held_.insert(assetName); }

void ResourceManager::ReleasePath(const std::string& assetName) { held_.erase(assetName); }

ResourceManager::Outcome ResourceManager::Resolve(const Request& r) {
  Outcome out;
  auto fail = [&](LoadResourceStatus status, std::string error) {
    out.status = status;
    out.error = std::move(error);
    out.asset = nullptr;
    return out;
  };
  // Tested before readiness and the cache, so an injected failure also applies to a cached asset
  // and before initialisation.
  auto inj = injected_.find(r.assetName);
  if (inj != injected_.end()) return fail(inj->second.first, inj->second.second);
  if (!ResourcesReady()) {
    return fail(LoadResourceStatus::NotReady,
                "Can not load asset '" + r.assetName + "': resources are not initialised yet.");
  }
  std::shared_ptr<const Asset> asset;
  auto cached = cache_.find(r.assetName);
  if (cached != cache_.end()) {
    asset = cached->second;
  } else {
    auto file = ResolvePath(r.assetName);
    if (!file) {
      std::string msg = "Asset name '" + r.assetName + "' is not a safe path under the content root; refused.";
      Log::Warning(msg);
      return fail(LoadResourceStatus::NotExist, msg);
    }
    std::string why;
    auto bytes = ReadFile(*file, why);
    if (!bytes) {
      LoadResourceStatus status = why == "no such file" ? LoadResourceStatus::NotExist : LoadResourceStatus::AssetError;
      return fail(status, "Can not load asset '" + r.assetName + "': " + why + ".");
    }
    asset = std::make_shared<Asset>(r.assetName, std::move(*bytes), decoders_);
    // Cached before any decoding: if the decode below fails, the raw asset stays cached and a
    // later load of the path does not read the disk.
    cache_[r.assetName] = asset;
  }
  if (!r.decodeAs.empty()) {
    const AssetDecoders::Decoder* d = decoders_->Find(r.decodeAs);
    if (!d) {
      return fail(LoadResourceStatus::TypeError,
                  "Can not load asset '" + r.assetName + "': no decoder '" + r.decodeAs + "' is registered.");
    }
    std::string why;
    // The result is only tested here; the callback receives the asset itself, not the decoded
    // value.
    if (!asset->DecodedRaw(r.decodeAs, d->type, &why)) return fail(LoadResourceStatus::AssetError, why);
  }
  out.asset = std::move(asset);
  return out;
}

void ResourceManager::Complete(Request& r) {
  // A load whose owner is gone is dropped without reading anything.
  if (r.hasOwner && r.owner.expired()) return;
  Outcome out = Resolve(r);
  // Counted from the LoadAsset call, so time spent waiting in the queue is included.
  double duration = runtime_.clock().RealtimeSinceStartup() - r.startTime;
  if (out.status == LoadResourceStatus::Success) {
    if (r.callbacks.Success) {
      detail::GuardedCall([&] { return "load success callback of '" + r.assetName + "'"; },
                          [&] { r.callbacks.Success(r.assetName, out.asset, duration, r.userData); });
    }
    return;
  }
  if (r.callbacks.Failure) {
    detail::GuardedCall([&] { return "load failure callback of '" + r.assetName + "'"; },
                        [&] { r.callbacks.Failure(r.assetName, out.status, out.error, r.userData); });
  } else {
    Log::Warning("Asset '" + r.assetName + "' failed to load (" + LoadResourceStatusName(out.status) +
                 ") and nobody listens: " + out.error);
  }
}

void ResourceManager::ProcessLoads() {
  long long frame = runtime_.clock().FrameCount();
  if (!pendingInits_.empty()) {
    std::vector<PendingInit> due;
    std::vector<PendingInit> later;
    for (auto& p : pendingInits_) (p.frame < frame ? due : later).push_back(std::move(p));
    // The list is replaced before any callback runs, so an InitResources call made from one is
    // added for a later step and does not disturb the loop over due.
    pendingInits_ = std::move(later);
    for (auto& p : due) {
      std::error_code ec;
      if (fs::is_directory(contentRoot_, ec)) {
        // Set before the callback, which therefore already sees ResourcesReady as true. Loads
        // queued in earlier steps can be answered later in this same pass.
        initialized_ = true;
        if (p.onComplete) Runtime::Guard("resource initialisation callback", p.onComplete);
      } else {
        std::string msg = "Can not initialise resources: content root '" + contentRoot_ + "' is not a folder.";
        Log::Error(msg);
        if (p.onFailure) Runtime::Guard("resource initialisation failure callback", [&] { p.onFailure(msg); });
      }
    }
  }
  // Comes after the initialisations, so HoldAllLoads delays loads but not them.
  if (queue_.empty() || holdAll_) return;

  std::vector<size_t> eligible;
  for (size_t i = 0; i < queue_.size(); ++i) {
    const Request& r = queue_[i];
    // A request queued in frame 5 is first eligible in frame 6. Held paths are passed over and use
    // up none of the limit.
    if (r.frame < frame && held_.count(r.assetName) == 0) eligible.push_back(i);
  }
  // Example: priorities 0, 5, 5 queued in that order are sorted as second, third, first; with a
  // limit of 2 the first one waits. No two requests share a seq, so the order is fully determined
  // without a stable sort.
  std::sort(eligible.begin(), eligible.end(), [&](size_t a, size_t b) {
    if (queue_[a].priority != queue_[b].priority) return queue_[a].priority > queue_[b].priority;
    return queue_[a].seq < queue_[b].seq;
  });
  if (maxLoadsPerFrame_ > 0 && eligible.size() > static_cast<size_t>(maxLoadsPerFrame_)) {
    eligible.resize(static_cast<size_t>(maxLoadsPerFrame_));
  }
  if (eligible.empty()) return;

  // Take the chosen requests out first: their callbacks may queue new loads.
  std::vector<Request> batch;
  batch.reserve(eligible.size());
  std::vector<bool> taken(queue_.size(), false);
  for (size_t i : eligible) {
    // The moved-from request stays in its slot so that the other indices in eligible remain valid;
    // taken marks it to be left out of rest.
    batch.push_back(std::move(queue_[i]));
    taken[i] = true;
  }
  std::vector<Request> rest;
  rest.reserve(queue_.size() - batch.size());
  for (size_t i = 0; i < queue_.size(); ++i) {
    if (!taken[i]) rest.push_back(std::move(queue_[i]));
  }
  queue_ = std::move(rest);

  // Each request is resolved just before its own callback, so an unload or injected failure made
  // by one callback affects those after it in the batch.
  for (auto& r : batch) Complete(r);
}

}  // namespace sl
