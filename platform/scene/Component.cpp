#include "platform/scene/Component.h"

#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace sl {

Component::Component() : life_(std::make_shared<char>(0)) {}

// A copy is a new component: it has no owner and a life of its own.
Component::Component(const Component&) : life_(std::make_shared<char>(0)) {}

Component::~Component() { life_.reset(); }

RectTransform& Component::Transform() const { return owner_->Transform(); }

Scene& Component::GetScene() const { return owner_->GetScene(); }

bool Component::IsDestroyed() const { return destroyed_ || (owner_ && owner_->IsDestroyed()); }

std::string Component::TypeName() const { return ComponentTypeRegistry::NameOf(*this); }

}  // namespace sl
