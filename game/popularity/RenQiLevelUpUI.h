#pragma once
// The notice of a popularity level gained by the button: shows the new
// level's name (the user data, a text) in "level"; any tap closes it.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class Text;
}

namespace game {

class RenQiLevelUpUI : public sl::Cloneable<RenQiLevelUpUI, UGUIForm> {
 public:
  RenQiLevelUpUI() = default;
  RenQiLevelUpUI(const RenQiLevelUpUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  sl::Text* LevelText() const { return level.Get(); }

 private:
  sl::WeakRef<sl::Text> level;
};

}  // namespace game
