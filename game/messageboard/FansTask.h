#pragma once
// The fans-task widget of the main form: the countdown of the running task,
// a panel with the request, the progress and the reward, a button that sends
// the player to the schedule board or, once the goal is reached, pays the
// reward. The message board shows it and hands it the task (InitData).
//
// Children, looked up by name anywhere under the widget in Awake:
// "fansTaskBtn" (the widget's button; the widget's own object when absent),
// "fansTaskTime" (countdown text), "fansTaskOpen" (the panel) with the texts
// "fansTaskTitle", "fansTaskNeed", "fansTaskAward" and the button "GoButton"
// (its Image shows the action sprite).
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"

namespace sl {
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class FansTaskPrototype;
class PlayerProfile;

class FansTask : public sl::Cloneable<FansTask, sl::Behaviour> {
 public:
  static constexpr const char* kUpSprite = "MainUI/FansTask/Up_Btn";
  static constexpr const char* kGoSprite = "MainUI/FansTask/Go_Btn";
  static constexpr int kSpritePriority = 1000;
  // The action button's label: the sprites carry no text.
  static constexpr const char* kUpLabel = "去提升";
  static constexpr const char* kGoLabel = "领取奖励";

  FansTask() = default;
  FansTask(const FansTask& other) : Cloneable(other) {}
  ~FansTask() override;

  void InitData(const FansTaskPrototype* data, std::function<void()> callBack);
  void refreshData();

  // The condition line for a task row and its progress.
  static std::string ConditionText(int conditionType, int needCount, int condition);
  // "剩余 mm:ss" of the seconds left (hours are not shown).
  static std::string RemainText(int secondsLeft);

  // ---- state, for the main form and for checks ----
  sl::GameObject* fansTaskOpen() const { return fansTaskOpen_; }
  int DeltaTime() const { return deltaTime; }
  bool IsRunning() const { return running_; }
  const std::string& CountDownId() const { return countDownId; }
  const FansTaskPrototype* Data() const { return data; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Bind();
  void BindProfile();
  void ShowRemain();
  void Tick();
  void OnTapWidget();
  void OnTapGo();
  void StopCountDown();
  void SetGoSprite(bool reached);

  bool bound_ = false;
  sl::GameObject* fansTaskBtn = nullptr;
  sl::Text* fansTaskTime = nullptr;
  sl::GameObject* fansTaskOpen_ = nullptr;
  sl::Text* fansTaskTitle = nullptr;
  sl::Text* fansTaskNeed = nullptr;
  sl::Text* fansTaskAward = nullptr;
  sl::GameObject* GoButton = nullptr;
  sl::Text* goButtonLabel = nullptr;  // optional: GoButton/Label
  std::string goBtnImage;
  std::string upBtnImage;
  PlayerProfile* PlayerProfile_ = nullptr;
  const FansTaskPrototype* data = nullptr;
  std::function<void()> callback;
  std::string countDownId;
  int deltaTime = 0;
  bool running_ = false;
};

}  // namespace game
