#pragma once
// The share form: opening it starts a screenshot share (ShareComponent); a
// click anywhere on it, or on its mask, closes it, and the share closes it
// once the platform list is up.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace game {

class ShareUI : public sl::Cloneable<ShareUI, UGUIForm> {
 public:
  ShareUI() = default;
  ShareUI(const ShareUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
};

}  // namespace game
