/*
 * Keeps a fade material in step with the public edge fields and hands it to the raw image on the
 * same object. Awake finds the shader, and each Update then reuses or makes the material and
 * rewrites its floats, so field changes show on the next update.
 */
#include "game/profileui/SetImageAlpha.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSettings.h"

namespace game {

void SetImageAlpha::Awake() { alphaShader = Shader::Find(kShaderName); }

std::shared_ptr<game::Material> SetImageAlpha::Material() {
  _materal = CheckShaderAndCreateMaterial(alphaShader, _materal);
  if (!_materal) {
    // Update comes through here every frame, so the warning is given only once per component.
    if (!warned_) sl::Log::Warning(std::string("SetImageAlpha: no material of \"") + kShaderName + "\" can be made.");
    warned_ = true;
    return nullptr;
  }
  // Left and bottom are doubled, while right and top are mirrored first: leftX 0.25 gives 0.5,
  // rightX 0 gives 1 and rightX 0.5 gives 0.
  _materal->SetFloat("_AlphaLX", leftX * 2.0f);
  _materal->SetFloat("_AlphaRX", (1.0f - rightX - 0.5f) * 2.0f);
  _materal->SetFloat("_AlphaTY", (1.0f - topY - 0.5f) * 2.0f);
  _materal->SetFloat("_AlphaBY", bottomY * 2.0f);
  _materal->SetFloat("_AlphaPower", alphaSmooth);
  return _materal;
}

void SetImageAlpha::Update() {
  std::shared_ptr<game::Material> material = Material();
  if (!material) return;
  if (auto* image = Owner().GetComponent<RawImage>()) image->SetMaterial(material);
}

void SetImageAlpha::ReadSettings(const sl::json::Json& settings) {
  sl::SettingsReader r(settings, *this, TypeName());
  r.Float("leftX", leftX);
  r.Float("rightX", rightX);
  r.Float("topY", topY);
  r.Float("bottomY", bottomY);
  r.Float("alphaSmooth", alphaSmooth);
}

}  // namespace game
