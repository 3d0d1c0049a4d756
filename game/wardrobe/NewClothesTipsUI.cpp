/*
 * Shows the popup for a newly gained clothes item. OnInit looks up the form's parts and the
 * clothes module once and binds both buttons to Close; OnOpen relies on those pointers each time
 * to turn the id it is given into a message and an icon. The icon is loaded asynchronously, so it
 * may appear after the text.
 */
#include "game/wardrobe/NewClothesTipsUI.h"

#include "game/data/WardrobeRows.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void NewClothesTipsUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  if (ModuleComponent* modules = MainGame::Module()) changeClothesModule = modules->GetModule<ChangeClothesModule>();
  if (auto* go = Owner().FindChildRecursive("Message")) Message = go->GetComponent<sl::Text>();
  if (auto* go = Owner().FindChildRecursive("SuitItemIcon")) SuitItemIcon = go->GetComponent<sl::Image>();
  for (const char* name : {"OkBtn", "CloseBtn"}) {
    if (auto* go = Owner().FindChildRecursive(name)) UIExtension::SetClick(*go, [this] { Close(); });
  }
  MakeMask(Owner(), {}, 125);
}

void NewClothesTipsUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // The pointer form of any_cast gives null instead of throwing when the form is opened with
  // something other than an int; the id is then 0 and is looked up like any other.
  const int* boxed = std::any_cast<int>(&userData);
  id = boxed ? *boxed : 0;
  changeClothesPrototype = changeClothesModule ? changeClothesModule->GetSkinPrototype(id) : nullptr;
  if (!changeClothesPrototype) {
    sl::Log::Error("NewClothesTipsUI: there is no clothes item " + std::to_string(id) + ".");
    // Clears the text a previous opening may have left.
    if (Message) Message->SetText("");
    return;
  }
  // The item's describe text takes the place of {0} in kMessage.
  if (Message) Message->SetText(sl::Format(kMessage, {changeClothesPrototype->describe}));
  auto* resources = MainGame::Resource();
  if (!resources || !SuitItemIcon) return;
  std::weak_ptr<void> alive = LifeToken();
  resources->LoadAsset(AssetUtility::GetUIAtlasSpriteAsset(changeClothesPrototype->icon), 100,
                       {[this, alive](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
                          // The token is tested before SuitItemIcon, a member that must not be
                          // read after the form is destroyed.
                          if (!alive.expired() && SuitItemIcon) SuitItemIcon->SetSprite(name);
                        },
                        [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
                          sl::Log::Error(name);
                        }},
                       {}, alive);
}

std::string NewClothesTipsUI::MessageText() const { return Message ? Message->GetText() : std::string(); }

}  // namespace game
