#pragma once
// On a list cell that takes taps: drags that start on the cell still scroll
// the vertical recycling list the cell sits in (the object three levels up:
// list / Viewport / Content / cell). Found when the component starts; with
// no such list the drags are ignored. It also registers a click action that
// does nothing, so a tap on the cell goes through the click hook (which
// closes the tutorial step on screen) like any button.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class UIDrageScrollView : public sl::Cloneable<UIDrageScrollView, sl::Behaviour>,
                          public sl::IBeginDragHandler,
                          public sl::IDragHandler,
                          public sl::IEndDragHandler {
 public:
  UIDrageScrollView() = default;
  UIDrageScrollView(const UIDrageScrollView& other) : Cloneable(other) {}

  std::string TypeName() const override { return "UIDrageScrollView"; }

  void OnBeginDrag(sl::PointerEventData& e) override;
  void OnDrag(sl::PointerEventData& e) override;
  void OnEndDrag(sl::PointerEventData& e) override;

  sl::LoopScrollRect* DragScorll() const { return dragScorll_.Get(); }
  bool isBtn = false;

 protected:
  void Start() override;
  void OnDisable() override { isBtn = false; }

 private:
  sl::WeakRef<sl::LoopScrollRect> dragScorll_;
};

}  // namespace game
