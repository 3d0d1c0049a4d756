#pragma once
// Plays an NPC schedule like a story scene: a background and music per
// point, the speaker's portrait and name, lines typed out one character at a
// time, pop-ups for the point's awards, options spoken by the player, a skip
// button, the settings form and the story backlog.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class SchedulePointConfigPrototype;
class ScheduleEndPointEventArgs;

class NPCSchedulePlayUIPanel : public sl::Cloneable<NPCSchedulePlayUIPanel, UGUIForm> {
 public:
  static constexpr double kCharSeconds = 0.2;

  NPCSchedulePlayUIPanel() = default;
  NPCSchedulePlayUIPanel(const NPCSchedulePlayUIPanel& other) : Cloneable(other) {}
  ~NPCSchedulePlayUIPanel() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  void showpoint();
  void typeWriteEnd();
  void choiceBtnClickFunc(int k);
  void nextBtnClickFunc();
  void returnBtn_Onclick();
  void startCardClick();
  void scheduleend(const ScheduleEndPointEventArgs& e);

  bool Typing() const { return bIsStarttypeWrite; }
  bool StartCardWaiting() const { return startWaiting_; }
  std::string CurTalkText() const;
  int LastBgmId() const { return lastBgmId; }

 private:
  void Subscribe();
  void Unsubscribe();
  void popAward();
  const std::string& LineText() const;

  sl::GameObject* ScheduleStartWgt = nullptr;
  sl::GameObject* SchedulePlayPanel = nullptr;
  sl::Image* ScheduleBg = nullptr;
  sl::Text* npcName = nullptr;
  sl::Text* npcTalk = nullptr;
  sl::Image* NpcDrawImage = nullptr;
  sl::Text* selfName = nullptr;
  sl::Text* selfTalk = nullptr;
  sl::GameObject* selfImage = nullptr;
  sl::GameObject* choiceBtnWgt = nullptr;
  sl::GameObject* arrow = nullptr;
  sl::GameObject* awardPopWgt = nullptr;
  sl::GameObject* awardPopTemplate = nullptr;
  sl::Text* curTalk = nullptr;
  std::vector<sl::GameObject*> choiceBtn;
  IdType scheduleType = IdType::None;
  bool bIsStarttypeWrite = false;
  double timer = 0;
  size_t curpos = 0;
  const SchedulePointConfigPrototype* config = nullptr;
  int talksNum = 0;
  bool bIsHaveChoise = false;
  size_t curAwardIdx = 0;
  int choseIdx = -1;
  int nextPointId = 0;
  int lastBgId = 0;
  int lastBgmId = 0;
  std::optional<int> musicSerial_;
  bool startWaiting_ = false;
  bool subscribed_ = false;
};

}  // namespace game
