#include "platform/scene/CloneMap.h"

#include "platform/scene/GameObject.h"

namespace sl {

GameObject* CloneMap::Map(GameObject* original) const {
  if (!original) return nullptr;
  auto it = objects_.find(original);
  if (it != objects_.end()) return it->second;
  // Inside the template but not copied: there is nothing to point at.
  if (templateRoot_ && original->IsSelfOrDescendantOf(templateRoot_)) return nullptr;
  return original;
}

Component* CloneMap::MapComponent(Component* original) const {
  if (!original) return nullptr;
  auto it = components_.find(original);
  if (it != components_.end()) return it->second;
  if (templateRoot_ && original->Owner().IsSelfOrDescendantOf(templateRoot_)) return nullptr;
  return original;
}

}  // namespace sl
