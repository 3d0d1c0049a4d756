#pragma once
// One section node of an ending tree: a story section on the story map or a
// schedule section in a works tree (and, where a layout places them, the
// ending nodes of either). It shows the section's name, how many of its good
// endings were reached and whether it is open; a click on an open node
// replays the section (story: review mode; schedule: an uncounted run). A
// locked node refuses the click itself, whatever covers its face.
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class AVGProfile;
class ScheduleProfile;
class SecConfigPrototype;
class ScheduleChapConfigPrototype;

enum class SecType : int {
  None = 0,
  Sec = 1,
  SecEnd = 2,
  FinalEnd = 3,
  schedule = 4,
  scheduleEnd = 5,
  scheduleFinalEnd = 6,
};

class SecCell : public sl::Cloneable<SecCell, sl::Behaviour> {
 public:
  // The node's size in the layout; the content check keeps nodes apart by it.
  static constexpr float kWidth = 240.f;
  static constexpr float kHeight = 96.f;

  // What a final-ending node hands to the ending change form.
  struct ChangeSchEndData {
    int SchId = 0;
    int PointId = 0;
    sl::WeakRef<sl::GameObject> ChooseFinalEnd;
    std::function<void()> refreshEndChoose;
  };

  SecCell() = default;
  SecCell(const SecCell& other)
      : Cloneable(other), FirstId(other.FirstId), SecondId(other.SecondId), ThirdId(other.ThirdId), type(other.type) {}

  int FirstId = 0;
  int SecondId = 0;
  int ThirdId = 0;
  SecType type = SecType::None;
  std::function<void()> refreshEndChoose;

  void OnInit();
  // Records given here (tests) take the place of the store's.
  void Bind(const AVGProfile* avg, const ScheduleProfile* schedule);
  void RefreshData();
  void CanCelTask();
  // The node's click: refused (and logged) while the node is locked.
  void OnClick();
  // Locked as the node shows it: a story section not unlocked, a schedule
  // section not finished, an ending not reached.
  bool Locked() const;
  bool MarkerShown() const;
  const std::string& Task() const { return task; }
  std::string TitleText() const;
  std::string MessageText() const;

 protected:
  void Update() override;

 private:
  void initData();
  void refreshAVGData(int nowPlotId, int nowSecId);
  bool TipOf(const std::vector<int>& ids, const std::vector<std::string>& tips);
  sl::GameObject* Child(const char* name) const;

  sl::GameObject* UnLock = nullptr;
  sl::GameObject* Lock = nullptr;
  sl::Text* Title = nullptr;
  sl::Text* Message = nullptr;
  sl::GameObject* isIn = nullptr;
  sl::GameObject* ChooseFinalEnd = nullptr;
  const SecConfigPrototype* secConfigPrototype = nullptr;
  const ScheduleChapConfigPrototype* scheduleChapConfigPrototype = nullptr;
  const AVGProfile* AVGProfile_ = nullptr;
  const ScheduleProfile* ScheduleProfile_ = nullptr;
  bool bound_ = false;
  bool clickBound_ = false;
  std::string task;
  // The marker's swing: its place, where it heads and how fast.
  float baseY_ = 0.f;
  float targetY_ = 0.f;
  bool swinging_ = false;
};

}  // namespace game
