/*
 * Binds a reusable list row to the rank band at a given index. ScrollCellIndex fetches the band's
 * data, fills the texts and lock, and on the first successful bind hooks the button that opens the
 * band's own form with its level as user data.
 */
#include "game/review/AnnunciateReviewCell.h"

#include <any>

#include "game/review/AnnunciateCellData.h"
#include "game/review/ReviewModules.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {
void SetText(sl::GameObject& root, const char* name, const std::string& text) {
  sl::GameObject* go = root.FindChildRecursive(name);
  if (sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr) t->SetText(text);
}

// Replaces the first match only and returns the text unchanged when there is none.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}
}  // namespace

void AnnunciateReviewCell::ScrollCellIndex(int idx) {
  sl::GameObject& root = Owner();
  root.SetName("Cell " + std::to_string(idx));
  LoopCellModule* cells = ReviewModules::Cells();
  data = cells ? cells->GetAnnunciateCellData(idx) : nullptr;
  // Without data the row keeps its earlier texts, but a button hooked before does nothing, since
  // its handler tests data. The hook flag also stays unset, so a later bind can still add the
  // click.
  if (!data) return;
  SetText(root, "Name", data->Name);
  SetText(root, "Count", std::to_string(data->UnLockEndsCount) + "/" + std::to_string(data->AllEndsCount));
  sl::GameObject* lock = root.FindChildRecursive("Lock");
  if (lock) lock->SetActive(data->Lock);
  if (data->Lock) SetText(root, "Tip", Replace("提升至{0}段位后解锁", "{0}", data->NextName));
  if (!isInit) {
    if (sl::GameObject* go = root.FindChildRecursive("GoBtn")) {
      // Reads the data member when clicked, not when hooked, so a row rebound from one band to
      // another opens the band it shows now.
      UIExtension::AddClick(*go, [this] {
        auto* ui = MainGame::IsBound() ? MainGame::UI() : nullptr;
        if (ui && data) UIExtension::OpenUIForm(*ui, UIType::CareerReviewUI1, std::any(data->level));
      });
    }
    isInit = true;
  }
}

}  // namespace game
