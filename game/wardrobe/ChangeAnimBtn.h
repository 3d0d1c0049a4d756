#pragma once
// A small button that sets the performer's animation ("AnimType" in the
// layout: 0 none, 1 idle).
#include <string>

#include "game/wardrobe/ChangeSkin.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace game {

class ChangeAnimBtn : public sl::Cloneable<ChangeAnimBtn, sl::Behaviour> {
 public:
  ChangeAnimBtn() = default;
  ChangeAnimBtn(const ChangeAnimBtn& other) : Cloneable(other), AnimType(other.AnimType) {}

  std::string TypeName() const override { return "ChangeAnimBtn"; }
  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

  ChangeSkin::AnimType AnimType = ChangeSkin::AnimType::idle;

 protected:
  void Start() override;
};

}  // namespace game
