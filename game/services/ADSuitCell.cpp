/*
 * Shows one row of the ad-suit list in a scrolling cell that is reused for other rows. On each new
 * index the cell looks up its child objects if it has not yet, fetches the row, fills the texts
 * and the obtained mark, and starts loading the icon. The icon arrives later through a callback,
 * so the row held in `data` also serves to tell whether that answer is still wanted. The text and
 * state getters read back what the children show, not the row.
 */
#include "game/services/ADSuitCell.h"

#include "game/services/AdSuitSource.h"
#include "game/services/SuitCellUICellData.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/core/Log.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
constexpr int kIconPriority = 0;
}

void ADSuitCell::Prepare() {
  // The child search runs once for each cell. A child that is not found leaves its reference
  // empty, and each later use checks for that.
  if (isInit) return;
  isInit = true;
  if (sl::GameObject* go = Owner().FindChildRecursive("SuitItemIcon")) SuitItemIcon = go->GetComponent<sl::Image>();
  if (sl::GameObject* go = Owner().FindChildRecursive("Level")) Level = go->GetComponent<sl::Text>();
  if (sl::GameObject* go = Owner().FindChildRecursive("Message")) Message = go->GetComponent<sl::Text>();
  if (sl::GameObject* go = Owner().FindChildRecursive("GetObj")) GetObj = go;
}

void ADSuitCell::Clear() {
  // Dropping the row also makes an icon still loading for it miss its match, so it cannot appear
  // on the emptied cell.
  data.reset();
  if (sl::Text* t = Level.Get()) t->SetText("");
  if (sl::Text* t = Message.Get()) t->SetText("");
  if (sl::GameObject* mark = GetObj.Get()) mark->SetActive(false);
  if (sl::Image* icon = SuitItemIcon.Get()) icon->Owner().SetActive(false);
}

void ADSuitCell::ScrollCellIndex(int idx) {
  Prepare();
  Owner().SetName("Cell " + std::to_string(idx));
  ModuleComponent* modules = MainGame::Module();
  auto* cells = modules ? modules->GetModule<LoopCellModule>() : nullptr;
  std::shared_ptr<SuitCellUICellData> row = cells ? cells->GetADSuitCellData(idx) : nullptr;
  if (!row) {
    sl::Log::Warning("ADSuitCell: there is no ad-suit row " + std::to_string(idx) + ".");
    Clear();
    return;
  }
  // Has to be set before ShowIcon, which copies it to recognise its own request later.
  data = row;
  if (sl::Text* t = Level.Get()) t->SetText("好礼" + std::to_string(row->Level));
  if (sl::Text* t = Message.Get()) t->SetText(row->Message);
  const int held = AdSuitSource::Current().GetSuitLevelByType(row->type);
  // The mark covers every level up to the one held: with level 3 held, rows 1 to 3 are marked and
  // row 4 is not.
  if (sl::GameObject* mark = GetObj.Get()) mark->SetActive(held >= row->Level);
  ShowIcon(row->IconPath);
}

void ADSuitCell::ShowIcon(const std::string& iconPath) {
  sl::Image* icon = SuitItemIcon.Get();
  if (!icon) return;
  // Both an empty path and "0" mean the row has no icon. The object is hidden, and the next row
  // that has one shows it again.
  if (iconPath.empty() || iconPath == "0") {
    icon->Owner().SetActive(false);
    return;
  }
  icon->Owner().SetActive(true);
  sl::ResourceManager* resources = MainGame::Resource();
  if (!resources) return;
  const std::string asset = AssetUtility::GetUIAtlasSpriteAsset(iconPath);
  // The cell may be gone before the load ends, so the callback holds only a weak reference to it.
  sl::WeakRef<ADSuitCell> self(this);
  // Sharing ownership keeps the row alive while the load runs, so its address cannot be reused by
  // a new row and the pointer comparison stays reliable.
  auto wanted = data;
  resources->LoadAsset(asset, kIconPriority,
                       {[self, wanted](const std::string& path, std::shared_ptr<const sl::Asset>, double, const std::any&) {
                          ADSuitCell* cell = self.Get();
                          // A cell reused for another row meanwhile keeps that row's icon.
                          if (!cell || cell->data != wanted) return;
                          if (sl::Image* image = cell->SuitItemIcon.Get()) image->SetSprite(path);
                        },
                        [asset](const std::string&, sl::LoadResourceStatus, const std::string&, const std::any&) {
                          sl::Log::Warning("ADSuitCell: the suit icon " + asset + " is not there; the cell keeps its colour.");
                        }});
}

std::string ADSuitCell::LevelText() const {
  // Empty text stands for a missing label as well as for a cleared one.
  sl::Text* t = Level.Get();
  return t ? t->GetText() : std::string();
}

std::string ADSuitCell::MessageText() const {
  sl::Text* t = Message.Get();
  return t ? t->GetText() : std::string();
}

bool ADSuitCell::Obtained() const {
  sl::GameObject* mark = GetObj.Get();
  // A missing mark reads as not obtained.
  return mark && mark->ActiveSelf();
}

bool ADSuitCell::IconShown() const {
  sl::Image* icon = SuitItemIcon.Get();
  return icon && icon->Owner().ActiveSelf();
}

}  // namespace game
