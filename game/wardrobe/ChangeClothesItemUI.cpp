/*
 * Shows the wardrobe items of one part as a scrolling list. OnOpen works out the part and calls
 * Build, which turns the clothes module's rows into cell records, puts unlocked ones ahead of
 * locked ones, stores them in the shared registry and refills the scroll list with their count.
 * Registry order is display order, because cells fetch their records by position. While the
 * lighting part is open, OnUpdate watches the player's stored light and refreshes the worn marks
 * when it changes.
 */
#include "game/wardrobe/ChangeClothesItemUI.h"

#include <algorithm>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/data/WardrobeRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "game/wardrobe/ClothesItemCell.h"
#include "game/wardrobe/ClothesItemCellData.h"
#include "game/wardrobe/WardrobeCellSource.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

const char* PartTitle(ChangeSkin::ItemType type) {
  switch (type) {
    case ChangeSkin::ItemType::Hair: return "发型";
    case ChangeSkin::ItemType::Clothes: return "服装";
    case ChangeSkin::ItemType::Earring: return "耳饰";
    case ChangeSkin::ItemType::Necklace: return "项链";
    case ChangeSkin::ItemType::Scene: return "场景";
    case ChangeSkin::ItemType::Lighting: return "光效";
    case ChangeSkin::ItemType::Suit: return "套装";
    case ChangeSkin::ItemType::Special: return "特殊";
    // Parts without a title here, such as Expression, show an empty one.
    default: return "";
  }
}

}  // namespace

// Accepts the enum itself or an int from 0 up to Expression. Anything else, such as -1 or an empty
// any, gives nullopt, and OnOpen then falls back to the hair.
std::optional<ChangeSkin::ItemType> ChangeClothesItemUI::PartOf(const std::any& userData) {
  if (const auto* t = std::any_cast<ChangeSkin::ItemType>(&userData)) return *t;
  if (const auto* i = std::any_cast<int>(&userData)) {
    if (*i >= 0 && *i <= static_cast<int>(ChangeSkin::ItemType::Expression)) return static_cast<ChangeSkin::ItemType>(*i);
  }
  return std::nullopt;
}

void ChangeClothesItemUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  if (ModuleComponent* modules = MainGame::Module()) {
    ChangeClothesModule_ = modules->GetModule<ChangeClothesModule>();
    LoopCellModule_ = modules->GetModule<LoopCellModule>();
  }
  if (sl::GameObject* close = Owner().FindChildRecursive("CloseBtn")) UIExtension::SetClick(*close, [this] { Close(); });
  if (sl::GameObject* go = Owner().FindChildRecursive("scrollRect")) scrollRect = go->GetComponent<sl::LoopScrollRect>();
  if (!scrollRect) sl::Log::Error("ChangeClothesItemUI: the layout has no list scrollRect.");
  // A source the list already has is kept.
  if (scrollRect && !scrollRect->CellSource()) scrollRect->SetCellSource(MakeWardrobeCellSource());
  // A tap beside the panel closes the list; the performer stays in view.
  MakeMask(Owner(), [this] { Close(); }, 0);
}

void ChangeClothesItemUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (sl::GameObject* panel = Owner().FindChildRecursive("SafePanel")) MakePanelSafe(panel->Transform());
  auto part = PartOf(userData);
  if (!part) sl::Log::Error("ChangeClothesItemUI: opened without a part; the hair is shown.");
  type = part.value_or(ChangeSkin::ItemType::Hair);
  if (sl::GameObject* title = Owner().FindChildRecursive("Title")) {
    if (auto* text = title->GetComponent<sl::Text>()) text->SetText(PartTitle(type));
  }
  Build();
}

void ChangeClothesItemUI::Build() {
  using T = ChangeSkin::ItemType;
  struct Entry {
    int key;
    std::shared_ptr<ClothesItemCellData> data;
  };
  std::vector<Entry> free, shut;
  ChangeClothesModule* clothes = ChangeClothesModule_;
  if (!clothes) sl::Log::Error("ChangeClothesItemUI: there is no clothes module; the list is empty.");
  if (clothes && type == T::Suit) {
    for (const ChangeClothesPlusPrototype* set : clothes->GetSuitPrototypes()) {
      auto data = std::make_shared<ClothesItemCellData>();
      // The record holds a plain pointer to the module's row, so the row must stay alive as long
      // as the record is in the registry.
      data->changeClothesPlusPrototype = set;
      data->type = type;
      // A set is open when its condition is "0" or when every skin in it is unlocked. The empty
      // check matters because all_of is true for an empty list: without it, a set with no skins
      // and another condition would count as open.
      const bool open = set->UnlockingConditions == "0" ||
                        (!set->NameIdList.empty() && std::all_of(set->NameIdList.begin(), set->NameIdList.end(),
                                                                 [&](int id) { return clothes->CheckUnlockSkin(id); }));
      (open ? free : shut).push_back({set->sort, std::move(data)});
    }
  } else if (clothes && type != T::Expression) {
    // Expression never gets here, so its list stays empty. A single item is open when its task is
    // "0" or its own id is unlocked.
    for (const ChangeClothesPrototype* row : clothes->GetPrototypes(static_cast<int>(type))) {
      auto data = std::make_shared<ClothesItemCellData>();
      data->changeClothesPrototype = row;
      data->type = type;
      const bool open = row->task == "0" || clothes->CheckUnlockSkin(row->Id());
      (open ? free : shut).push_back({row->Sort, std::move(data)});
    }
  }
  // Each group is sorted by itself and equal keys keep the module's order. Open items with keys 3
  // and 1 and a locked one with key 2 come out as 1, 3, 2: the locked item stays last despite its
  // lower key.
  auto byKey = [](const Entry& a, const Entry& b) { return a.key < b.key; };
  std::stable_sort(free.begin(), free.end(), byKey);
  std::stable_sort(shut.begin(), shut.end(), byKey);
  count_ = 0;
  if (LoopCellModule_) {
    // Clearing first drops the records of the part shown before; otherwise the new rows would
    // follow the old ones and positions would no longer match.
    LoopCellModule_->ClearClothesItemCellDataList();
    for (auto* group : {&free, &shut}) {
      for (Entry& e : *group) {
        // Hands the reference over to the registry; the local entry is empty afterwards.
        LoopCellModule_->AddClothesItemCellData(std::move(e.data));
        ++count_;
      }
    }
  } else {
    sl::Log::Error("ChangeClothesItemUI: there is no list-cell registry; the list is empty.");
  }
  if (scrollRect) {
    // Runs after the registry is filled, since the cells created by the refill look up their
    // records there. Old cells go first, then the new count is set, then filling starts at the
    // top. With count 0 this leaves an empty list.
    scrollRect->ClearCells();
    scrollRect->SetTotalCount(count_);
    scrollRect->RefillCells(0);
  }
}

void ChangeClothesItemUI::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (type != ChangeSkin::ItemType::Lighting || !scrollRect) return;
  // A light effect is kept only once it has loaded, after its tap was
  // announced; the marks follow the record, so a removed effect never shows
  // as worn and a shown one is marked once it is on.
  auto* store = MainGame::GetSvrData();
  // Without a store or a profile the light reads as an empty string, which is compared like any
  // other value.
  auto* player = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  const std::string light = player ? player->GetStringValue(IdType::LightingSkin) : std::string();
  // The record is read on every update, but the cells are walked only when its value differs from
  // the last one seen.
  if (light == shownLight_) return;
  shownLight_ = light;
  // Walks just the cells bound at the moment, skipping null ones and those without a
  // ClothesItemCell. Only the marks are refreshed, so the list is not rebuilt.
  for (const auto& [idx, cell] : scrollRect->BoundCells()) {
    if (auto* c = cell ? cell->GetComponent<ClothesItemCell>() : nullptr) c->RefreshWorn();
  }
}

void ChangeClothesItemUI::OnClose(bool isShutdown, const std::any& userData) {
  // The cells are released before the base class closes the form; the next OnOpen fills the list
  // anew through Build.
  if (scrollRect) scrollRect->ClearCells();
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
