#pragma once
// Tells a tap on an upgrade cell from a drag of the strip: drags go on to the
// strip's recycling list (so dragging a cell scrolls the strip), and a tap
// that ends a drag does not upgrade.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class GetMoneyCell;

class GetMoneyCellDrag : public sl::Cloneable<GetMoneyCellDrag, sl::Behaviour>,
                         public sl::IBeginDragHandler,
                         public sl::IDragHandler,
                         public sl::IEndDragHandler {
 public:
  GetMoneyCellDrag() = default;
  GetMoneyCellDrag(const GetMoneyCellDrag& other) : Cloneable(other) {}

  void OnBeginDrag(sl::PointerEventData& e) override;
  void OnDrag(sl::PointerEventData& e) override;
  void OnEndDrag(sl::PointerEventData& e) override;
  // The tap: the upgrade unless it ends a drag.
  void OnTap();

  bool IsBtn() const { return isBtn; }
  // Binds the tap once (also done when the cell starts).
  void Bind();


 protected:
  void Start() override { Bind(); }
  void OnDisable() override { isBtn = false; }

 private:
  // The nearest recycling list above the cell (found again when the cell
  // has moved to another list).
  sl::LoopScrollRect* DragScorll();

  bool isBtn = false;
  bool bound_ = false;
  sl::WeakRef<sl::LoopScrollRect> dragScroll_;
};

}  // namespace game
