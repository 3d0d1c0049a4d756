#pragma once
// The end of a section at a rollback ending: go back to the last choice
// (the schedule's stamina is paid again) or leave the schedule (nothing of
// the run is paid). The play form stays open underneath.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
}

namespace game {

class ScheduleDefaultEndUI : public sl::Cloneable<ScheduleDefaultEndUI, UGUIForm> {
 public:
  ScheduleDefaultEndUI() = default;
  ScheduleDefaultEndUI(const ScheduleDefaultEndUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void closeBtn_OnClick();
  void returnBtn_OnClick();

 private:
  sl::GameObject* closeBtn = nullptr;
  sl::GameObject* returnBtn = nullptr;
  sl::GameObject* effGo = nullptr;
  sl::GameObject* panel = nullptr;
  int opening_ = 0;
};

}  // namespace game
