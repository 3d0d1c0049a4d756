#pragma once
// The list of 穆青禾's quotations; each cell opens the rating form. The
// cells are bound again at every opening and resume, so a rating done in
// the form above shows at once.
//
// Layout: the recycling list "AnaList" (cells "MQHAnaCell"), "closeBtn".
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class MQHAnaUI : public sl::Cloneable<MQHAnaUI, UGUIForm> {
 public:
  static constexpr const char* kCellName = "MQHAnaCell";

  MQHAnaUI() = default;
  MQHAnaUI(const MQHAnaUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnResume() override;

  sl::LoopScrollRect* List() const { return list_; }

 private:
  sl::LoopScrollRect* list_ = nullptr;
};

}  // namespace game
