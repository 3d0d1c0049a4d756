#pragma once
// A reference to a game object or component that notices when its target is
// gone. Plain pointers to objects are valid until the Destroys phase of the
// frame in which the object was destroyed; anything that keeps a reference
// beyond the current frame (resource callbacks, tweens, event handlers) keeps
// a WeakRef, or the target's LifeToken(), and drops its work once it expires.
#include <memory>

namespace sl {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  // Accepts null. T is GameObject or any component type.
  WeakRef(T* target) : ptr_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) token_ = target->LifeToken();
  }

  // The target, or null once it has been freed (or when never set).
  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Expired() const { return token_.expired(); }
  void Reset() {
    ptr_ = nullptr;
    token_.reset();
  }

  // The pointer as it was set, alive or not: only for identity comparisons
  // (for example to remap a reference when a template is copied).
  T* Address() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace sl
