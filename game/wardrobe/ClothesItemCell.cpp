/*
 * Fills one pooled wardrobe cell from the entry at its list index and keeps its worn mark current.
 * ScrollCellIndex sets the cell up on first use or after a return, fetches the entry and has
 * refreshData draw it, including the pieces and name the wear button will use. After that, skin
 * events move the mark through closeUsed until ScrollCellReturn ends the subscription. Icons
 * arrive later through callbacks, which check that the cell still exists and still wants that
 * picture.
 */
#include "game/wardrobe/ClothesItemCell.h"

#include <algorithm>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/data/WardrobeRows.h"
#include "game/reddot/RedDotItem.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "game/wardrobe/ChangeSkinBtn.h"
#include "game/wardrobe/ChangeSkinEvents.h"
#include "game/wardrobe/ClothesItemCellData.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// Colour channels run from 0 to 1, so the byte values are divided by 255: 205 becomes about 0.80.
const sl::Color kLockedTint{205 / 255.f, 169 / 255.f, 175 / 255.f, 1.f};

}  // namespace

ClothesItemCell::~ClothesItemCell() {
  // The subscription's callback holds a bare this pointer, so a cell destroyed without
  // ScrollCellReturn must still be removed from the pool here.
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
}

void ClothesItemCell::FindParts() {
  // The children are searched for only once. The flag outlives ScrollCellReturn, so a reused cell
  // keeps its references.
  if (found_) return;
  found_ = true;
  sl::GameObject& o = Owner();
  if (auto* go = o.FindChildRecursive("Name")) Name = go->GetComponent<sl::Text>();
  if (auto* go = o.FindChildRecursive("Icon")) Icon = go->GetComponent<sl::Image>();
  Lock = o.FindChildRecursive("Lock");
  if (auto* go = o.FindChildRecursive("Tip")) {
    Tip = go->GetComponent<sl::Text>();
    // The tip's parent is switched rather than the text, so its background appears and vanishes
    // with it.
    TipPanel = go->Parent();
  }
  if (auto* go = o.FindChildRecursive("ChangeBtn")) {
    ChangeSkinBtn* btn = go->GetComponent<ChangeSkinBtn>();
    // A layout without the component gets one here, so ChangeBtn is empty only when the child
    // itself is missing.
    if (!btn) btn = go->AddComponent<ChangeSkinBtn>();
    ChangeBtn = btn;
  }
  Used = o.FindChildRecursive("Used");
  RedDotItem* dot = o.GetComponent<RedDotItem>();
  RedDot = dot;
  if (ChangeSkinBtn* btn = ChangeBtn.Get()) btn->SetRedDotItem(dot);
}

void ClothesItemCell::Init() {
  FindParts();
  if (ModuleComponent* modules = MainGame::Module()) {
    LoopCellModule_ = modules->GetModule<LoopCellModule>();
    ChangeClothesModule_ = modules->GetModule<ChangeClothesModule>();
  }
  if (auto* store = MainGame::GetSvrData()) PlayerProfile_ = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Subscribe(SkinUsedEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { closeUsed(e); });
  }
  isInit = true;
}

void ClothesItemCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  id = idx;
  // True on first use and again after each ScrollCellReturn, which clears isInit so that the cell
  // subscribes anew.
  if (!isInit) Init();
  data = LoopCellModule_ ? LoopCellModule_->GetClothesItemCellData(idx) : nullptr;
  refreshData();
}

void ClothesItemCell::ScrollCellReturn() {
  if (sl::EventPool* pool = MainGame::Event()) pool->Unsubscribe(SkinUsedEventArgs::EventId(), this);
  isInit = false;
}

// Sets and expressions have no single value here and give an empty string, as does a missing
// player record.
std::string ClothesItemCell::WornValue(ChangeSkin::ItemType type) const {
  if (!PlayerProfile_) return {};
  switch (type) {
    case ChangeSkin::ItemType::Hair: return PlayerProfile_->GetStringValue(IdType::HairSkin);
    case ChangeSkin::ItemType::Clothes: return PlayerProfile_->GetStringValue(IdType::ClothesSkin);
    case ChangeSkin::ItemType::Earring: return PlayerProfile_->GetStringValue(IdType::EarringSkin);
    case ChangeSkin::ItemType::Necklace: return PlayerProfile_->GetStringValue(IdType::NecklaceSkin);
    case ChangeSkin::ItemType::Scene: return PlayerProfile_->GetStringValue(IdType::SceneSkin);
    case ChangeSkin::ItemType::Lighting: return PlayerProfile_->GetStringValue(IdType::LightingSkin);
    case ChangeSkin::ItemType::Special: return PlayerProfile_->GetStringValue(IdType::SpecialSkin);
    default: return {};
  }
}

void ClothesItemCell::SetUsed(bool used) {
  if (sl::GameObject* go = Used.Get()) go->SetActive(used);
}

void ClothesItemCell::closeUsed(const sl::GameEventArgs& e) {
  if (!data) return;
  // The cast relies on this handler being subscribed under SkinUsedEventArgs::EventId() alone.
  const std::string& skin = static_cast<const SkinUsedEventArgs&>(e).SkinName;
  using T = ChangeSkin::ItemType;
  if (data->type == T::Suit) {
    // The button announces a set by its own name, so a tap on any differently named item clears
    // this mark.
    SetUsed(data->changeClothesPlusPrototype && data->changeClothesPlusPrototype->Name == skin);
    return;
  }
  const ChangeClothesPrototype* row = data->changeClothesPrototype;
  if (!row) return;
  switch (data->type) {
    // Read after the wear: the part may have been taken off, and a second
    // tap on the light effect takes it off.
    case T::Earring:
    case T::Necklace:
    case T::Special:
    case T::Lighting: SetUsed(row->Name == WornValue(data->type)); break;
    // For the remaining parts the announced name decides: if "A" was marked and "B" is announced,
    // the cell of "A" loses its mark and the cell of "B" gains it.
    default: SetUsed(row->Name == skin); break;
  }
}

void ClothesItemCell::RefreshWorn() {
  if (data && data->type != ChangeSkin::ItemType::Suit && data->changeClothesPrototype)
    SetUsed(data->changeClothesPrototype->Name == WornValue(data->type));
}

void ClothesItemCell::refreshData() {
  FindParts();
  using T = ChangeSkin::ItemType;
  // A reused cell may still show the previous entry's mark, so it is cleared before any of the
  // early returns below.
  SetUsed(false);
  if (!data) {
    if (sl::Text* t = Name.Get()) t->SetText("");
    return;
  }
  const ChangeClothesPlusPrototype* set = data->type == T::Suit ? data->changeClothesPlusPrototype : nullptr;
  const ChangeClothesPrototype* row = data->type == T::Suit ? nullptr : data->changeClothesPrototype;
  // Past this point exactly one of set and row is non-null, which is why the choices below test
  // set and then use row unchecked.
  if (!set && !row) return;
  ChangeClothesModule* clothes = ChangeClothesModule_;
  ChangeSkinBtn* btn = ChangeBtn.Get();

  // 1. worn mark
  if (row) {
    SetUsed(row->Name == WornValue(data->type));
  } else if (clothes && !set->NameIdList.empty()) {
    // A set is worn only when every piece is. The test for an empty list matters because all_of is
    // true for no elements and would mark a set without pieces.
    SetUsed(std::all_of(set->NameIdList.begin(), set->NameIdList.end(),
                        [&](int piece) { return clothes->CheckSkinBeUsedById(piece); }));
  }
  // 2. red dot
  if (RedDotItem* dot = RedDot.Get()) {
    dot->Id = set ? set->Reddot : row->Reddot;
    dot->CheckState();
  }
  // 3. title
  if (sl::Text* t = Name.Get()) t->SetText(set ? set->Name : row->describe);
  // 4. unlocked, and the set's pieces in the set's order
  bool unlocked = false;
  std::string condition;
  if (set) {
    unlocked = clothes && std::all_of(set->NameIdList.begin(), set->NameIdList.end(),
                                      [&](int piece) { return clothes->CheckUnlockSkin(piece); });
    if (btn) {
      // Pieces of the set shown before would otherwise stay in the list and be worn along with the
      // new ones.
      btn->suitSkinDic.clear();
      for (int piece : set->NameIdList) {
        const ChangeClothesPrototype* pieceRow = clothes ? clothes->GetSkinPrototype(piece) : nullptr;
        auto type = pieceRow ? ChangeSkin::ParseItemType(pieceRow->Type) : std::nullopt;
        if (!pieceRow || !type) {
          sl::Log::Warning("ClothesItemCell: the set '" + set->Name + "' names clothes " + std::to_string(piece) +
                           ", which is not a wearable row; it is left out.");
          continue;
        }
        btn->suitSkinDic.emplace_back(pieceRow->Name, *type);
      }
    }
    condition = set->UnlockingConditions;
  } else {
    unlocked = clothes && clothes->CheckUnlockSkin(row->Id());
    condition = row->task;
  }
  // 5. wear button or lock tip
  if (sl::GameObject* lock = Lock.Get()) lock->SetActive(false);
  // The condition "0" makes an item wearable even when the unlock check says no.
  const bool wearable = condition == "0" || unlocked;
  if (sl::GameObject* panel = TipPanel.Get()) panel->SetActive(!wearable);
  if (btn) {
    btn->Owner().SetActive(wearable);
    // A set passes an empty skin name, since the button wears it from suitSkinDic and takes its
    // title from the data.
    if (wearable) btn->Set(row ? row->Name : std::string(), data->type, data);
  }
  if (!wearable && clothes) {
    if (auto tip = clothes->GetLockTip(condition)) {
      if (sl::Text* t = Tip.Get()) t->SetText(*tip);
    }
  }
  // 6. icon
  if (sl::Image* icon = Icon.Get()) icon->SetColor(unlocked ? sl::Color::White() : kLockedTint);
  LoadIcon(set ? set->icon : row->icon);
}

void ClothesItemCell::LoadIcon(const std::string& icon) {
  auto* resources = MainGame::Resource();
  if (!resources || icon.empty()) return;
  const std::string asset = AssetUtility::GetUIAtlasSpriteAsset(icon);
  // Remembers the latest request, because a reused cell can start a new load before an older one
  // has finished.
  wantedIcon_ = asset;
  std::weak_ptr<void> alive = LifeToken();
  resources->LoadAsset(
      asset, kIconPriority,
      {[this, alive, asset](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
         // The life token is tested first because wantedIcon_ belongs to the cell and must not be
         // read once it is gone. The second test drops late answers: if the cell asked for A and
         // then for B, A's arrival changes nothing.
         if (alive.expired() || wantedIcon_ != asset) return;
         if (sl::Image* image = Icon.Get()) image->SetSprite(name);
       },
       [this, alive, asset](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
         sl::Log::Error(name + "资源加载失败");
         // The failure is logged in any case, but only the icon still wanted turns red.
         if (alive.expired() || wantedIcon_ != asset) return;
         if (sl::Image* image = Icon.Get()) image->SetColor(sl::Color{1.f, 0.f, 0.f, 1.f});
       }},
      {}, alive);
}

bool ClothesItemCell::Worn() const {
  sl::GameObject* go = Used.Get();
  return go && go->ActiveSelf();
}

bool ClothesItemCell::Locked() const {
  sl::GameObject* panel = TipPanel.Get();
  return panel && panel->ActiveSelf();
}

std::string ClothesItemCell::Title() const {
  sl::Text* t = Name.Get();
  return t ? t->GetText() : std::string();
}

std::string ClothesItemCell::TipText() const {
  sl::Text* t = Tip.Get();
  return t ? t->GetText() : std::string();
}

}  // namespace game
