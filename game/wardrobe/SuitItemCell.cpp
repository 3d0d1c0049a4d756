/*
 * Draws one suit's card and opens the detail form when it is tapped. OnInit binds the widgets and
 * the click handler, and RefreshData stores the suit type and fills the card from SuitUIModule and
 * the saved level. The drag handlers share the isBtn flag with OnClick, which is how a scroll
 * gesture is told apart from a tap.
 */
#include "game/wardrobe/SuitItemCell.h"

#include <any>

#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/wardrobe/SuitProfile.h"
#include "game/wardrobe/SuitText.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

void SuitItemCell::OnInit() {
  // RefreshData calls this on each redraw, so the guard keeps the lookups and the click handler to
  // a single setup.
  if (init_) return;
  init_ = true;
  sl::GameObject& o = Owner();
  auto text = [&](const char* name) -> sl::Text* {
    sl::GameObject* go = o.FindChildRecursive(name);
    return go ? go->GetComponent<sl::Text>() : nullptr;
  };
  Name = text("Name");
  Level = text("Level");
  Count = text("Count");
  NextLevelGet = text("NextLevelGet");
  if (auto* go = o.FindChildRecursive("Icon")) Icon = go->GetComponent<sl::Image>();
  if (auto* go = o.FindChildRecursive("DebrisSlider")) DebrisSlider = go->GetComponent<sl::Slider>();
  UIExtension::SetClick(o, [this] { OnClick(); });
}

void SuitItemCell::OnClick() {
  // The type is -1 until the first RefreshData, and a card without a suit opens nothing.
  if (isBtn || type < 0) return;
  // The type travels as a plain int because SuitCellUI::OnOpen reads it back with any_cast<int>;
  // another type would not be recognised.
  if (sl::UIManager* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::SuitCellUI, std::any(type));
}

void SuitItemCell::OnBeginDrag(sl::PointerEventData&) { isBtn = true; }
void SuitItemCell::OnDrag(sl::PointerEventData&) {}
// The flag drops only here, so a click is ignored if it arrives before the end of the drag, not
// after it.
void SuitItemCell::OnEndDrag(sl::PointerEventData&) { isBtn = false; }

void SuitItemCell::RefreshData(int suitType) {
  OnInit();
  type = suitType;
  ModuleComponent* modules = MainGame::Module();
  SuitUIModule* suits = modules ? modules->GetModule<SuitUIModule>() : nullptr;
  if (!suits) {
    sl::Log::Error("SuitItemCell: there is no suit module; the card stays empty.");
    return;
  }
  const int level = suitui::CurrentLevel(type);
  if (sl::Text* t = Name.Get()) t->SetText(suits->GetSuitNameByType(type));
  if (sl::Text* t = Level.Get()) t->SetText("等级" + std::to_string(level));
  suitui::LoadSuitIcon(Icon.Get(), suits->GetSuitIconByType(type, true), LifeToken());
  const std::string next = suits->GetSuitItemMessageByType(type, level + 1);
  // An empty text for the next level counts as having no next level. A level row therefore needs
  // its Describe text, or the card shows "max/max" and the highest-level message.
  const suitui::Progress p = suitui::ProgressOf(*suits, type, !next.empty());
  suitui::ShowProgress(DebrisSlider.Get(), Count.Get(), p);
  if (sl::Text* t = NextLevelGet.Get()) t->SetText(next.empty() ? std::string("已升到最高级") : "下一级：" + next);
}

std::string SuitItemCell::LevelText() const { return Level.Get() ? Level.Get()->GetText() : std::string(); }
std::string SuitItemCell::CountText() const { return Count.Get() ? Count.Get()->GetText() : std::string(); }
std::string SuitItemCell::NextLevelText() const {
  return NextLevelGet.Get() ? NextLevelGet.Get()->GetText() : std::string();
}
std::string SuitItemCell::NameText() const { return Name.Get() ? Name.Get()->GetText() : std::string(); }

}  // namespace game
