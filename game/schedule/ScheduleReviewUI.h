#pragma once
// The transcript of the current run: every line shown so far and every
// option picked, each with its speaker label.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class ScheduleReviewUI : public sl::Cloneable<ScheduleReviewUI, UGUIForm> {
 public:
  ScheduleReviewUI() = default;
  ScheduleReviewUI(const ScheduleReviewUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  sl::LoopScrollRect* Scroll() const { return scroll; }

 private:
  sl::LoopScrollRect* scroll = nullptr;
};

}  // namespace game
