#pragma once
// Makes a reached ending of a finished schedule its final ending, for one
// stamina point. Opened with a SecCell::ChangeSchEndData by a final-ending
// node of a works tree.
#include <any>
#include <string>

#include "game/story/SecCell.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
}

namespace game {

class ScheduleProfile;

class ChangeSchEndUI : public sl::Cloneable<ChangeSchEndUI, UGUIForm> {
 public:
  static constexpr float kAutoCloseSeconds = 2.f;

  ChangeSchEndUI() = default;
  ChangeSchEndUI(const ChangeSchEndUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void Confirm();
  const std::string& TaskId() const { return taskId; }
  // An ending may become final only when its schedule was finished and the
  // ending was reached in it.
  static bool MayBecomeFinal(const ScheduleProfile& record, int scheduleId, int pointId);

 private:
  void CloseAndRedraw();

  sl::GameObject* CloseBtn = nullptr;
  sl::GameObject* NoBtn = nullptr;
  sl::GameObject* YesBtn = nullptr;
  sl::GameObject* Bg = nullptr;
  sl::GameObject* Message = nullptr;
  ScheduleProfile* scheduleProfile = nullptr;
  SecCell::ChangeSchEndData data;
  std::string taskId;
};

}  // namespace game
