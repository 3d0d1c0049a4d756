#pragma once
// One choice or end point of an ending tree (a story chapter's map or a
// schedule's works tree): lit when one of its points was reached — by an
// unlocked story point on the story map, by a paid-out schedule run in the
// works trees. The placing code sets the fields, then OnInit, then
// RefreshData whenever the tree is refreshed.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class AVGProfile;
class ScheduleProfile;

class ReviewPointCell : public sl::Cloneable<ReviewPointCell, sl::Behaviour> {
 public:
  static constexpr float kDefaultWidth = 208.f;
  static constexpr float kChoiceHeight = 72.f;
  // The end node's size in the layout; the content check keeps nodes apart by it.
  static constexpr float kEndWidth = 180.f;
  static constexpr float kEndHeight = 72.f;

  ReviewPointCell() = default;
  ReviewPointCell(const ReviewPointCell& other)
      : Cloneable(other), tips(other.tips), pointId(other.pointId), bIsChoise(other.bIsChoise),
        bIsMainPlot(other.bIsMainPlot), width(other.width) {}

  std::string tips;
  std::vector<int> pointId;
  bool bIsChoise = false;
  bool bIsMainPlot = false;
  float width = kDefaultWidth;

  // Finds the looks by their child names and binds the records of the store;
  // records given here (tests, other trees) take their place.
  void OnInit();
  void Bind(const AVGProfile* avg, const ScheduleProfile* schedule);
  void RefreshData();
  bool Unlocked() const;

 private:
  sl::GameObject* Child(const char* name) const;

  sl::GameObject* ChoisePoint = nullptr;
  sl::GameObject* EndPoint = nullptr;
  sl::GameObject* ChoiseLock = nullptr;
  sl::GameObject* ChoiseUnLock = nullptr;
  sl::GameObject* EndLock = nullptr;
  sl::GameObject* EndUnLock = nullptr;
  sl::Text* ChoiseTips = nullptr;
  sl::Text* EndTips = nullptr;
  const AVGProfile* avgprofile = nullptr;
  const ScheduleProfile* scheduleprofile = nullptr;
};

}  // namespace game
