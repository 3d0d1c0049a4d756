#pragma once
// One section of an unfolded schedule row: "第N节", its good endings as full
// and blank stars, and a lock until the section was reached. A click replays
// the section uncounted; a drag that starts on it scrolls the list instead.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace sl {
class GameObject;
class LoopScrollRect;
}  // namespace sl

namespace game {

class ACEndCell : public sl::Cloneable<ACEndCell, sl::Behaviour>,
                  public sl::IBeginDragHandler,
                  public sl::IDragHandler,
                  public sl::IEndDragHandler {
 public:
  ACEndCell() = default;
  ACEndCell(const ACEndCell& other) : Cloneable(other) {}

  int SchId = 0;
  int SecId = 0;
  int id = 0;

  void RefreshData();
  void OnClick();
  bool Locked() const;
  int FullStars() const { return full_; }
  int BlankStars() const { return blank_; }
  sl::LoopScrollRect* DragScroll() const { return DragScorll; }

  void OnBeginDrag(sl::PointerEventData& e) override;
  void OnDrag(sl::PointerEventData& e) override;
  void OnEndDrag(sl::PointerEventData& e) override;

 private:
  std::vector<sl::GameObject*> StarBlankCellList;
  std::vector<sl::GameObject*> StarFullCellList;
  sl::LoopScrollRect* DragScorll = nullptr;
  bool isBtn = false;
  bool isInit = false;
  int full_ = 0;
  int blank_ = 0;
};

}  // namespace game
