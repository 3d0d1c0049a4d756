#pragma once
// A card of the suit collection: the suit's name, level, icon and fragment
// progress ("4/10", or "max/max" at its highest level). A tap opens the
// suit's detail form; a tap that ends a drag does nothing.
//
// Layout (the card template "SuitItemCell"): "Name", "Level", "Count",
// "NextLevelGet", "Icon", "DebrisSlider" anywhere under the card, and a
// Button on the card.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"

namespace sl {
class Image;
class Slider;
class Text;
}  // namespace sl

namespace game {

class SuitUIModule;
class SuitProfile;

class SuitItemCell : public sl::Cloneable<SuitItemCell, sl::Behaviour>,
                     public sl::IBeginDragHandler,
                     public sl::IDragHandler,
                     public sl::IEndDragHandler {
 public:
  SuitItemCell() = default;
  SuitItemCell(const SuitItemCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "SuitItemCell"; }

  void OnInit();
  void RefreshData(int type);
  void OnClick();

  void OnBeginDrag(sl::PointerEventData& e) override;
  void OnDrag(sl::PointerEventData& e) override;
  void OnEndDrag(sl::PointerEventData& e) override;

  int SuitType() const { return type; }
  std::string LevelText() const;
  std::string CountText() const;
  std::string NextLevelText() const;
  std::string NameText() const;
  sl::Slider* Slider() const { return DebrisSlider.Get(); }

 private:
  sl::WeakRef<sl::Text> Name, Level, Count, NextLevelGet;
  sl::WeakRef<sl::Image> Icon;
  sl::WeakRef<sl::Slider> DebrisSlider;
  bool isBtn = false;
  bool init_ = false;
  int type = -1;
};

}  // namespace game
