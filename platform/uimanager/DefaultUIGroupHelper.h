#pragma once
// The group helper used when the game gives none: a component on the group's
// object that remembers the depth.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/uimanager/IUIGroupHelper.h"

namespace sl {

class DefaultUIGroupHelper final : public Cloneable<DefaultUIGroupHelper, Component>, public IUIGroupHelper {
 public:
  DefaultUIGroupHelper() = default;
  DefaultUIGroupHelper(const DefaultUIGroupHelper&) = default;

  void SetDepth(int depth) override { depth_ = depth; }
  int Depth() const { return depth_; }
  GameObject* GroupRoot() override { return &Owner(); }

 private:
  int depth_ = 0;
};

}  // namespace sl
