#pragma once
// One chapter tab of the story map: the chapter's name, a lock mark while the
// chapter is not unlocked, and a colour that marks the chosen tab. A click
// shows the chapter's map.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class StoryInterface;

class BaseSecCell : public sl::Cloneable<BaseSecCell, sl::Behaviour> {
 public:
  BaseSecCell() = default;
  BaseSecCell(const BaseSecCell& other) : Cloneable(other) {}

  int PlotId = 0;
  std::string BaseSecCellName;
  StoryInterface* storyInterface = nullptr;

  void OnInit();
  void SetLocked(bool locked);
  bool LockShown() const;
  void SetChosen(bool chosen);
  sl::GameObject* NameObject() const { return Name; }

 private:
  sl::Image* image = nullptr;
  sl::GameObject* Lock = nullptr;
  sl::GameObject* Name = nullptr;
  bool clickBound_ = false;
};

}  // namespace game
