#pragma once
// The list of 穆青禾's highlight videos; a cell opens the video form.
//
// Layout: the recycling list "VideoList" (cells "MQHHighlightsCell"), "closeBtn".
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class MQHHighlightsUI : public sl::Cloneable<MQHHighlightsUI, UGUIForm> {
 public:
  static constexpr const char* kCellName = "MQHHighlightsCell";

  MQHHighlightsUI() = default;
  MQHHighlightsUI(const MQHHighlightsUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  sl::LoopScrollRect* List() const { return list_; }

 private:
  sl::LoopScrollRect* list_ = nullptr;
};

}  // namespace game
