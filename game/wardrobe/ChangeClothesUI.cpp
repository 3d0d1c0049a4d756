/*
 * Wires the wardrobe menu once at init: each part button gets a click that opens the same list
 * form with its own ItemType as the argument.
 */
#include "game/wardrobe/ChangeClothesUI.h"

#include <utility>

#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/wardrobe/ChangeSkin.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/uimanager/UIManager.h"

namespace game {

void ChangeClothesUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  using T = ChangeSkin::ItemType;
  if (sl::GameObject* close = Owner().FindChildRecursive("CloseBtn")) UIExtension::SetClick(*close, [this] { Close(); });
  // The texts are object names looked up in the layout, so they must match it as spelled,
  // "EaringBtn" included. A missing button is logged and skipped, and the others still work.
  const std::pair<const char*, T> parts[] = {{"HairBtn", T::Hair},         {"ClothesBtn", T::Clothes},
                                             {"EaringBtn", T::Earring},    {"NecklaceBtn", T::Necklace},
                                             {"SceneBtn", T::Scene},       {"Lighting", T::Lighting},
                                             {"Special", T::Special},      {"Suit", T::Suit}};
  for (const auto& [name, part] : parts) {
    sl::GameObject* button = Owner().FindChildRecursive(name);
    if (!button) {
      sl::Log::Error(std::string("ChangeClothesUI: the layout has no button ") + name + ".");
      continue;
    }
    // The part is copied into the handler because the click comes long after the loop and its
    // array are gone.
    UIExtension::SetClick(*button, [part = part] {
      if (sl::UIManager* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::ChangeClothesItemUI, std::any(part));
    });
  }
}

void ChangeClothesUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (sl::GameObject* panel = Owner().FindChildRecursive("SafePanel")) MakePanelSafe(panel->Transform());
}

}  // namespace game
