#pragma once
// Plays a schedule run of every kind but the NPC kind: the start card, the
// current talk line, the point's emoji and item formulas, the options (each
// enabled by its check), the automatic branches, the talk log and the quit
// dialog. The run itself lives in ScheduleModule; this form draws it and
// hands the section end to the end forms.
#include <any>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class ScheduleModule;
class SchedulePointConfigPrototype;
class ScheduleEndPointEventArgs;

class SchedulePlayUIPanel : public sl::Cloneable<SchedulePlayUIPanel, UGUIForm> {
 public:
  SchedulePlayUIPanel() = default;
  SchedulePlayUIPanel(const SchedulePlayUIPanel& other) : Cloneable(other) {}
  ~SchedulePlayUIPanel() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void showpoint();
  void ClickUI_OnClick();
  void choiceBtnClickFunc(int k);
  void reviewBtn_Onclick();
  void returnBtn_Onclick();
  void scheduleend(const ScheduleEndPointEventArgs& e);

  // The value a check tests: the player's attribute when the id is an
  // IdType member, else the plot item count.
  static int CheckValue(int id);
  // A check formula with "{0}" filled; a formula that fails is logged and false.
  static bool Check(const std::string& formula, int value);
  // The point's item formulas applied to the plot item bag.
  static void changePropNum(const SchedulePointConfigPrototype& point);

  IdType ScheduleType() const { return scheduleType; }
  int CurFloor() const { return curfloor; }
  bool OptionsShown() const;
  // The continue button stands in for an automatic choice that found no way.
  bool AutoFallback() const { return autoFallback_; }

 private:
  void Subscribe();
  void Unsubscribe();
  void HideOptions();
  // Takes the first way whose check passes, else the first without a check;
  // false when neither exists.
  bool TakeOpenWay(const SchedulePointConfigPrototype& point, size_t limit, bool playerAttributes);

  sl::GameObject* ClickUI = nullptr;
  sl::GameObject* SafePanel = nullptr;
  sl::GameObject* ScheduleStartWgt = nullptr;
  sl::Image* StartBg = nullptr;
  sl::Text* ScheduleName = nullptr;
  sl::Text* ScheduleTarget = nullptr;
  sl::Text* ScheduleAward = nullptr;
  sl::Text* ScheduleName1 = nullptr;
  sl::Text* ScheduleSec = nullptr;
  sl::GameObject* SchedulePanel = nullptr;
  sl::GameObject* ReviewBtn = nullptr;
  sl::GameObject* ReturnBtn = nullptr;
  sl::GameObject* choicWgt = nullptr;
  sl::Text* TalkAbout = nullptr;
  sl::GameObject* CourseTips = nullptr;
  sl::Text* CourseAccuracy = nullptr;
  sl::Image* IconEmoji = nullptr;
  sl::GameObject* NextBtn = nullptr;
  std::vector<sl::GameObject*> choicBtnList;
  IdType scheduleType = IdType::None;
  const SchedulePointConfigPrototype* pointConfig = nullptr;
  int curfloor = 0;
  int maxfloor = 0;
  int curIconEmojiId = -1;
  bool autoFallback_ = false;
  bool subscribed_ = false;
};

}  // namespace game
