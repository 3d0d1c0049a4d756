#pragma once
// The wear button inside a wardrobe cell. A tap wears the cell's item: a
// set piece by piece, a light effect (the one already on is taken off), a
// background, or a part of the performer. Drags that start on it scroll the
// list instead, and a tap that ends a drag wears nothing.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/wardrobe/ChangeSkin.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class ClothesItemCellData;
class RedDotItem;

class ChangeSkinBtn : public sl::Cloneable<ChangeSkinBtn, sl::Behaviour>,
                      public sl::IBeginDragHandler,
                      public sl::IDragHandler,
                      public sl::IEndDragHandler {
 public:
  ChangeSkinBtn() = default;
  ChangeSkinBtn(const ChangeSkinBtn& other) : Cloneable(other) {}

  std::string TypeName() const override { return "ChangeSkinBtn"; }

  void OnBeginDrag(sl::PointerEventData& e) override;
  void OnDrag(sl::PointerEventData& e) override;
  void OnEndDrag(sl::PointerEventData& e) override;

  // What the next tap wears (set by the cell each time it draws).
  void Set(std::string skin, ChangeSkin::ItemType type, std::shared_ptr<ClothesItemCellData> cellData);
  // The pieces of an outfit set in the set's order: (skin name, part).
  std::vector<std::pair<std::string, ChangeSkin::ItemType>> suitSkinDic;
  void SetRedDotItem(RedDotItem* item);

  void OnClick();
  // Binds the tap once (also done when the button starts).
  void Bind();

  const std::string& itemSkin() const { return itemSkin_; }
  ChangeSkin::ItemType itemType() const { return itemType_; }

 protected:
  void Start() override { Bind(); }
  void OnDisable() override { isBtn = false; }

 private:
  sl::LoopScrollRect* DragScorll();

  sl::WeakRef<RedDotItem> RedDotItem_;
  sl::WeakRef<sl::LoopScrollRect> DragScorll_;
  bool isBtn = false;
  bool bound_ = false;
  std::string itemSkin_;
  ChangeSkin::ItemType itemType_ = ChangeSkin::ItemType::Hair;
  std::shared_ptr<ClothesItemCellData> data;
};

}  // namespace game
