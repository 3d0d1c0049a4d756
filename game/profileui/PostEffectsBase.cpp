/*
 * Ties shader-drawn components to renderer support and supplies their material. CheckResources
 * disables the component when either support flag is false.
 */
#include "game/profileui/PostEffectsBase.h"

#include "platform/core/Log.h"

namespace game {

bool PostEffectsBase::CheckSupport() const {
  if (!ImageEffects::SupportsImageEffects() || !ImageEffects::SupportsRenderTextures()) {
    sl::Log::Warning(kNotSupportedLog);
    return false;
  }
  return true;
}

void PostEffectsBase::CheckResources() {
  if (!CheckSupport()) NotSupported();
}

void PostEffectsBase::NotSupported() { SetEnabled(false); }

std::shared_ptr<Material> PostEffectsBase::CheckShaderAndCreateMaterial(const std::shared_ptr<const Shader>& shader,
                                                                        const std::shared_ptr<Material>& material) {
  if (!shader) return nullptr;
  // Shaders are compared by pointer, so one registered again under the same name leads to a new
  // material once the caller passes it in. Floats set on the old material are not carried over.
  if (shader->isSupported && material && material->shader() == shader) return material;
  if (!shader->isSupported) return nullptr;
  auto made = std::make_shared<Material>(shader);
  made->dontSave = true;
  return made;
}

}  // namespace game
