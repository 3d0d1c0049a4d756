#pragma once
// The backlog: the lines and chosen options of the current story run, read
// from the engine when the form opens.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class AVGUIModule;

class AVGReviewUI : public sl::Cloneable<AVGReviewUI, UGUIForm> {
 public:
  AVGReviewUI() = default;
  AVGReviewUI(const AVGReviewUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  sl::LoopScrollRect* Scroll() const { return scroll; }

 private:
  sl::LoopScrollRect* scroll = nullptr;
  AVGUIModule* avgUIModule = nullptr;
};

}  // namespace game
