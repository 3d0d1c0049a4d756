/*
 * Carries out a tap on a wardrobe cell's wear button. The cell supplies the item through Set and,
 * for outfit sets, fills suitSkinDic; OnClick then branches on the item's part. Each branch
 * announces the name through a SkinUsedEventArgs event so the cells can move their worn marks, and
 * then calls the performer model or the stage's callbacks. Drag events are passed on to the
 * enclosing scroll list, and the isBtn flag they share with OnClick keeps a drag from counting as
 * a tap.
 */
#include "game/wardrobe/ChangeSkinBtn.h"

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/data/WardrobeRows.h"
#include "game/reddot/RedDotItem.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "game/wardrobe/ChangeSkinEvents.h"
#include "game/wardrobe/ClothesItemCellData.h"
#include "game/wardrobe/WardrobeStage.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

namespace {

void Announce(const std::string& name) {
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<SkinUsedEventArgs>(name));
}

PlayerProfile* Player() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

}  // namespace

void ChangeSkinBtn::SetRedDotItem(RedDotItem* item) { RedDotItem_ = item; }

void ChangeSkinBtn::Bind() {
  // Start calls Bind too, so the flag makes a second call do nothing.
  if (bound_) return;
  bound_ = true;
  UIExtension::SetClick(Owner(), [this] { OnClick(); });
}

sl::LoopScrollRect* ChangeSkinBtn::DragScorll() {
  // The list is looked up again when the weak reference is empty, either because nothing was found
  // yet or because the list is gone.
  if (sl::LoopScrollRect* list = DragScorll_.Get()) return list;
  DragScorll_ = Owner().GetComponentInParent<sl::LoopScrollRect>(true);
  return DragScorll_.Get();
}

void ChangeSkinBtn::OnBeginDrag(sl::PointerEventData& e) {
  // While this is set OnClick returns at once. OnDisable clears it as well, so a button hidden in
  // mid-drag does not go on ignoring taps.
  isBtn = true;
  if (sl::LoopScrollRect* list = DragScorll()) list->OnBeginDrag(e);
}
void ChangeSkinBtn::OnDrag(sl::PointerEventData& e) {
  if (sl::LoopScrollRect* list = DragScorll()) list->OnDrag(e);
}
void ChangeSkinBtn::OnEndDrag(sl::PointerEventData& e) {
  isBtn = false;
  if (sl::LoopScrollRect* list = DragScorll()) list->OnEndDrag(e);
}

void ChangeSkinBtn::Set(std::string skin, ChangeSkin::ItemType type, std::shared_ptr<ClothesItemCellData> cellData) {
  itemSkin_ = std::move(skin);
  itemType_ = type;
  data = std::move(cellData);
}

void ChangeSkinBtn::OnClick() {
  if (isBtn) return;
  if (RedDotItem* dot = RedDotItem_.Get()) dot->Click();
  ChangeSkin* model = ChangeSkin::changeSkin();
  WardrobeStage& stage = WardrobeStage::Current();
  if (itemType_ == ChangeSkin::ItemType::Suit) {
    const ChangeClothesPlusPrototype* set = data ? data->changeClothesPlusPrototype : nullptr;
    Announce(set ? set->Name : std::string());
    if (!model) {
      sl::Log::Warning("ChangeSkinBtn: there is no performer to wear the set on.");
      return;
    }
    // The pieces go on in the order refreshData stored them. Only the set's name has been
    // announced, not the names of the pieces.
    for (const auto& [skin, type] : suitSkinDic) model->Equip(skin, type);
    return;
  }
  if (itemType_ == ChangeSkin::ItemType::Lighting) {
    Announce(itemSkin_);
    // Without a player record the effect counts as not worn, so a tap shows it.
    PlayerProfile* player = Player();
    // The light already on is taken off by a second tap.
    const bool worn = player && player->GetStringValue(IdType::LightingSkin) == itemSkin_;
    // The name "0" stands for no light, so it takes the effect off whatever the record holds.
    if (worn || itemSkin_ == "0") {
      if (stage.RemoveLight) stage.RemoveLight();
    } else if (stage.ShowLight) {
      stage.ShowLight(itemSkin_);
    }
    return;
  }
  if (itemType_ == ChangeSkin::ItemType::Scene) {
    Announce(itemSkin_);
    if (stage.ChangeBG) stage.ChangeBG(itemSkin_);
    return;
  }
  Announce(itemSkin_);
  if (model) {
    model->Equip(itemSkin_, itemType_);
  } else {
    sl::Log::Warning("ChangeSkinBtn: there is no performer to wear '" + itemSkin_ + "'.");
  }
}

}  // namespace game
