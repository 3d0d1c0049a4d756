#pragma once
// The task panel: the current guide task, its award and progress, and one
// button that goes to where the task is done, claims the award, or closes
// the panel at the chain's end.
//
// Layout: texts "TaskDec", "AwardDec", "sliderNum"; the slider "slider"; the
// button "TaskBtn" with its label in the child "Text"; "ClsoeBtn" (close);
// "TestEffect", the claim effect (hidden).
#include <any>
#include <string>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameEventArgs;
class GameObject;
class Slider;
class Text;
}  // namespace sl

namespace game {

class TaskProfile;

class TaskPanelUI : public sl::Cloneable<TaskPanelUI, UGUIForm> {
 public:
  static constexpr const char* kGoLabel = "前往";
  static constexpr const char* kClaimLabel = "领奖";
  static constexpr const char* kCloseLabel = "关闭";
  static constexpr const char* kNoTaskText = "暂时没有新的任务";
  static constexpr float kEffectSeconds = 1.5f;

  TaskPanelUI() = default;
  TaskPanelUI(const TaskPanelUI& other) : Cloneable(other) {}
  ~TaskPanelUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void refTaskUI();
  void TaskBtn_OnClick();
  void playEffect();

 private:
  void Subscribe();
  void Unsubscribe();
  void CloseNow();
  // Shows the chain's end: no task text, button "关闭", nothing else.
  void ShowNoTask();
  TaskProfile* Record() const;

  sl::Text* TaskDec = nullptr;
  sl::Text* AwardDec = nullptr;
  sl::Text* sliderNum = nullptr;
  sl::GameObject* TaskBtn = nullptr;
  sl::Text* TaskBtnLabel = nullptr;
  sl::GameObject* ClsoeBtn = nullptr;
  sl::Slider* slider = nullptr;
  sl::GameObject* TestEffect = nullptr;
  std::string effectTaskId_;
  bool subscribed_ = false;
};

}  // namespace game
