#pragma once
// One suit in detail: its name and level, the next level that unlocks
// something to show, the fragment bar, every level in a list
// (SuitCellUICell) and the level-up button. Opened with the suit type;
// closing it asks the suit collection to redraw.
//
// Layout: "Panel/Title", "Panel/Level", "Panel/Message", "Panel/Count",
// "Panel/SuitItemIcon", "Panel/DebrisSlider", "Panel/LevelUpBtn",
// "Panel/CloseBtn", "Panel/scrollRect" (LoopScrollRect of "SuitCellUICell").
#include <any>
#include <string>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class Image;
class LoopScrollRect;
class Slider;
class Text;
}  // namespace sl

namespace game {

class LoopCellModule;
class SuitUIModule;

class SuitCellUI : public sl::Cloneable<SuitCellUI, UGUIForm> {
 public:
  SuitCellUI() = default;
  SuitCellUI(const SuitCellUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void refreshData();
  void OnLevelUp();

  int SuitType() const { return type; }
  std::string TextOf(const char* field) const;
  sl::Slider* Slider() const { return DebrisSlider; }
  sl::LoopScrollRect* List() const { return scrollRect; }

 private:
  sl::Text *Title = nullptr, *Level = nullptr, *Message = nullptr, *Count = nullptr;
  sl::Image* SuitItemIcon = nullptr;
  sl::Slider* DebrisSlider = nullptr;
  sl::LoopScrollRect* scrollRect = nullptr;
  SuitUIModule* SuitUIModule_ = nullptr;
  LoopCellModule* LoopCellModule_ = nullptr;
  int type = 1;
};

}  // namespace game
