#pragma once
// The game's operation on the object-pool layer: parking recycled UI items.
// A recycled item waits under UIRecyleRoot, an inactive rectangle object of
// the scene made on first use, so it is neither drawn nor hit while idle and
// outlives the form that showed it; it keeps its place on screen, so an item
// taken back out starts where it stood.
namespace sl {
class GameObject;
class Scene;
}  // namespace sl

namespace game {

class ObjectPoolExtension {
 public:
  static constexpr const char* kUIRecyleRootName = "UIRecyleRoot";

  // The scene's holder of recycled UI items (made when missing).
  static sl::GameObject* UIRecyleRoot(sl::Scene& scene);
  // Moves `obj` under the holder of its scene, keeping its world position.
  static void RecyleObj(sl::GameObject& obj);
};

}  // namespace game
