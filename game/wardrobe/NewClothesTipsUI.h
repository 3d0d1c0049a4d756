#pragma once
// The popup that announces a new clothes item. Opened with the clothes id.
// Layout: "Panel/Message", "Panel/SuitItemIcon", "Panel/OkBtn",
// "Panel/CloseBtn".
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class Image;
class Text;
}  // namespace sl

namespace game {

class ChangeClothesModule;
class ChangeClothesPrototype;

class NewClothesTipsUI : public sl::Cloneable<NewClothesTipsUI, UGUIForm> {
 public:
  static constexpr const char* kMessage = "您已获得\"{0}\"，可在[换装]界面中查看并更换";

  NewClothesTipsUI() = default;
  NewClothesTipsUI(const NewClothesTipsUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  std::string MessageText() const;

 private:
  sl::Text* Message = nullptr;
  sl::Image* SuitItemIcon = nullptr;
  ChangeClothesModule* changeClothesModule = nullptr;
  const ChangeClothesPrototype* changeClothesPrototype = nullptr;
  int id = 0;
};

}  // namespace game
