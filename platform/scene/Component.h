#pragma once
// The base of everything that can be put on a game object.
//
// A component is owned by its game object and lives until the Destroys phase
// of the frame in which it (or its object) was destroyed. Components are
// copied when a template is instantiated: each concrete component implements
// Clone() (Cloneable below does it with the copy constructor) and, when it
// keeps pointers to objects or components inside its own tree, remaps them in
// RemapReferences(). Layout files add components by registered type name and
// hand them their settings through ReadSettings().
#include <memory>
#include <string>

#include "platform/json/Json.h"

namespace sl {

class CloneMap;
class GameObject;
class RectTransform;
class Scene;

class Component {
 public:
  virtual ~Component();
  Component& operator=(const Component&) = delete;

  // The object this component is on. Valid from the moment it is added.
  GameObject& Owner() const { return *owner_; }
  RectTransform& Transform() const;
  Scene& GetScene() const;

  // True from the moment the component or its object is destroyed; the
  // component stays usable until the Destroys phase of that frame.
  bool IsDestroyed() const;

  // Expires when the component is freed; see WeakRef.
  std::weak_ptr<void> LifeToken() const { return life_; }

  // The name it is registered under (ComponentTypeRegistry), empty when none.
  virtual std::string TypeName() const;

  // A new component of the same type with the same settings, not yet on any
  // object. Copies of the identity (owner, life, callbacks already run) are
  // never made: the protected copy constructor leaves them fresh.
  virtual std::unique_ptr<Component> Clone() const = 0;

  // Called on every copy once a whole template has been copied, before any
  // Awake. `map` turns pointers into the template into pointers into the copy.
  virtual void RemapReferences(const CloneMap& map) {}

  // Settings from a layout file (a JSON object), read when the component is
  // added by type name, before its Awake. Unknown members are ignored; a
  // member of the wrong type is logged and keeps its default. References to
  // other objects are best written as paths relative to the owner and looked
  // up in Awake, when the whole tree exists.
  virtual void ReadSettings(const json::Json& settings) {}
  // Writes the same settings back, so a layout can be saved.
  virtual void WriteSettings(json::Json& settings) const {}

 protected:
  Component();
  Component(const Component& other);

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  std::shared_ptr<void> life_;
  bool destroyed_ = false;
};

// Implements Clone() with the derived class's copy constructor:
//   class Spinner : public sl::Cloneable<Spinner, sl::Behaviour> { ... };
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace sl
