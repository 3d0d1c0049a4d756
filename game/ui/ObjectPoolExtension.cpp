/*
 * Parks recycled UI objects by moving them under one inactive root per scene, found by name or
 * created on demand.
 */
#include "game/ui/ObjectPoolExtension.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

sl::GameObject* ObjectPoolExtension::UIRecyleRoot(sl::Scene& scene) {
  // Looked up on every call and not cached, so no pointer can outlive the scene that owns the
  // root.
  if (sl::GameObject* root = scene.FindRoot(kUIRecyleRootName)) return root;
  sl::GameObject* root = scene.CreateObject(kUIRecyleRootName);
  if (root) root->SetActive(false);
  return root;
}

void ObjectPoolExtension::RecyleObj(sl::GameObject& obj) {
  sl::GameObject* root = UIRecyleRoot(obj.GetScene());
  if (!root || !obj.SetParent(root, true)) {
    sl::Log::Warning("ObjectPoolExtension: " + obj.Path() + " cannot be parked under " + kUIRecyleRootName + ".");
  }
}

}  // namespace game
