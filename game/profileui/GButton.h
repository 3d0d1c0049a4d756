#pragma once
// A button that shrinks while pressed: on pointer down its object takes
// `clickDownScale`, on pointer up `normalScale` (only while `scaleAnim` is
// set). Its click sound is not played: a click with `sound` set and a clip
// named only logs "PlayAudioEffect".
//
// Layout settings: those of a Button, plus "scaleAnim", "clickDownScale"
// and "normalScale" ([x, y] or [x, y, z]; the z part has no effect in 2D),
// "sound", "clickEffect" (a clip's asset name).
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

namespace game {

class GButton : public sl::Cloneable<GButton, sl::Button> {
 public:
  GButton() = default;

  bool scaleAnim = false;
  std::array<float, 3> clickDownScale{0.95f, 0.95f, 0.95f};
  std::array<float, 3> normalScale{1.0f, 1.0f, 1.0f};
  bool sound = false;
  std::string clickEffect;

  void OnPointerDown(sl::PointerEventData& e) override;
  void OnPointerUp(sl::PointerEventData& e) override;
  void OnPointerClick(sl::PointerEventData& e) override;

  std::string TypeName() const override { return "GButton"; }
  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;
};

}  // namespace game
