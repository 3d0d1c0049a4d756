/*
 * Fills the pooled rows of the friend, request, recommendation and search lists and sends their
 * button taps to FriendSystemComponent. Each ScrollCellIndex picks a profile, lets ShowPlayer copy
 * and draw it, and binds the buttons only if there was one. The friend row also reads drags: the
 * pointer handlers feed the gesture methods, which slide the row open or closed through Slide, and
 * pass the same drag to the enclosing list. A touchbegin of (0, 0) stands for no press.
 */
#include "game/social/FriendCells.h"

#include <algorithm>

#include "game/data/IdType.h"
#include "game/shell/MainGame.h"
#include "game/shell/TimeComponent.h"
#include "game/social/FriendSystemComponent.h"
#include "game/social/SocialUIKit.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

FriendSystemComponent* FriendCellBase::Service() { return MainGame::FriendSystem(); }

// Keeps a copy in friendInfo, so the row does not depend on the list entry afterwards. Null hides
// the row and leaves the old friendInfo in place, so callers must check shown_ before using it.
void FriendCellBase::ShowPlayer(sl::GameObject& owner, const PlayerProfile* p) {
  shown_ = p != nullptr;
  if (!p) {
    // A row its list no longer has: nothing to show.
    owner.SetActive(false);
    return;
  }
  owner.SetActive(true);
  friendInfo = *p;
  social::SetText(owner, "playerName", social::ForeignName(friendInfo));
  social::SetText(owner, "playerid", "玩家ID: " + std::to_string(FriendSystemComponent::UidOf(friendInfo)));
  social::SetText(owner, "playerPopNum", "人气值: " + std::to_string(friendInfo.GetIntValue(IdType::PopularityNum)));
  std::string last;
  // The text stays empty when there is no clock, and also for a login time in the future.
  if (auto* clock = MainGame::Time()) last = clock->GetTimeInterval(friendInfo.GetLongValue(IdType::LastLoginTime));
  social::SetText(owner, "playerlastLoginTime", last);
}

namespace {

// The entry at idx of a list, or null when the list has no such entry.
const PlayerProfile* At(const std::vector<PlayerProfile>& list, int idx) {
  // The sign is tested before the cast, which would turn -1 into a huge index. The returned
  // pointer leads into the list itself and holds only until that list changes; ShowPlayer copies
  // from it at once.
  if (idx < 0 || static_cast<size_t>(idx) >= list.size()) {
    sl::Log::Warning("FriendInfoUIPanel: the list has no entry " + std::to_string(idx) + " (it holds " +
                     std::to_string(list.size()) + "); the row is hidden.");
    return nullptr;
  }
  return &list[static_cast<size_t>(idx)];
}

}  // namespace

// ---------------------------------------------------------------- friends

void FriendListCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  FriendSystemComponent* fs = Service();
  ShowPlayer(Owner(), fs ? At(fs->GetFriendInfo(), idx) : nullptr);
  // A recycled row starts closed.
  touchbegin = touchend = {0, 0};
  timer = 0;
  if (sl::GameObject* part = SlidePart()) {
    // A slide still running from the row's previous use would move the part again after the reset,
    // so it is stopped first.
    if (auto* tweens = sl::tween::ManagerOf(this)) tweens->KillTweens(&part->Transform());
    part->Transform().SetAnchoredPosition({0, part->Transform().AnchoredPosition().y});
  }
  sl::GameObject* del = social::Child(Owner(), "delBtn");
  social::SetActive(del, false);
  if (!shown_) return;
  const int uid = FriendSystemComponent::UidOf(friendInfo);
  // This handler reads friendInfo at the time of the tap, hence the second look at shown_; the
  // delete handler carries the uid it was bound with.
  social::Bind(social::Child(Owner(), "visitBtn"), [this] {
    if (FriendSystemComponent* s = Service(); s && shown_) s->VisitFriend(friendInfo);
  });
  social::Bind(del, [uid] {
    if (FriendSystemComponent* s = Service()) s->DelFriend(uid);
  });
}

void FriendListCell::ScrollCellReturn() {
  touchbegin = touchend = {0, 0};
  timer = 0;
}

sl::GameObject* FriendListCell::SlidePart() const { return social::Child(Owner(), "Slide"); }

bool FriendListCell::DeleteShown() const {
  sl::GameObject* del = social::Child(Owner(), "delBtn");
  return del && del->ActiveSelf();
}

// The delete button switches at once, while the part glides to x at its present height. A running
// slide is ended first so that two do not pull at the same part; with no tween manager the part
// jumps to its place.
void FriendListCell::Slide(float x, bool showDelete) {
  social::SetActive(social::Child(Owner(), "delBtn"), showDelete);
  sl::GameObject* part = SlidePart();
  if (!part) return;
  sl::RectTransform& rt = part->Transform();
  sl::Vec2 end{x, rt.AnchoredPosition().y};
  if (auto* tweens = sl::tween::ManagerOf(this)) {
    tweens->KillTweens(&rt);
    sl::tween::AnchorMove(&rt, end, kSlideSeconds);
  } else {
    rt.SetAnchoredPosition(end);
  }
}

void FriendListCell::GestureDown(sl::Vec2 p) { touchbegin = p; }

// Adds up frame time over the drag events and judges the direction only after kMinDragSeconds, so
// a brief twitch does not move the row.
void FriendListCell::GestureDrag(sl::Vec2 p, float frameSeconds) {
  touchend = p;
  timer += frameSeconds;
  if (timer < kMinDragSeconds) return;
  // Here y grows downwards: a finger going from screen height 500 to 485 goes from -500 to -485, a
  // difference of 15, which closes the row and resets the gesture.
  if (p.y - touchbegin.y > 10) {
    touchbegin = touchend = {0, 0};
    timer = 0;
    Slide(0, false);
    return;
  }
  const float dx = touchbegin.x - touchend.x;
  const float dy = touchbegin.y - touchend.y;
  // True for a drag to the left that outweighs the vertical part shifted by 80. A level drag of
  // 100 gives dx 100 and dy 0, and -100 < 80 < 100 opens the row; one of 60 fails, as 80 is not
  // below 60.
  if (-dx < dy + 80 && dy + 80 < dx) {
    Slide(kOpenX, true);
  } else if (dx + 80 < dy && dy < -80 - dx) {
    // The mirror case to the right: dx -100 and dy 0 give -20 < 0 < 20, which closes the row.
    Slide(0, false);
  }
}

// Clears the gesture only; the row stays open or closed as the last Slide left it.
void FriendListCell::GestureUp() {
  touchbegin = touchend = {0, 0};
  timer = 0;
}

namespace {

// Screen points (y up) as the gesture reads them (y down); only differences
// and signs matter to it.
sl::Vec2 Gui(sl::Vec2 screen) { return {screen.x, -screen.y}; }

float FrameSeconds() {
  sl::Runtime* rt = MainGame::Runtime();
  // Without a runtime, a frame is taken as a sixtieth of a second, so the drag timer still
  // advances.
  return rt ? static_cast<float>(rt->clock().DeltaTime()) : 1.f / 60.f;
}

}  // namespace

// Hands the drag to the nearest list above the row; phase 0 is begin, 1 is move and 2 is end.
// Direction is not tested here. The forwarding_ flag makes sure the list gets a move or an end
// only after a begin.
void FriendListCell::ForwardToList(sl::PointerEventData& e, int phase) {
  // A drag that is mostly up or down scrolls the list as well.
  sl::GameObject* p = Owner().Parent();
  sl::LoopScrollRect* list = nullptr;
  while (p && !(list = p->GetComponent<sl::LoopScrollRect>())) p = p->Parent();
  if (!list) return;
  if (phase == 0) {
    list->OnBeginDrag(e);
    forwarding_ = true;
  } else if (phase == 1 && forwarding_) {
    list->OnDrag(e);
  } else if (phase == 2 && forwarding_) {
    list->OnEndDrag(e);
    forwarding_ = false;
  }
}

void FriendListCell::OnPointerDown(sl::PointerEventData& e) { GestureDown(Gui(e.position)); }
void FriendListCell::OnPointerUp(sl::PointerEventData&) { GestureUp(); }
void FriendListCell::OnBeginDrag(sl::PointerEventData& e) {
  // With no press on record, the drag starts from where the pointer went down, not from where the
  // drag was noticed.
  if (touchbegin.x == 0 && touchbegin.y == 0) GestureDown(Gui(e.pressPosition));
  ForwardToList(e, 0);
}
void FriendListCell::OnDrag(sl::PointerEventData& e) {
  GestureDrag(Gui(e.position), FrameSeconds());
  ForwardToList(e, 1);
}
void FriendListCell::OnEndDrag(sl::PointerEventData& e) {
  ForwardToList(e, 2);
  // OnPointerUp clears the gesture too; doing it twice changes nothing.
  GestureUp();
}

// ---------------------------------------------------------------- requests

void FriendReqListCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  FriendSystemComponent* fs = Service();
  ShowPlayer(Owner(), fs ? At(fs->GetApplyFriendInfo(), idx) : nullptr);
  if (!shown_) return;
  const int uid = FriendSystemComponent::UidOf(friendInfo);
  // The handler carries the uid by value, so a tap acts on the player this row was bound to.
  social::Bind(social::Child(Owner(), "agreeBtn"), [uid] {
    if (FriendSystemComponent* s = Service()) s->AgreeFriendApply(uid);
  });
  social::Bind(social::Child(Owner(), "refuseBtn"), [uid] {
    if (FriendSystemComponent* s = Service()) s->RefuseFriendApply(uid);
  });
}

// ---------------------------------------------------------------- add friend

void FriendRecommendCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  FriendSystemComponent* fs = Service();
  ShowPlayer(Owner(), fs ? At(fs->GettRecommendFriendInfo(), idx) : nullptr);
  if (!shown_ || !fs) return;
  const int uid = FriendSystemComponent::UidOf(friendInfo);
  sl::GameObject* apply = social::Child(Owner(), "applyBtn");
  const auto& applied = fs->GetApplyFriendSucList();
  if (std::find(applied.begin(), applied.end(), uid) != applied.end()) {
    // A reused row may still carry the handler of another player, so it is removed as well as the
    // button being disabled.
    if (apply) UIExtension::RemoveEventTrigger(*apply);
    social::SetClickable(apply, false);
    return;
  }
  // Undoes the disabled state that a reused row may have from an earlier player.
  social::SetClickable(apply, true);
  social::Bind(apply, [uid] {
    if (FriendSystemComponent* s = Service()) s->ApplyFriend(uid);
  });
}

void FriendSearchCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  FriendSystemComponent* fs = Service();
  // There is one search result at most, and idx serves only the row's name, so any index shows
  // that same player.
  const PlayerProfile* p = fs && fs->GetSearchPlayerInfo() ? &*fs->GetSearchPlayerInfo() : nullptr;
  ShowPlayer(Owner(), p);
  if (!shown_) return;
  const int uid = FriendSystemComponent::UidOf(friendInfo);
  sl::GameObject* apply = social::Child(Owner(), "applyBtn");
  social::SetClickable(apply, true);
  social::Bind(apply, [uid] {
    if (FriendSystemComponent* s = Service()) s->ApplyFriend(uid);
  });
}

}  // namespace game
