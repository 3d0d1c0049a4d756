#pragma once
// Fades the raw image on its object towards its edges through the shader
// "Unlit/ImageAlpha": every frame it keeps its material up to date and sets
// "_AlphaLX" = leftX x 2, "_AlphaRX" = (0.5 - rightX) x 2,
// "_AlphaTY" = (0.5 - topY) x 2, "_AlphaBY" = bottomY x 2 and
// "_AlphaPower" = alphaSmooth. Without a material (shader missing or not
// supported) the raw image keeps what it had.
//
// Layout settings: "leftX", "rightX", "topY", "bottomY", "alphaSmooth".
#include <memory>
#include <string>

#include "game/profileui/PostEffectsBase.h"

namespace game {

class SetImageAlpha : public sl::Cloneable<SetImageAlpha, PostEffectsBase> {
 public:
  static constexpr const char* kShaderName = "Unlit/ImageAlpha";

  SetImageAlpha() = default;
  SetImageAlpha(const SetImageAlpha& other) : Cloneable(other) {}

  float leftX = 0.0f;
  float rightX = 0.0f;
  float topY = 0.0f;
  float bottomY = 0.0f;
  float alphaSmooth = 0.0f;
  std::shared_ptr<const Shader> alphaShader;

  // The up-to-date material (none when none can be made).
  std::shared_ptr<game::Material> Material();

  std::string TypeName() const override { return "SetImageAlpha"; }
  void ReadSettings(const sl::json::Json& settings) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<game::Material> _materal;
  bool warned_ = false;
};

}  // namespace game
