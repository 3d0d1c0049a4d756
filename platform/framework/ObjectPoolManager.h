#pragma once
// Named pools of reusable objects, handed out as std::shared_ptr<T>.
//
// Spawn reuses an idle object (the one returned most recently) or makes a new
// one with the pool's factory. Unspawn gives an object back; giving back an
// object that is already idle is logged and counted once, one the pool never
// made is logged and ignored. Release frees idle objects while the pool holds
// more than its capacity; ReleaseAllUnused frees every idle one. Objects in
// use are never freed by the pool. Main thread only.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/framework/GuardedCall.h"
#include "platform/framework/TypeName.h"

namespace sl {

class ObjectPoolBase {
 public:
  ObjectPoolBase(std::string name, int capacity) : name_(std::move(name)), capacity_(capacity < 0 ? 0 : capacity) {}
  virtual ~ObjectPoolBase() = default;

  const std::string& Name() const { return name_; }
  int Capacity() const { return capacity_; }
  void SetCapacity(int capacity) { capacity_ = capacity < 0 ? 0 : capacity; }

  // Objects the pool holds: idle plus in use.
  virtual int Count() const = 0;
  virtual int CanSpawnCount() const = 0;
  virtual int SpawnedCount() const = 0;
  bool CanSpawn() const { return CanSpawnCount() > 0; }
  // Frees idle objects beyond capacity (oldest idle first); returns how many.
  virtual int Release() = 0;
  virtual int ReleaseAllUnused() = 0;

 private:
  std::string name_;
  int capacity_;
};

template <class T>
class ObjectPool final : public ObjectPoolBase {
 public:
  using Handle = std::shared_ptr<T>;
  using Factory = std::function<Handle()>;
  using Hook = std::function<void(const Handle&)>;

  ObjectPool(std::string name, int capacity, Factory factory)
      : ObjectPoolBase(std::move(name), capacity), factory_(std::move(factory)) {}

  // Optional hooks: after an object is handed out, after it is given back,
  // and just before the pool frees it.
  void SetOnSpawn(Hook h) { onSpawn_ = std::move(h); }
  void SetOnUnspawn(Hook h) { onUnspawn_ = std::move(h); }
  void SetOnRelease(Hook h) { onRelease_ = std::move(h); }

  // An idle object, or a new one; null (logged) when the factory gives none.
  Handle Spawn() {
    Handle obj;
    if (!idle_.empty()) {
      obj = std::move(idle_.back());
      idle_.pop_back();
    } else {
      if (factory_) {
        detail::GuardedCall([&] { return "factory of object pool '" + Name() + "'"; }, [&] { obj = factory_(); });
      }
      if (!obj) {
        Log::Error("Object pool '" + Name() + "' could not make a new object.");
        return nullptr;
      }
    }
    inUse_.insert(obj);
    if (onSpawn_)
      detail::GuardedCall([&] { return "spawn hook of object pool '" + Name() + "'"; }, [&] { onSpawn_(obj); });
    return obj;
  }

  // True when the object was in use and is now idle.
  bool Unspawn(const Handle& obj) {
    if (!obj) {
      Log::Warning("Object pool '" + Name() + "': a null object cannot be given back.");
      return false;
    }
    auto it = inUse_.find(obj);
    if (it == inUse_.end()) {
      bool idle = std::find(idle_.begin(), idle_.end(), obj) != idle_.end();
      Log::Warning("Object pool '" + Name() + "': " +
                   (idle ? "an object was given back twice; counted once."
                         : "an object it did not hand out was given back; ignored."));
      return false;
    }
    inUse_.erase(it);
    idle_.push_back(obj);
    if (onUnspawn_)
      detail::GuardedCall([&] { return "unspawn hook of object pool '" + Name() + "'"; }, [&] { onUnspawn_(obj); });
    return true;
  }

  bool IsSpawned(const Handle& obj) const { return inUse_.count(obj) != 0; }
  int Count() const override { return static_cast<int>(idle_.size() + inUse_.size()); }
  int CanSpawnCount() const override { return static_cast<int>(idle_.size()); }
  int SpawnedCount() const override { return static_cast<int>(inUse_.size()); }

  int Release() override {
    int excess = Count() - Capacity();
    return excess > 0 ? Drop(std::min(excess, CanSpawnCount())) : 0;
  }
  int ReleaseAllUnused() override { return Drop(CanSpawnCount()); }

 private:
  int Drop(int n) {
    if (n <= 0) return 0;
    // The front of idle_ holds the objects given back longest ago.
    std::vector<Handle> dropped(idle_.begin(), idle_.begin() + n);
    idle_.erase(idle_.begin(), idle_.begin() + n);
    if (onRelease_) {
      for (const auto& obj : dropped) {
        detail::GuardedCall([&] { return "release hook of object pool '" + Name() + "'"; }, [&] { onRelease_(obj); });
      }
    }
    return n;
  }

  Factory factory_;
  Hook onSpawn_, onUnspawn_, onRelease_;
  std::vector<Handle> idle_;
  std::unordered_set<Handle> inUse_;
};

class ObjectPoolManager {
 public:
  ObjectPoolManager() = default;
  ObjectPoolManager(const ObjectPoolManager&) = delete;
  ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

  // A pool is known by its object type and name. Creating one that exists
  // logs a warning and returns the existing pool unchanged.
  template <class T>
  ObjectPool<T>& CreatePool(const std::string& name, int capacity, typename ObjectPool<T>::Factory factory) {
    Key key{std::type_index(typeid(T)), name};
    auto it = pools_.find(key);
    if (it != pools_.end()) {
      Log::Warning("Object pool '" + name + "' of " + TypeNameOf<T>() + " already exists; the existing one is kept.");
      return static_cast<ObjectPool<T>&>(*it->second);
    }
    auto pool = std::make_unique<ObjectPool<T>>(name, capacity, std::move(factory));
    ObjectPool<T>& ref = *pool;
    pools_.emplace(std::move(key), std::move(pool));
    return ref;
  }

  template <class T>
  ObjectPool<T>* GetPool(const std::string& name) const {
    auto it = pools_.find(Key{std::type_index(typeid(T)), name});
    return it == pools_.end() ? nullptr : static_cast<ObjectPool<T>*>(it->second.get());
  }
  template <class T>
  bool HasPool(const std::string& name) const {
    return GetPool<T>(name) != nullptr;
  }
  // Objects still in use stay alive with their holders.
  template <class T>
  bool DestroyPool(const std::string& name) {
    return pools_.erase(Key{std::type_index(typeid(T)), name}) != 0;
  }

  size_t Count() const { return pools_.size(); }
  // Release on every pool; returns the objects freed.
  int Release() {
    int n = 0;
    for (auto& [key, pool] : pools_) n += pool->Release();
    return n;
  }
  int ReleaseAllUnused() {
    int n = 0;
    for (auto& [key, pool] : pools_) n += pool->ReleaseAllUnused();
    return n;
  }

 private:
  struct Key {
    std::type_index type;
    std::string name;
    bool operator<(const Key& o) const { return type != o.type ? type < o.type : name < o.name; }
  };
  std::map<Key, std::unique_ptr<ObjectPoolBase>> pools_;
};

}  // namespace sl
