/*
 * Draws one level row of the suit detail list. The scroll list calls ScrollCellIndex with a
 * position; the cell fetches the entry that SuitCellUI::refreshData put at that position in
 * LoopCellModule and writes it to its widgets. Cells are reused for other positions, so a redraw
 * has to undo what the last entry left behind.
 */
#include "game/wardrobe/SuitCellUICell.h"

#include "game/services/SuitCellUICellData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/SuitText.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void SuitCellUICell::Bind() {
  // The widgets are looked up once per cell. The copy constructor does not copy isInit or the
  // references, so a cloned cell binds to its own children.
  if (isInit) return;
  isInit = true;
  sl::GameObject& o = Owner();
  if (auto* go = o.FindChildRecursive("Level")) Level = go->GetComponent<sl::Text>();
  if (auto* go = o.FindChildRecursive("Message")) Message = go->GetComponent<sl::Text>();
  if (auto* go = o.FindChildRecursive("SuitItemIcon")) SuitItemIcon = go->GetComponent<sl::Image>();
  GetObj = o.FindChildRecursive("GetObj");
}

void SuitCellUICell::ScrollCellIndex(int idx) {
  Bind();
  Owner().SetName("Cell " + std::to_string(idx));
  ModuleComponent* modules = MainGame::Module();
  LoopCellModule* cells = modules ? modules->GetModule<LoopCellModule>() : nullptr;
  data = cells ? cells->GetSuitCellUICellData(idx) : nullptr;
  if (!data) return;
  if (sl::Text* t = Level.Get()) t->SetText("等级" + std::to_string(data->Level));
  if (sl::Text* t = Message.Get()) t->SetText(data->Message);
  if (sl::Image* icon = SuitItemIcon.Get()) {
    const bool none = data->IconPath.empty() || data->IconPath == "0";
    // Set in both directions: a reused cell may have hidden its icon for an earlier level.
    icon->Owner().SetActive(!none);
    if (!none) suitui::LoadSuitIcon(icon, data->IconPath, LifeToken());
  }
  // With the suit at level 3, the rows of levels 1 to 3 show the mark and level 4 does not.
  if (sl::GameObject* mark = GetObj.Get()) mark->SetActive(suitui::CurrentLevel(data->type) >= data->Level);
}

bool SuitCellUICell::Reached() const {
  sl::GameObject* mark = GetObj.Get();
  return mark && mark->ActiveSelf();
}
std::string SuitCellUICell::LevelText() const { return Level.Get() ? Level.Get()->GetText() : std::string(); }
std::string SuitCellUICell::MessageText() const { return Message.Get() ? Message.Get()->GetText() : std::string(); }

}  // namespace game
