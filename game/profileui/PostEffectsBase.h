#pragma once
// The base of components that draw through a shader material: checks that
// image effects can be drawn (switching itself off when not, also when it
// starts) and makes its material from a shader.
#include <memory>
#include <string>

#include "game/profileui/ImageEffects.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace game {

class PostEffectsBase : public sl::Behaviour {
 public:
  static constexpr const char* kNotSupportedLog = "This platform does not support image effects or render textures.";

  bool CheckSupport() const;
  void CheckResources();
  void NotSupported();
  // No shader: none. A supported shader: `material` when it already uses
  // the shader, else a new material of it (not saved with the scene). An
  // unsupported shader: none.
  static std::shared_ptr<Material> CheckShaderAndCreateMaterial(const std::shared_ptr<const Shader>& shader,
                                                                const std::shared_ptr<Material>& material);

 protected:
  PostEffectsBase() = default;
  PostEffectsBase(const PostEffectsBase& other) = default;
  void Start() override { CheckResources(); }
};

}  // namespace game
