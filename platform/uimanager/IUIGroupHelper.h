#pragma once
// What a UI group needs of the scene: an object its form instances are put
// under, and someone to tell its depth (the game's group helper turns the
// depth into a canvas order).
namespace sl {

class GameObject;

class IUIGroupHelper {
 public:
  virtual ~IUIGroupHelper() = default;
  // Called when the group is added and whenever its depth changes.
  virtual void SetDepth(int depth) = 0;
  // The parent of the group's form instances; null for none.
  virtual GameObject* GroupRoot() = 0;
};

}  // namespace sl
