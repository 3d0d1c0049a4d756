#pragma once
// The four rows of the friends form, each showing one player record of the
// friends service: a friend (visit, and delete after a swipe to the left), a
// pending request (accept, refuse), a recommended player and the search
// result (apply). Pooled as "FriendListCell", "FriendReqListCell",
// "FriendRecommendCell" and "FriendSearchCell".
//
// Another player's record is shown as plain text: name escaped and capped,
// numbers in decimal. A cell asked for a row its list no longer has (a list
// shrank before the redraw) hides itself instead of reading past the end.
#include <string>

#include "game/data/PlayerProfile.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class FriendSystemComponent;

// What the four cells share: the labels of one player.
class FriendCellBase : public sl::IScrollCell {
 public:
  virtual ~FriendCellBase() = default;
  const PlayerProfile* Shown() const { return shown_ ? &friendInfo : nullptr; }

 protected:
  // Fills the labels from `p` (or hides the cell when `p` is null).
  void ShowPlayer(sl::GameObject& owner, const PlayerProfile* p);
  static FriendSystemComponent* Service();

  PlayerProfile friendInfo;
  bool shown_ = false;
};

class FriendListCell : public sl::Cloneable<FriendListCell, sl::Behaviour>,
                       public FriendCellBase,
                       public sl::IPointerDownHandler,
                       public sl::IPointerUpHandler,
                       public sl::IBeginDragHandler,
                       public sl::IDragHandler,
                       public sl::IEndDragHandler {
 public:
  // The slide that uncovers the delete button, and how long it takes.
  static constexpr float kOpenX = -136.f;
  static constexpr double kSlideSeconds = 0.5;
  static constexpr float kMinDragSeconds = 0.1f;

  FriendListCell() = default;
  FriendListCell(const FriendListCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "FriendListCell"; }
  void ScrollCellIndex(int idx) override;
  void ScrollCellReturn() override;

  // The gesture, in GUI coordinates (y downwards) and the frame time.
  void GestureDown(sl::Vec2 p);
  void GestureDrag(sl::Vec2 p, float frameSeconds);
  void GestureUp();
  bool DeleteShown() const;

  void OnPointerDown(sl::PointerEventData& e) override;
  void OnPointerUp(sl::PointerEventData& e) override;
  void OnBeginDrag(sl::PointerEventData& e) override;
  void OnDrag(sl::PointerEventData& e) override;
  void OnEndDrag(sl::PointerEventData& e) override;

  sl::Vec2 touchbegin{0, 0};
  sl::Vec2 touchend{0, 0};
  float timer = 0;

 private:
  void Slide(float x, bool showDelete);
  sl::GameObject* SlidePart() const;
  void ForwardToList(sl::PointerEventData& e, int phase);
  bool forwarding_ = false;
};

class FriendReqListCell : public sl::Cloneable<FriendReqListCell, sl::Component>, public FriendCellBase {
 public:
  FriendReqListCell() = default;
  FriendReqListCell(const FriendReqListCell& other) : Cloneable(other) {}
  std::string TypeName() const override { return "FriendReqListCell"; }
  void ScrollCellIndex(int idx) override;
};

class FriendRecommendCell : public sl::Cloneable<FriendRecommendCell, sl::Component>, public FriendCellBase {
 public:
  FriendRecommendCell() = default;
  FriendRecommendCell(const FriendRecommendCell& other) : Cloneable(other) {}
  std::string TypeName() const override { return "FriendRecommendCell"; }
  void ScrollCellIndex(int idx) override;
};

class FriendSearchCell : public sl::Cloneable<FriendSearchCell, sl::Component>, public FriendCellBase {
 public:
  FriendSearchCell() = default;
  FriendSearchCell(const FriendSearchCell& other) : Cloneable(other) {}
  std::string TypeName() const override { return "FriendSearchCell"; }
  void ScrollCellIndex(int idx) override;
};

}  // namespace game
