#pragma once
// What the image-effect widgets need of the renderer: shaders found by name,
// materials made from them with float parameters, the raw image that shows
// a material, and whether image effects can be drawn at all.
//
// The renderer draws plain images and texts only, so image effects are
// reported as unsupported unless a test (or a renderer that draws them) says
// otherwise; the effect components then switch themselves off, as they do on
// a device without support. The only shader known is "Unlit/ImageAlpha".
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace game {

struct Shader {
  std::string name;
  bool isSupported = true;

  static std::shared_ptr<const Shader> Find(const std::string& name);
  // Makes a shader known by name (replacing one of that name).
  static void Register(const std::string& name, bool supported);
};

class Material {
 public:
  explicit Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {}

  const std::shared_ptr<const Shader>& shader() const { return shader_; }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  // 0 for a parameter never set.
  float GetFloat(const std::string& name) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  // Made at run time, never written out with the scene.
  bool dontSave = false;

 private:
  std::shared_ptr<const Shader> shader_;
  std::map<std::string, float> floats_;
};

class ImageEffects {
 public:
  static bool SupportsImageEffects();
  static bool SupportsRenderTextures();
  static void SetSupported(bool imageEffects, bool renderTextures);
};

// An image that shows its texture through a material.
class RawImage : public sl::Cloneable<RawImage, sl::Image> {
 public:
  RawImage() = default;
  std::string TypeName() const override { return "RawImage"; }
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace game
